#include "host/ViewCommands.h"

#include <commctrl.h>
#include <shlobj.h>

#include <map>
#include <string>
#include <utility>
#include <wrl/client.h>

#include "host/ExplorerHost.h"
#include "host/ViewCommandFallbacks.h"
#include "shell/CaseFolding.h"
#include "shell/ChildWindows.h"
#include "shell/Files.h"
#include "shell/Pidls.h"
#include "shell/Platform.h"
#include "win/Handles.h"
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

bool Usable(const TExplorerHost& host) { return host.Browser() && host.ShellView(); }

}  // namespace

void InvokeVerb(TExplorerHost& host, const char* verb) {
  if (!Usable(host) || !verb) return;
  BusyCursor busy;
  const std::string name = verb;
  IShellView* view = host.ShellView();
  ComPtr<IContextMenu> menu = SelectionMenu(view);
  bool onSelection = menu != nullptr;
  if (!menu && (IsPasteVerb(name) || name == "properties")) menu = BackgroundMenu(view);
  if (!menu) return;

  // Wine's paste takes the verb and copies nothing: the target's entries, counted before
  // and after, tell whether it did.
  std::optional<PasteTarget> pasteTarget;
  if (IsPasteVerb(name) && RunningOnWine()) pasteTarget = MaybePasteTarget(view, host.FolderPidl(), onSelection);
  InvokeCommandVerb(menu.Get(), OwnerWindow(host), verb);

  // The shell's cut and copy on Windows tell a later paste whether to move; Wine's
  // leave that out, and a cut would paste as a copy.
  if (onSelection && (name == "cut" || name == "copy") && !ClipboardHasDropEffect())
    PutFilesOnClipboard(OwnerWindow(host), SelectionData(view).Get(), name == "cut" ? DROPEFFECT_MOVE : DROPEFFECT_COPY);
  if (pasteTarget && pasteTarget->Unchanged()) {
    PasteKind kind = name == "paste" ? PasteKind::Files : PasteKind::Links;
    // The shown folder's view does not hear of the new files by itself.
    if (PasteClipboardInto(OwnerWindow(host), pasteTarget->folder, kind) && !onSelection) RefreshView(host);
  } else if (name == "properties" && !onSelection && RunningOnWine()) {
    // Wine's background menu takes its properties verb and shows nothing.
    ShowItemProperties(OwnerWindow(host), host.FolderPidl());
  }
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
  if (FAILED(split->folder->GetAttributesOf(1, items, &attributes)) || !(attributes & SFGAO_CANRENAME)) return;
  view->SelectItem(split->item.get(), kEditSelectFlags);
  if (IsEditingName(host)) return;
  // Wine opens the editor only while the list view has the keyboard focus.
  HWND list = FindListView(host);
  if (!list) return;
  SetFocus(list);
  view->SelectItem(split->item.get(), kEditSelectFlags);
  if (!IsEditingName(host)) EditFocusedListItem(list);
}

namespace {

// The names of the folders straight inside `folder`, lower-cased, to the names as they are.
std::map<std::u16string, std::wstring> SubfolderNames(const std::wstring& folder) {
  std::map<std::u16string, std::wstring> names;
  WIN32_FIND_DATAW data{};
  unique_find find(FindFirstFileW((folder + L"\\*").c_str(), &data));
  if (!find) return names;
  do {
    std::wstring name = data.cFileName;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
      names.emplace(AsciiLower(ToU16(name)), name);
  } while (FindNextFileW(find.get(), &data));
  return names;
}

std::wstring FolderBelow(const std::wstring& folder, const std::wstring& name) {
  return folder.ends_with(L'\\') ? folder + name : folder + L"\\" + name;
}

// Selects the item at `path` in the view and opens its name editor.
void EditNewItem(TExplorerHost& host, const std::wstring& path) {
  std::optional<ParentAndItem> split = SplitParentAndItem(path);
  if (!split) return;
  IShellView* view = host.ShellView();
  if (FAILED(view->SelectItem(split->item.get(), kEditSelectFlags))) {
    // The view has not heard of the folder yet.
    RefreshView(host);
    view = host.ShellView();
    if (!view) return;
    view->SelectItem(split->item.get(), kEditSelectFlags);
  }
  if (IsEditingName(host)) return;
  HWND list = FindListView(host);
  if (!list) return;
  SetFocus(list);
  view->SelectItem(split->item.get(), kEditSelectFlags);
  if (!IsEditingName(host)) EditFocusedListItem(list);
}

}  // namespace

