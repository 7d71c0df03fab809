/*
 * Runs shell commands on one tab's view, either by invoking a verb or menu id on an IContextMenu
 * taken from the selection or the view's background, or by messaging the view's windows. The
 * shell's own call comes first; where its effect can be seen, the code looks at the clipboard, the
 * folder's entry count, the selection or the edit control and finishes the work if nothing
 * happened. Apart from a few values cached for the whole process, each command reads the view and
 * the clipboard afresh. The queries fill short-lived popup menus and reduce them to plain items
 * for the Edit menu rules.
 */
#include "host/ViewCommands.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <wrl/client.h>

#include "host/ExplorerHost.h"
#include "shell/Helpers.h"
#include "win/StorageMedium.h"
#include "win/Text.h"

namespace qel {

using Microsoft::WRL::ComPtr;

namespace {

// SVSI_SELECT | SVSI_EDIT | SVSI_DESELECTOTHERS | SVSI_ENSUREVISIBLE | SVSI_FOCUSED
constexpr UINT kEditSelectFlags = 0x1F;
// The view's own commands, sent to SHELLDLL_DefView.
constexpr WPARAM kSelectAllCommand = 0x7021;
constexpr WPARAM kInvertSelectionCommand = 0x7022;
// Ids handed to QueryContextMenu start here, so an item's command offset is its id minus
// kFirstMenuId: id 1 is offset 0. An id of 0 therefore belongs to no command.
constexpr UINT kFirstMenuId = 1;
constexpr UINT kLastMenuId = 0x7FFF;

// Shows the hourglass for one command and restores the cursor whatever happens.
class BusyCursor {
 public:
  BusyCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  // SetCursor returns null when no cursor was shown before; the arrow stands in, since passing
  // null back would hide the pointer.
  ~BusyCursor() { SetCursor(previous_ ? previous_ : LoadCursorW(nullptr, IDC_ARROW)); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  HCURSOR previous_;
};

// A movable global block of `bytes` zeroed bytes; none when there is no memory.
unique_hglobal AllocateGlobal(size_t bytes) { return unique_hglobal(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)); }

// Copies `bytes` into the block at `offset`; false when it could not be locked.
bool FillGlobal(HGLOBAL memory, const void* data, size_t bytes, size_t offset = 0) {
  // Precondition: the block holds at least offset + bytes; callers allocate it to that size.
  LockedGlobal<BYTE> target(memory);
  if (!target) return false;
  std::memcpy(target.get() + offset, data, bytes);
  return true;
}

// Wine's shell takes some calls without doing their work; ntdll says whether it is Wine.
bool RunningOnWine() {
  static const bool wine = [] {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  }();
  return wine;
}

// A registered format has no fixed number; its name yields the same id across programs in the
// session, so it is asked for once and kept.
CLIPFORMAT PreferredDropEffectFormat() {
  static const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_PREFERREDDROPEFFECT));
  return format;
}

CLIPFORMAT IdListArrayFormat() {
  static const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_SHELLIDLIST));
  return format;
}

HWND OwnerWindow(const TExplorerHost& host) {
  HWND root = GetAncestor(host.hwnd(), GA_ROOT);
  return root ? root : host.hwnd();
}

// A null result is how InvokeVerb and QueryItemMenu learn that nothing is selected, which is why a
// failed call clears the pointer rather than being reported. A null view gives the same result.
ComPtr<IContextMenu> SelectionMenu(IShellView* view) {
  ComPtr<IContextMenu> menu;
  if (view && FAILED(view->GetItemObject(SVGIO_SELECTION, IID_PPV_ARGS(&menu)))) menu.Reset();
  return menu;
}

ComPtr<IContextMenu> BackgroundMenu(IShellView* view) {
  ComPtr<IContextMenu> menu;
  if (view && FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_PPV_ARGS(&menu)))) menu.Reset();
  return menu;
}

ComPtr<IDataObject> SelectionData(IShellView* view) {
  ComPtr<IDataObject> data;
  if (view && FAILED(view->GetItemObject(SVGIO_SELECTION, IID_PPV_ARGS(&data)))) data.Reset();
  return data;
}

