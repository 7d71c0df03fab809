#pragma once
// The work the view commands (ViewCommands.h) finish themselves where Wine's shell takes
// a call and leaves its work undone. The commands always make the shell's own call first
// and come here only when they see that it did not do its work, so that on Windows the
// shell does it all. GUI thread only.
#include <windows.h>
#include <shobjidl.h>

#include <optional>
#include <string>
#include <vector>

namespace qel {

// --- Cut and copy ---

// The clipboard says whether a paste of its files should move them ("Preferred
// DropEffect"). The shell's own cut and copy on Windows say it; Wine's leave it out.
bool ClipboardHasDropEffect();
// Puts the selection's files on the clipboard with the effect a paste should have, as
// the shell's own cut and copy do on Windows.
void PutFilesOnClipboard(HWND owner, IDataObject* selection, DWORD effect);

// --- Paste ---

// Where a paste goes, counted before the shell's paste: a count that has not changed
// after it means the shell pasted nothing.
struct PasteTarget {
  std::wstring folder;
  size_t entriesBefore = 0;
  bool Unchanged() const;
};
// The one selected folder (`onSelection`), or the shown folder; none when that is no
// file-system folder (a file selected takes no paste).
std::optional<PasteTarget> MaybePasteTarget(IShellView* view, LPCITEMIDLIST shownFolder, bool onSelection);

enum class PasteKind { Files, Links };
// The clipboard's files copied (moved when they were cut) into `folder`, or for Links a
// shortcut "<name> - Shortcut.lnk" to each, numbered when the name is taken. False when
// the clipboard names no files.
bool PasteClipboardInto(HWND owner, const std::wstring& folder, PasteKind kind);

// --- Properties ---

// The item's own properties, through its parent folder's menu for it (nothing for the
// desktop or no item).
void ShowItemProperties(HWND owner, LPCITEMIDLIST item);

// --- The view's list ---

// The list view opens its name editor on its focused item.
void EditFocusedListItem(HWND list);
// Every item of the list view selected, or not, by index.
std::vector<bool> ListSelection(HWND list);
void SetListSelection(HWND list, const std::vector<bool>& selected);
void SelectWholeList(HWND list);

}  // namespace qel
