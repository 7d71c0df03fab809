#include "host/ViewCommandFallbacks.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <wrl/client.h>

#include "shell/Files.h"
#include "shell/Pidls.h"
#include "win/Handles.h"
#include "win/StorageMedium.h"
#include "win/Text.h"

namespace qel {

using Microsoft::WRL::ComPtr;

namespace {

// A movable global block of `bytes` zeroed bytes; none when there is no memory.
unique_hglobal AllocateGlobal(size_t bytes) { return unique_hglobal(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)); }

// Copies `bytes` into the block at `offset`; false when it could not be locked.
bool FillGlobal(HGLOBAL memory, const void* data, size_t bytes, size_t offset = 0) {
  LockedGlobal<BYTE> target(memory);
  if (!target) return false;
  std::memcpy(target.get() + offset, data, bytes);
  return true;
}

CLIPFORMAT PreferredDropEffectFormat() {
  static const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_PREFERREDDROPEFFECT));
  return format;
}

CLIPFORMAT IdListArrayFormat() {
  static const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_SHELLIDLIST));
  return format;
}

// A copy of a data object's global memory in one format, for the clipboard.
unique_hglobal CopyOfFormat(IDataObject* data, CLIPFORMAT clipFormat) {
  StorageMedium medium = GetGlobalData(data, clipFormat);
  LockedGlobal<const void> source(medium.hGlobal());
  if (!source || source.size() == 0) return {};
  unique_hglobal copy = AllocateGlobal(source.size());
  if (!FillGlobal(copy.get(), source.get(), source.size())) return {};
  return copy;
}

unique_hglobal MakeDropFiles(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const std::wstring& path : paths) list += path + L'\0';
  list += L'\0';
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  header.fWide = TRUE;
  size_t listBytes = list.size() * sizeof(wchar_t);
  unique_hglobal block = AllocateGlobal(sizeof(header) + listBytes);
  if (!FillGlobal(block.get(), &header, sizeof(header)) ||
      !FillGlobal(block.get(), list.data(), listBytes, sizeof(header)))
    return {};
  return block;
}

bool OpenClipboardRetrying(HWND owner) {
  // Another program may hold the clipboard open for a moment.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(20);
  }
  return false;
}

// The clipboard owns a block once it took it; a block it refused is freed here.
void SetClipboardBlock(CLIPFORMAT format, unique_hglobal memory) {
  if (memory && SetClipboardData(format, memory.get())) memory.release();
}

struct ClipboardFiles {
  std::vector<std::wstring> paths;
  DWORD effect = DROPEFFECT_COPY;
};

ClipboardFiles ReadClipboardFiles() {
  ClipboardFiles files;
  ComPtr<IDataObject> data;
  if (FAILED(OleGetClipboard(&data))) return files;
  files.paths = FileListOf(data.Get()).value_or(std::vector<std::wstring>{});
  StorageMedium medium = GetGlobalData(data.Get(), PreferredDropEffectFormat());
  LockedGlobal<const DWORD> effect(medium.hGlobal());
  if (effect.size() >= sizeof(DWORD)) files.effect = *effect.get();
  return files;
}

std::wstring ParentOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return {};
  std::wstring parent = path.substr(0, slash);
  if (parent.size() == 2 && parent[1] == L':') parent += L'\\';
  return parent;
}

std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