// `verb` is either a text verb such as "properties" or a command offset packed by
// MAKEINTRESOURCEA; InvokeCommand tells them apart by whether the high word is zero.
HRESULT InvokeCommandVerb(IContextMenu* menu, HWND owner, LPCSTR verb) {
  CMINVOKECOMMANDINFO info{};
  info.cbSize = sizeof(info);
  info.hwnd = owner;
  info.lpVerb = verb;
  info.nShow = SW_SHOWNORMAL;
  return menu->InvokeCommand(&info);
}

// A copy of a data object's global memory in one format, for the clipboard.
unique_hglobal CopyOfFormat(IDataObject* data, CLIPFORMAT clipFormat) {
  // The medium keeps the source block alive while it is locked, so it must outlive `source`; being
  // declared first, it is destroyed last.
  StorageMedium medium = GetGlobalData(data, clipFormat);
  LockedGlobal<const void> source(medium.hGlobal());
  if (!source || source.size() == 0) return {};
  unique_hglobal copy = AllocateGlobal(source.size());
  if (!FillGlobal(copy.get(), source.get(), source.size())) return {};
  return copy;
}

// Builds a CF_HDROP block: the header, then the paths each ended by a null, then one more null
// that ends the list. For C:\a and C:\b that is 5 + 5 + 1 = 11 characters or 22 bytes, placed
// after the 20-byte header, 42 bytes in all.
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

// Ten tries with a 20 ms wait after each failed one, so a clipboard that stays busy blocks the
// caller for about 200 ms before false comes back. After true the caller must call CloseClipboard.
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
  // A null block is skipped, because SetClipboardData takes null as a promise to render the format
  // later. The block is released only after success: freeing one the clipboard holds would leave
  // it with a dead handle.
  if (memory && SetClipboardData(format, memory.get())) memory.release();
}

// Puts the selection's files on the clipboard with the effect a paste should have, as
// the shell's own cut and copy do on Windows.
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
  return CompareStringOrdinal(WithoutTrailingSlash(a).c_str(), -1, WithoutTrailingSlash(b).c_str(), -1, TRUE) ==
         CSTR_EQUAL;
}

// The clipboard's files copied (or, when they were cut, moved) into `folder`.
void PasteFilesInto(HWND owner, const std::wstring& folder, const ClipboardFiles& files) {
  bool move = (files.effect & DROPEFFECT_MOVE) != 0;
  // Set when a source already lies in the target folder; a copy then gets FOF_RENAMEONCOLLISION,
  // so the duplicate takes a new name instead of clashing with its own source.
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
  // SHFileOperation reads lists ended by two nulls: each path brought one, this adds the last. The
  // target gets its second null from c_str().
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
    // Numbering begins at 2: if "a.txt - Shortcut.lnk" exists, "a.txt - Shortcut (2).lnk" is tried
    // next.
    for (int n = 2; PathExists(name) && n < 100; ++n) name = base + L" (" + Decimal(n) + L").lnk";
    file->Save(name.c_str(), TRUE);
  }
}

// Counts what FindFirstFile lists, including the . and .. entries of an ordinary folder. The
// figure serves just for comparing before with after, so those extra entries cancel out. A folder
// that cannot be listed counts as 0.
size_t EntryCount(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  unique_find search(FindFirstFileW((WithoutTrailingSlash(folder) + L"\\*").c_str(), &found));
  size_t count = 0;
  if (!search) return count;
  do ++count;
  while (FindNextFileW(search.get(), &found));
  return count;
}

// Where a paste goes: the one selected folder, or with nothing selected the shown one.
// Empty when it is no file-system folder (a file selected takes no paste).
std::wstring PasteTarget(TExplorerHost& host, bool onSelection) {
  if (!onSelection) return PathFromPidl(host.FolderPidl());
  std::vector<std::wstring> selected =
      FileListOf(SelectionData(host.ShellView()).Get()).value_or(std::vector<std::wstring>{});
  if (selected.size() == 1 && IsExistingFolder(selected.front())) return selected.front();
  return {};
}

// The item's own properties, through its parent folder's menu for it.
void ShowItemProperties(HWND owner, LPCITEMIDLIST pidl) {
  ComPtr<IShellFolder> parent;
  LPCITEMIDLIST child = nullptr;
  // A first item of size 0 is the desktop itself, which has no parent to ask. `child` points into
  // pidl rather than being a copy, so it is not freed and pidl must stay alive.
  if (!pidl || pidl->mkid.cb == 0 || FAILED(SHBindToParent(pidl, IID_PPV_ARGS(&parent), &child))) return;
  ComPtr<IContextMenu> menu;
  if (FAILED(parent->GetUIObjectOf(owner, 1, &child, IID_IContextMenu, nullptr,
                                   reinterpret_cast<void**>(menu.GetAddressOf()))))
    return;
  InvokeCommandVerb(menu.Get(), owner, "properties");
}