std::optional<std::wstring> MakeNewFolder(TExplorerHost& host) {
  if (!Usable(host)) return std::nullopt;
  const std::wstring shown = DisplayNameOf(host.FolderPidl());
  const std::wstring cannot = L"Qel Explorer can't make a new folder in '" + shown + L"'.";
  if (host.ShowsOwnSearchResults()) return cannot + L" Search results hold only what was found.";
  BusyCursor busy;
  const std::wstring folder = PathFromPidl(host.FolderPidl());
  std::map<std::u16string, std::wstring> before;
  if (!folder.empty()) before = SubfolderNames(folder);
  ComPtr<IContextMenu> menu = BackgroundMenu(host.ShellView());
  unique_hmenu popup(CreatePopupMenu());
  HRESULT hr = E_FAIL;
  if (menu && popup && SUCCEEDED(menu->QueryContextMenu(popup.get(), 0, kFirstMenuId, kLastMenuId, CMF_EXPLORE)))
    hr = InvokeCommandVerb(menu.Get(), OwnerWindow(host), "NewFolder");
  if (folder.empty()) {
    // Outside the file system only the shell can tell; Wine's verb makes nothing there.
    if (SUCCEEDED(hr) && !RunningOnWine()) return std::nullopt;
    return cannot;
  }
  for (const auto& [key, name] : SubfolderNames(folder))
    if (!before.contains(key)) {
      // The shell made it; it opens the name editor itself where it owns the view.
      if (!IsEditingName(host)) EditNewItem(host, FolderBelow(folder, name));
      return std::nullopt;
    }
  // The shell said why it could not (a folder that cannot be written, say).
  if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
  std::u16string name = UniqueNewFolderName(u"New folder", [&](std::u16string_view candidate) {
    return FileExists(FolderBelow(folder, ToWide(std::u16string(candidate)))) ||
           IsExistingFolder(FolderBelow(folder, ToWide(std::u16string(candidate))));
  });
  if (name.empty()) return cannot;
  const std::wstring path = FolderBelow(folder, ToWide(name));
  if (!CreateDirectoryW(path.c_str(), nullptr)) return cannot + L" " + SystemErrorText(GetLastError());
  SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHW | SHCNF_FLUSH, path.c_str(), nullptr);
  EditNewItem(host, path);
  return std::nullopt;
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
  if (static_cast<int>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)) < count) SelectWholeList(list);
}

void InvertSelection(TExplorerHost& host) {
  if (!Usable(host)) return;
  HWND defView = FindDescendant(host.hwnd(), L"SHELLDLL_DefView");
  if (!defView) return;
  HWND list = FindListView(host);
  std::vector<bool> before = list ? ListSelection(list) : std::vector<bool>();
  SendMessageW(defView, WM_COMMAND, kInvertSelectionCommand, 0);
  // Wine's view ignores the command: the selection is as it was.
  if (!list || before.empty() || ListSelection(list) != before) return;
  std::vector<bool> inverted = std::move(before);
  inverted.flip();
  SetListSelection(list, inverted);
}

void ShowFolderProperties(TExplorerHost& host) {
  if (!Usable(host)) return;
  BusyCursor busy;
  InvokeBackgroundItem(host, u"P&roperties", false);
  // Wine's background menu takes its properties item and shows nothing.
  if (RunningOnWine()) ShowItemProperties(OwnerWindow(host), host.FolderPidl());
}

void GoBack(TExplorerHost& host) { host.GoThroughHistory(-1); }
void GoForward(TExplorerHost& host) { host.GoThroughHistory(1); }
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