std::wstring WithoutTrailingSlash(std::wstring path) {
  if (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return path;
}

bool SameFolder(const std::wstring& a, const std::wstring& b) {
  return SamePath(WithoutTrailingSlash(a), WithoutTrailingSlash(b));
}

// The clipboard's files copied (or, when they were cut, moved) into `folder`.
void PasteFilesInto(HWND owner, const std::wstring& folder, const ClipboardFiles& files) {
  bool move = (files.effect & DROPEFFECT_MOVE) != 0;
  bool intoOwnFolder = false;
  std::wstring from;
  for (const std::wstring& path : files.paths) {
    bool own = SameFolder(ParentOf(path), folder);
    intoOwnFolder |= own;
    // A file moved onto its own folder stays where it is.
    if (move && own) continue;
    from += path + L'\0';
  }
  if (from.empty()) return;
  from += L'\0';
  std::wstring to = folder + L'\0';
  SHFILEOPSTRUCTW operation{};
  operation.hwnd = owner;
  operation.wFunc = move ? FO_MOVE : FO_COPY;
  operation.pFrom = from.c_str();
  operation.pTo = to.c_str();
  operation.fFlags = FOF_ALLOWUNDO | (intoOwnFolder ? FOF_RENAMEONCOLLISION : 0);
  int result = SHFileOperationW(&operation);
  // Cut files are pasted once: afterwards the clipboard no longer names them.
  if (move && result == 0 && !operation.fAnyOperationsAborted && OpenClipboardRetrying(owner)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

// "<name> - Shortcut.lnk" in `folder` for every clipboard file, numbered when taken.
void PasteLinksInto(const std::wstring& folder, const ClipboardFiles& files) {
  for (const std::wstring& path : files.paths) {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) ||
        FAILED(link->SetPath(path.c_str())) || FAILED(link.As(&file)))
      continue;
    std::wstring base = WithoutTrailingSlash(folder) + L"\\" + NameOf(WithoutTrailingSlash(path)) + L" - Shortcut";
    std::wstring name = base + L".lnk";
    for (int n = 2; PathExists(name) && n < 100; ++n) name = base + L" (" + Decimal(n) + L").lnk";
    file->Save(name.c_str(), TRUE);
  }
}

size_t EntryCount(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  unique_find search(FindFirstFileW((WithoutTrailingSlash(folder) + L"\\*").c_str(), &found));
  size_t count = 0;
  if (!search) return count;
  do ++count;
  while (FindNextFileW(search.get(), &found));
  return count;
}

void SetSelected(HWND list, int index, bool selected) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  item.state = selected ? LVIS_SELECTED : 0;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

bool ClipboardHasDropEffect() { return IsClipboardFormatAvailable(PreferredDropEffectFormat()) != FALSE; }

void PutFilesOnClipboard(HWND owner, IDataObject* selection, DWORD effect) {
  std::vector<std::wstring> paths = FileListOf(selection).value_or(std::vector<std::wstring>{});
  if (paths.empty()) return;
  unique_hglobal drop = MakeDropFiles(paths);
  unique_hglobal idList = CopyOfFormat(selection, IdListArrayFormat());
  unique_hglobal effectBlock = AllocateGlobal(sizeof(DWORD));
  FillGlobal(effectBlock.get(), &effect, sizeof(effect));
  if (!drop || !OpenClipboardRetrying(owner)) return;
  EmptyClipboard();
  SetClipboardBlock(CF_HDROP, std::move(drop));
  SetClipboardBlock(IdListArrayFormat(), std::move(idList));
  SetClipboardBlock(PreferredDropEffectFormat(), std::move(effectBlock));
  CloseClipboard();
}

bool PasteTarget::Unchanged() const { return EntryCount(folder) == entriesBefore; }

std::optional<PasteTarget> MaybePasteTarget(IShellView* view, LPCITEMIDLIST shownFolder, bool onSelection) {
  PasteTarget target;
  if (!onSelection) {
    target.folder = PathFromPidl(shownFolder);
  } else {
    ComPtr<IDataObject> data;
    if (view && FAILED(view->GetItemObject(SVGIO_SELECTION, IID_PPV_ARGS(&data)))) data.Reset();
    std::vector<std::wstring> selected = FileListOf(data.Get()).value_or(std::vector<std::wstring>{});
    if (selected.size() == 1 && IsExistingFolder(selected.front())) target.folder = selected.front();
  }
  if (target.folder.empty()) return std::nullopt;
  target.entriesBefore = EntryCount(target.folder);
  return target;
}

bool PasteClipboardInto(HWND owner, const std::wstring& folder, PasteKind kind) {
  ClipboardFiles files = ReadClipboardFiles();
  if (files.paths.empty()) return false;
  if (kind == PasteKind::Files) PasteFilesInto(owner, folder, files);
  else PasteLinksInto(folder, files);
  return true;
}

void ShowItemProperties(HWND owner, LPCITEMIDLIST item) {
  ComPtr<IShellFolder> parent;
  LPCITEMIDLIST child = nullptr;
  if (!item || item->mkid.cb == 0 || FAILED(SHBindToParent(item, IID_PPV_ARGS(&parent), &child))) return;
  ComPtr<IContextMenu> menu;
  if (FAILED(parent->GetUIObjectOf(owner, 1, &child, IID_IContextMenu, nullptr,
                                   reinterpret_cast<void**>(menu.GetAddressOf()))))
    return;
  CMINVOKECOMMANDINFO info{};
  info.cbSize = sizeof(info);
  info.hwnd = owner;
  info.lpVerb = "properties";
  info.nShow = SW_SHOWNORMAL;
  menu->InvokeCommand(&info);
}

void EditFocusedListItem(HWND list) {
  int focused = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused >= 0) SendMessageW(list, LVM_EDITLABELW, static_cast<WPARAM>(focused), 0);
}

std::vector<bool> ListSelection(HWND list) {
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  std::vector<bool> states(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    states[static_cast<size_t>(i)] = (SendMessageW(list, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  return states;
}

void SetListSelection(HWND list, const std::vector<bool>& selected) {
  for (size_t i = 0; i < selected.size(); ++i) SetSelected(list, static_cast<int>(i), selected[i]);
}

void SelectWholeList(HWND list) { SetSelected(list, -1, true); }

}  // namespace qel