// Wine's shell leaves out or ignores parts of the verbs; this finishes their work.
void FinishVerbOnWine(TExplorerHost& host, const std::string& verb, bool onSelection, size_t entriesBefore,
                      const std::wstring& target) {
  HWND owner = OwnerWindow(host);
  if (verb == "paste" || verb == "pastelink") {
    // A changed count means the shell did paste after all; pasting again would duplicate the
    // files. `entriesBefore` must have been taken before the verb ran.
    if (target.empty() || EntryCount(target) != entriesBefore) return;
    ClipboardFiles files = ReadClipboardFiles();
    if (files.paths.empty()) return;
    if (verb == "paste") PasteFilesInto(owner, target, files);
    else PasteLinksInto(target, files);
    // The shown folder's view does not hear of the new files by itself.
    if (!onSelection) RefreshView(host);
  } else if (verb == "properties" && !onSelection) {
    ShowItemProperties(owner, host.FolderPidl());
  }
}

bool IsPasteVerb(const std::string& verb) { return verb == "paste" || verb == "pastelink"; }

// Finds an item of the background menu by its caption and invokes it.
void InvokeBackgroundItem(TExplorerHost& host, std::u16string_view caption, bool prefix) {
  ComPtr<IContextMenu> menu = BackgroundMenu(host.ShellView());
  unique_hmenu popup(CreatePopupMenu());
  if (!menu || !popup || FAILED(menu->QueryContextMenu(popup.get(), 0, kFirstMenuId, kLastMenuId, CMF_EXPLORE)))
    return;
  std::optional<size_t> found = FindShellMenuItem(ReadShellMenu(popup.get()), caption, prefix);
  if (!found) return;
  // The index found is also the menu position, because ReadShellMenu returns one entry per
  // position. A submenu has no id and yields -1; a separator can yield 0.
  UINT id = GetMenuItemID(popup.get(), static_cast<int>(*found));
  if (id == static_cast<UINT>(-1) || id < kFirstMenuId) return;
  InvokeCommandVerb(menu.Get(), OwnerWindow(host), MAKEINTRESOURCEA(id - kFirstMenuId));
}

