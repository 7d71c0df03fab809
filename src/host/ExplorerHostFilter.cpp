// The tab's view filter on its frame: setting it, the test the view makes of every item
// (IncludeObject), and the masks built from the selected files.
#include <shlobj.h>

#include "host/ExplorerHost.h"
#include "host/FilterRules.h"
#include "shell/CaseFolding.h"
#include "shell/Files.h"
#include "shell/PathText.h"
#include "shell/Pidls.h"
#include "win/Text.h"

namespace qel {

using Microsoft::WRL::ComPtr;

namespace {

bool StartsWithColons(const std::wstring& name) { return name.size() >= 2 && name[0] == L':' && name[1] == L':'; }

// Which items the filter may hide: a file-system item that is not a folder and has no
// "::" parsing name, or a zip archive of more than 0 bytes. An empty zip archive always
// shows, whether the shell shows archives as folders (Windows) or as files (Wine).
bool IsFilterableFile(SFGAOF attributes, const std::wstring& parsingName) {
  bool file = (attributes & SFGAO_FILESYSTEM) && !(attributes & SFGAO_FOLDER) && !StartsWithColons(parsingName);
  if (AsciiLower(ExtractFileExt(ToU16(parsingName))) == u".zip") return IsNonEmptyFile(parsingName);
  return file;
}

ComPtr<IShellFolder> FolderOfView(IShellView* view) {
  ComPtr<IFolderView> folderView;
  ComPtr<IShellFolder> folder;
  if (!view || FAILED(view->QueryInterface(IID_PPV_ARGS(&folderView))) ||
      FAILED(folderView->GetFolder(IID_PPV_ARGS(&folder))))
    return {};
  return folder;
}

}  // namespace

void TExplorerHost::SetFilter(const std::u16string& text, bool hide) {
  state_.FFilter = text;
  ApplyEmptyText();
  state_.FFilterHide = hide;
  filter_ = ViewFilter(text, hide);
  // The view asks IncludeObject again for every item.
  if (FShellView) FShellView->Refresh();
  FMainWin.HostFilterChanged(*this);
}

// Wine's browser answers E_NOTIMPL and keeps its own text: nothing to do about it.
void TExplorerHost::ApplyEmptyText() {
  if (!FBrowser) return;
  std::u16string_view text = IsFiltered() ? kFilteredEmptyText : kEmptyFolderText;
  FBrowser->SetEmptyText(ToWide(text).c_str());
}

bool TExplorerHost::ShowsItem(IShellView* view, PCUITEMID_CHILD item) {
  ComPtr<IShellFolder> folder = FolderOfView(view ? view : FShellView.Get());
  if (!folder || !item) return true;
  SFGAOF attributes = SFGAO_FILESYSTEM | SFGAO_FOLDER;
  if (FAILED(folder->GetAttributesOf(1, &item, &attributes))) return true;
  STRRET name{};
  if (FAILED(folder->GetDisplayNameOf(item, SHGDN_FORPARSING, &name))) return true;
  std::wstring path = StrRetToText(name, item);
  if (path.empty() || !IsFilterableFile(attributes, path)) return true;
  std::u16string fileName(LastPathComponent(ToU16(path)));
  return filter_.ShowsFile(SystemLower(std::move(fileName)));
}

std::u16string TExplorerHost::SelectionPattern() {
  ComPtr<IDataObject> data;
  if (!FShellView || FAILED(FShellView->GetItemObject(SVGIO_SELECTION, IID_PPV_ARGS(&data)))) return {};
  std::optional<std::vector<std::wstring>> files = FileListOf(data.Get());
  if (!files) return {};
  std::vector<std::u16string> paths;
  for (const std::wstring& file : *files) paths.push_back(ToU16(file));
  return qel::SelectionPattern(paths, [](const std::u16string& path) { return IsExistingFolder(ToWide(path)); });
}

}  // namespace qel
