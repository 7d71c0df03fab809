#include "shell/VistaFileDialogs.h"

#include <algorithm>

#include "shell/FileDialogRules.h"
#include "win/Text.h"

namespace qel {
namespace {

constexpr size_t kMultiSelectBuffer = 65519;
// Room for the longest path the system takes: with MAX_PATH, a longer name typed in the
// dialog made it fail as if cancelled, and the command then said nothing; with room it
// comes back, and what uses it says what it cannot do with it.
constexpr size_t kLongestPath = 32767;

// The common dialog library is loaded when a dialog first opens, not at start: it brings
// the printing stack with it, which a window that never opens a file dialog does not need.
template <typename Function>
Function* CommonDialogFunction(const char* name) {
  // Loaded once for each function type and never freed. A failed load is remembered too: later
  // calls then get null and do not try again.
  static HMODULE library = LoadLibraryW(L"comdlg32.dll");
  return library ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

}  // namespace

OPENFILENAMEW TVistaDialog::Prepare(std::wstring& buffer, std::wstring& filterText, bool open) const {
  size_t size = open && allowMultiSelect ? kMultiSelectBuffer : kLongestPath;
  buffer.assign(size + 1, L'\0');
  fileName.copy(buffer.data(), std::min(fileName.size(), size - 1));
  filterText = ToWide(DialogFilterText(ToU16(filter)));
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner ? owner : GetForegroundWindow();
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(size);
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  ofn.lpstrFilter = filter.empty() ? nullptr : filterText.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(filterIndex);
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  if (fileMustExist) ofn.Flags |= OFN_FILEMUSTEXIST;
  if (overwritePrompt) ofn.Flags |= OFN_OVERWRITEPROMPT;
  if (open && allowMultiSelect) ofn.Flags |= OFN_ALLOWMULTISELECT;
  return ofn;
}

bool TVistaOpenDialog::Execute() {
  std::wstring buffer, filterText;
  OPENFILENAMEW ofn = Prepare(buffer, filterText, true);
  auto* getOpenFileName = CommonDialogFunction<decltype(GetOpenFileNameW)>("GetOpenFileNameW");
  if (!getOpenFileName || !getOpenFileName(&ofn)) return false;
  files.clear();
  if (allowMultiSelect) {
    // The whole buffer is passed on, since a multiple choice comes as several parts with a null
    // between them; c_str() would stop at the first.
    for (const std::u16string& file : ChosenFiles(ToU16(buffer))) files.push_back(ToWide(file));
    fileName = files.empty() ? std::wstring() : files.front();
  } else {
    fileName = buffer.c_str();
    files.push_back(fileName);
  }
  return true;
}

bool TVistaSaveDialog::Execute() {
  std::wstring buffer, filterText;
  OPENFILENAMEW ofn = Prepare(buffer, filterText, false);
  auto* getSaveFileName = CommonDialogFunction<decltype(GetSaveFileNameW)>("GetSaveFileNameW");
  if (!getSaveFileName || !getSaveFileName(&ofn)) return false;
  fileName = buffer.c_str();
  files.assign(1, fileName);
  filterIndex = static_cast<int>(ofn.nFilterIndex);
  return true;
}

TVistaOpenDialog& OpenDialog() {
  static TVistaOpenDialog dialog;
  return dialog;
}

TVistaSaveDialog& SaveDialog() {
  static TVistaSaveDialog dialog;
  return dialog;
}

}  // namespace qel