std::vector<bool> SelectedStates(HWND list) {
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  std::vector<bool> states(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    states[static_cast<size_t>(i)] = (SendMessageW(list, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  return states;
}

// Only the bit named in stateMask is changed, so the focus stays as it was. An index of -1 applies
// the state to every item at once.
void SetSelected(HWND list, int index, bool selected) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  item.state = selected ? LVIS_SELECTED : 0;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

bool Usable(const TExplorerHost& host) { return host.Browser() && host.ShellView(); }

}  // namespace

void InvokeVerb(TExplorerHost& host, const char* verb) {
  if (!Usable(host) || !verb) return;
  BusyCursor busy;
  const std::string name = verb;
  IShellView* view = host.ShellView();
  ComPtr<IContextMenu> menu = SelectionMenu(view);
  bool onSelection = menu != nullptr;
  // Cut, copy and delete need a selection and end here without one; these three have a meaning for
  // the shown folder too.
  if (!menu && (IsPasteVerb(name) || name == "properties")) menu = BackgroundMenu(view);
  if (!menu) return;

  std::wstring pasteTarget;
  size_t entriesBefore = 0;
  // Target and count are taken before the call, because FinishVerbOnWine can tell only by
  // comparing whether the shell pasted anything.
  if (IsPasteVerb(name) && RunningOnWine()) {
    pasteTarget = PasteTarget(host, onSelection);
    if (!pasteTarget.empty()) entriesBefore = EntryCount(pasteTarget);
  }
  InvokeCommandVerb(menu.Get(), OwnerWindow(host), verb);

  // The shell's cut and copy on Windows tell a later paste whether to move; Wine's
  // leave that out, and a cut would paste as a copy.
  if (onSelection && (name == "cut" || name == "copy") && !IsClipboardFormatAvailable(PreferredDropEffectFormat()))
    PutFilesOnClipboard(OwnerWindow(host), SelectionData(view).Get(), name == "cut" ? DROPEFFECT_MOVE : DROPEFFECT_COPY);
  if (RunningOnWine()) FinishVerbOnWine(host, name, onSelection, entriesBefore, pasteTarget);
}

void RenameSelection(TExplorerHost& host) {
  if (!Usable(host)) return;
  IShellView* view = host.ShellView();
  std::vector<std::wstring> paths = FileListOf(SelectionData(view).Get()).value_or(std::vector<std::wstring>{});
  if (paths.empty()) return;
  std::optional<ParentAndItem> split = SplitParentAndItem(paths.front());
  if (!split) return;
  LPCITEMIDLIST items[] = {split->item.get()};
  SFGAOF attributes = SFGAO_CANRENAME;
  // GetAttributesOf takes the mask of attributes asked about and clears those the item lacks, so
  // the bit has to be tested as well as the result.
  if (FAILED(split->folder->GetAttributesOf(1, items, &attributes)) || !(attributes & SFGAO_CANRENAME)) return;
  view->SelectItem(split->item.get(), kEditSelectFlags);
  if (IsEditingName(host)) return;
  // Wine opens the editor only while the list view has the keyboard focus.
  HWND list = FindListView(host);
  if (!list) return;
  SetFocus(list);
  view->SelectItem(split->item.get(), kEditSelectFlags);
  if (IsEditingName(host)) return;
  int focused = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused >= 0) SendMessageW(list, LVM_EDITLABELW, static_cast<WPARAM>(focused), 0);
}

void RefreshView(TExplorerHost& host) {
  if (!Usable(host)) return;
  BusyCursor busy;
  host.ShellView()->Refresh();
}

void UndoLast(TExplorerHost& host) {
  if (!Usable(host)) return;
  BusyCursor busy;
  InvokeBackgroundItem(host, u"&Undo ", true);
}

void RedoLast(TExplorerHost& host) {
  if (!Usable(host)) return;
  BusyCursor busy;
  InvokeBackgroundItem(host, u"&Redo ", true);
}

void SelectAllItems(TExplorerHost& host) {
  if (!Usable(host)) return;
  HWND defView = FindDescendant(host.hwnd(), L"SHELLDLL_DefView");
  if (!defView) return;
  SendMessageW(defView, WM_COMMAND, kSelectAllCommand, 0);
  HWND list = FindListView(host);
  if (!list) return;
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  // Wine's view ignores the command.
  if (static_cast<int>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)) < count) SetSelected(list, -1, true);
}

void InvertSelection(TExplorerHost& host) {
  if (!Usable(host)) return;
  HWND defView = FindDescendant(host.hwnd(), L"SHELLDLL_DefView");
  if (!defView) return;
  HWND list = FindListView(host);
  // The states are read before the command so that an unchanged list afterwards shows it was
  // ignored. Flipping without that check would undo an inversion that did work.
  std::vector<bool> before = list ? SelectedStates(list) : std::vector<bool>();
  SendMessageW(defView, WM_COMMAND, kInvertSelectionCommand, 0);
  // Wine's view ignores the command: the selection is as it was.
  if (!list || before.empty() || SelectedStates(list) != before) return;
  for (size_t i = 0; i < before.size(); ++i) SetSelected(list, static_cast<int>(i), !before[i]);
}

void ShowFolderProperties(TExplorerHost& host) {
  if (!Usable(host)) return;
  BusyCursor busy;
  InvokeBackgroundItem(host, u"P&roperties", false);
  // Wine's background menu takes its properties item and shows nothing.
  if (RunningOnWine()) ShowItemProperties(OwnerWindow(host), host.FolderPidl());
}

void GoBack(TExplorerHost& host) { host.BrowseTo(nullptr, SBSP_NAVIGATEBACK); }
void GoForward(TExplorerHost& host) { host.BrowseTo(nullptr, SBSP_NAVIGATEFORWARD); }
void GoUp(TExplorerHost& host) { host.BrowseTo(nullptr, SBSP_PARENT); }

void ToggleViewPane(TExplorerHost& host, ViewPane pane) {
  // A reference, so the flip lands in the frame's state, which has to change before the rebuild.
  bool& wish = pane == ViewPane::Preview ? host.State().FPreviewPane : host.State().FDetailsPane;
  wish = !wish;
  host.RebuildKeepingSelection();
}

// --- Queries ---

