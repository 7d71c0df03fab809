#pragma once
// The shell view commands on one tab's frame: clipboard and file verbs, rename, undo and
// redo, properties, refresh, selection, back, forward and up, panes; and the queries
// the Edit menu and the keyboard map need. Each command hands a verb or a window command
// to the shell and reports nothing; each does nothing when the frame has no browser or
// view. Where Wine's shell takes a call and does not do its work, a fallback finishes
// it (said at each function, made in ViewCommandFallbacks.cpp); the real call is always
// made first. GUI thread only.
#include <windows.h>

#include <optional>
#include <vector>

#include "host/EditMenuRules.h"
#include "win/Handles.h"

namespace qel {

class TExplorerHost;

// Invokes a text verb ("cut", "copy", "paste", "pastelink", "delete", "properties") on
// the selection; with nothing selected, "paste", "pastelink" and "properties" go to the
// view's background, so Paste with a folder selected pastes into that folder and with
// nothing selected into the shown one. The hourglass shows meanwhile.
// Wine: "cut" and "copy" leave out "Preferred DropEffect", so the file list is put on
// the clipboard again with it; "paste" and "pastelink" do nothing, so the clipboard's
// files are copied or moved (SHFileOperation) or linked; the background's "properties"
// does nothing, so the shown folder's own properties are opened.
void InvokeVerb(TExplorerHost& host, const char* verb);
// Opens the name editor on the first selected item that has a file path and can be
// renamed. Wine opens the editor only while the list view has the focus: it is given
// the focus and asked again.
void RenameSelection(TExplorerHost& host);
void RefreshView(TExplorerHost& host);
// Makes a folder in the shown folder through the background menu's "NewFolder" verb,
// which names it, selects it and opens its name editor; the text that says why none
// could be made, or none. Nothing is made in the window's own search results. Wine: the
// verb makes nothing in a view it does not own, so the program makes the folder ("New
// folder", "New folder (2)" ...) and opens the editor itself.
std::optional<std::wstring> MakeNewFolder(TExplorerHost& host);
// The background menu's first "&Undo " (or "&Redo ") item. Wine's shell keeps no undo
// history and offers no such item: nothing happens there.
void UndoLast(TExplorerHost& host);
void RedoLast(TExplorerHost& host);
// WM_COMMAND 0x7021 and 0x7022 to the view's SHELLDLL_DefView. Wine ignores both: when
// the list view's selection did not change as asked, its item states are set directly.
void SelectAllItems(TExplorerHost& host);
void InvertSelection(TExplorerHost& host);
// The background menu's "P&roperties" (Wine writes "Properties" and does nothing with
// it: the shown folder's own item menu opens its properties instead).
void ShowFolderProperties(TExplorerHost& host);
void GoBack(TExplorerHost& host);
void GoForward(TExplorerHost& host);
void GoUp(TExplorerHost& host);

enum class ViewPane { Preview, Details };
// Flips the frame's wish for the pane and rebuilds its browser, which reads pane states
// only when it is made; a selected file is selected again.
void ToggleViewPane(TExplorerHost& host, ViewPane pane);

// --- Queries ---

struct ItemMenu {
  unique_hmenu menu;
  bool isSelection = false;
};
// The selection's context menu, else the background's, filled with ids 1 to 0x7FFF
// (CMF_EXPLORE). None when neither can be had or filling it failed.
std::optional<ItemMenu> QueryItemMenu(TExplorerHost& host);
// The single selected item has a file path and its folder lets it be renamed.
bool CanRenameSelection(TExplorerHost& host);
// The background menu has an enabled "P&roperties" (the "&" anywhere, as Wine writes it).
bool HasFolderProperties(TExplorerHost& host);
// A name is being edited in the view's list or the navigation tree.
bool IsEditingName(TExplorerHost& host);
// The view window's direct child of class "SysListView32"; none when either is missing.
HWND FindListView(TExplorerHost& host);
// The first "SysTreeView32" among the frame's descendants; none when there is none.
HWND FindTreeView(TExplorerHost& host);

// The items of a menu as the Edit menu rules read them (submenus by their caption).
std::vector<ShellMenuItem> ReadShellMenu(HMENU menu);
// What the Edit menu's rules need to know about the active frame (none: no frame).
EditMenuInput ReadEditMenuInput(TExplorerHost* host, bool englishUI);

}  // namespace qel