std::optional<ItemMenu> QueryItemMenu(TExplorerHost& host) {
  if (!Usable(host)) return std::nullopt;
  BusyCursor busy;
  ItemMenu result;
  ComPtr<IContextMenu> menu = SelectionMenu(host.ShellView());
  // Recorded before the background menu replaces the null pointer, after which the two could not
  // be told apart.
  result.isSelection = menu != nullptr;
  if (!menu) menu = BackgroundMenu(host.ShellView());
  if (!menu) return std::nullopt;
  result.menu.reset(CreatePopupMenu());
  if (!result.menu || FAILED(menu->QueryContextMenu(result.menu.get(), 0, kFirstMenuId, kLastMenuId, CMF_EXPLORE)))
    return std::nullopt;
  // Only the popup is handed over; the shell's menu object is released on return, so the items can
  // be read but not invoked by id through this result.
  return result;
}

bool CanRenameSelection(TExplorerHost& host) {
  unique_pidl selected = host.GetSelectedFolder(false);
  std::wstring path = selected ? PathFromPidl(selected.get()) : std::wstring();
  if (path.empty()) return false;
  std::optional<ParentAndItem> split = SplitParentAndItem(path);
  if (!split) return false;
  LPCITEMIDLIST items[] = {split->item.get()};
  SFGAOF attributes = SFGAO_CANRENAME;
  return SUCCEEDED(split->folder->GetAttributesOf(1, items, &attributes)) && (attributes & SFGAO_CANRENAME);
}

bool HasFolderProperties(TExplorerHost& host) {
  ComPtr<IContextMenu> menu = BackgroundMenu(host.ShellView());
  unique_hmenu popup(CreatePopupMenu());
  if (!menu || !popup || FAILED(menu->QueryContextMenu(popup.get(), 0, kFirstMenuId, kLastMenuId, CMF_EXPLORE)))
    return false;
  return ShellMenuHasEnabledItem(ReadShellMenu(popup.get()), u"P&roperties", false);
}

// Asks the list view for its own edit control first. Without such a list view, an Edit window
// anywhere below the frame counts instead; if neither shows an edit, the navigation tree is asked
// last.
bool IsEditingName(TExplorerHost& host) {
  if (HWND list = FindListView(host)) {
    if (SendMessageW(list, LVM_GETEDITCONTROL, 0, 0)) return true;
  } else if (host.hwnd() && FindDescendant(host.hwnd(), L"Edit")) {
    return true;
  }
  HWND tree = FindTreeView(host);
  return tree && SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0);
}

HWND FindListView(TExplorerHost& host) {
  HWND viewWindow = nullptr;
  if (!host.ShellView() || FAILED(host.ShellView()->GetWindow(&viewWindow)) || !viewWindow) return nullptr;
  return FindWindowExW(viewWindow, nullptr, L"SysListView32", nullptr);
}

HWND FindTreeView(TExplorerHost& host) {
  return host.hwnd() ? FindDescendant(host.hwnd(), L"SysTreeView32") : nullptr;
}

std::vector<ShellMenuItem> ReadShellMenu(HMENU menu) {
  std::vector<ShellMenuItem> items;
  int count = menu ? GetMenuItemCount(menu) : 0;
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = static_cast<UINT>(std::size(text));
    ShellMenuItem item;
    if (GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) && !(info.fType & MFT_SEPARATOR)) {
      item.caption = ToU16(text);
      item.enabled = (info.fState & MFS_DISABLED) == 0;
    }
    // Separators and unreadable items are pushed as well, with their caption left unset, so that
    // index i stays menu position i; InvokeBackgroundItem relies on it.
    items.push_back(std::move(item));
  }
  return items;
}

EditMenuInput ReadEditMenuInput(TExplorerHost* host, bool englishUI) {
  EditMenuInput input;
  input.englishUI = englishUI;
  if (!host) return input;
  if (std::optional<ItemMenu> menu = QueryItemMenu(*host)) {
    input.menuQueried = true;
    input.isSelection = menu->isSelection;
    input.shellMenu = ReadShellMenu(menu->menu.get());
  }
  input.canRename = CanRenameSelection(*host);
  // With nothing selected shellMenu already is the background's menu, so this second query is made
  // only for a selection; the English caption it looks for limits it to an English UI.
  if (input.menuQueried && input.isSelection && englishUI) input.hasFolderProperties = HasFolderProperties(*host);
  return input;
}

}  // namespace qel
