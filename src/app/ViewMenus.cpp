/*
 * Fills Win32 menus from the rows of the command table and later adjusts them by command id.
 * BuildMenu does the filling for the Edit, View and hidden menus; the Apply and Update functions
 * then grey, check, caption, insert or delete items to match a state passed in. The view modes are
 * the exception to working by id: they are checked by position, so they must stay the first items
 * of the View menu and in the order of kViewModes.
 */
#include "app/ViewMenus.h"

#include <initializer_list>
#include <string>

#include "app/Commands.h"
#include "app/CommandTable.h"
#include "app/KeyboardMap.h"
#include "win/Text.h"

namespace qel {
namespace {

std::wstring CaptionOf(const CommandRow& row) { return ToWide(CaptionWithShortcut(row.caption, row.shortcut)); }

void EnableItem(HMENU menu, unsigned id, bool enabled) {
  EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void CheckItem(HMENU menu, unsigned id, bool checked) {
  CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// MIIM_STRING limits the change to the text, so the item's id, check and enabled state survive.
// The const_cast is sound because setting an item only reads the string.
void SetItemCaption(HMENU menu, unsigned id, const std::wstring& caption) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING;
  info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
  SetMenuItemInfoW(menu, id, FALSE, &info);
}

// GetMenuState answers -1 for an id that the menu does not hold.
bool HasItem(HMENU menu, unsigned id) { return GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1); }

// Acts only when the item's presence has to change, so repeated calls neither insert it twice nor
// move it. `position` and `caption` matter only for an insertion.
void ShowItem(HMENU menu, unsigned id, bool visible, UINT position, const std::wstring& caption) {
  bool present = HasItem(menu, id);
  if (visible && !present) InsertMenuW(menu, position, MF_BYPOSITION | MF_STRING, id, caption.c_str());
  else if (!visible && present) DeleteMenu(menu, id, MF_BYCOMMAND);
}

// Redo, the one Edit item that hides, follows Undo at the top.
constexpr UINT kRedoPosition = 1;

// The 0 at the end is for a value outside the enumeration.
unsigned CommandOf(EditItem item) {
  switch (item) {
    case EditItem::Cut: return kCmdCut;
    case EditItem::Copy: return kCmdCopy;
    case EditItem::Paste: return kCmdPaste;
    case EditItem::PasteShortcut: return kCmdPasteShortcut;
    case EditItem::Delete: return kCmdDelete;
    case EditItem::Undo: return kCmdUndo;
    case EditItem::Redo: return kCmdRedo;
    case EditItem::Properties: return kCmdProperties;
  }
  return 0;
}

// The view mode codes of the radio group, in menu order (Content last).
constexpr int kViewModes[] = {-1, 1, 3, 4, 6, 8};

}  // namespace

// Recurses for submenus. Radio rows are remembered from first to last position and treated as one
// group, so a menu can hold one group and its rows must be adjacent.
void BuildMenu(HMENU menu, MenuId id, MenuSystem system) {
  int radioFirst = -1;
  int radioLast = -1;
  for (const CommandRow* row : MenuRows(id, {system.win7OrLater, system.win8OrLater})) {
    switch (row->kind) {
      case RowKind::kSeparator:
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        break;
      case RowKind::kSubmenu: {
        HMENU submenu = CreatePopupMenu();
        BuildMenu(submenu, row->submenu, system);
        // The menu owns its submenu from here on.
        AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), ToWide(row->caption).c_str());
        break;
      }
      case RowKind::kRadio: {
        // The count before appending is the position the new item gets: with three items present
        // it lands at position 3.
        int position = GetMenuItemCount(menu);
        AppendMenuW(menu, MF_STRING, row->id, CaptionOf(*row).c_str());
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        info.fType = MFT_STRING | MFT_RADIOCHECK;
        SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
        if (radioFirst < 0) radioFirst = position;
        radioLast = position;
        break;
      }
      case RowKind::kCommand:
        AppendMenuW(menu, MF_STRING, row->id, CaptionOf(*row).c_str());
        break;
    }
  }
  // The first item of a radio group starts checked.
  if (radioFirst >= 0)
    CheckMenuRadioItem(menu, static_cast<UINT>(radioFirst), static_cast<UINT>(radioLast),
                       static_cast<UINT>(radioFirst), MF_BYPOSITION);
}

// Both system flags stay false here, so the Edit menu's rows do not vary with the Windows version.
void BuildEditMenu(HMENU menu) { BuildMenu(menu, MenuId::kEdit, {}); }

void ApplyEditMenuState(HMENU menu, const EditMenuState& state) {
  for (const EditMenuRow& row : EditMenuStateTable()) {
    const EditItemState& item = state[row.item];
    unsigned id = CommandOf(row.item);
    std::wstring caption =
        ToWide(CaptionWithShortcut(item.caption.value_or(std::u16string(row.caption)), ShortcutOf(id)));
    // Showing comes first: a caption or an enabled state can only be set on an item that is in the
    // menu. A newly inserted item already carries its caption, and the enabling below then greys
    // it if needed.
    if (item.visible) ShowItem(menu, id, *item.visible, kRedoPosition, caption);
    if (item.caption && HasItem(menu, id)) SetItemCaption(menu, id, caption);
    EnableItem(menu, id, item.enabled);
  }
  EnableItem(menu, kCmdRename, state.renameEnabled);
  if (state.folderPropertiesEnabled) EnableItem(menu, kCmdFolderProperties, *state.folderPropertiesEnabled);
}

int BuildViewMenu(HMENU menu, MenuSystem system) {
  BuildMenu(menu, MenuId::kView, system);
  int modeItems = 0;
  // Asks for the rows with the same system flags as the build above, so the count matches the
  // items really added.
  for (const CommandRow* row : MenuRows(MenuId::kView, {system.win7OrLater, system.win8OrLater}))
    modeItems += row->kind == RowKind::kRadio;
  return modeItems;
}

void UpdateViewMenu(HMENU menu, int viewModeItems, const ViewMenuState& state, MenuSystem system) {
  // Before Windows 7 mode 8 has no item, so it is shown as mode 1. The index of the mode found
  // below is also its menu position: mode 4 stands at index 3 and checks the fourth item.
  int mode = state.viewMode == 8 && !system.win7OrLater ? 1 : state.viewMode;
  for (int i = 0; i < viewModeItems && i < static_cast<int>(std::size(kViewModes)); ++i)
    if (kViewModes[i] == mode)
      CheckMenuRadioItem(menu, 0, static_cast<UINT>(viewModeItems - 1), static_cast<UINT>(i), MF_BYPOSITION);
  EnableItem(menu, kCmdPreviousTab, state.previousTab);
  EnableItem(menu, kCmdNextTab, state.nextTab);
  CheckItem(menu, kCmdPreviewPane, state.previewPane);
  CheckItem(menu, kCmdDetailsPane, state.detailsPane);
  EnableItem(menu, kCmdFilterShowSelection, state.hasSelection);
  EnableItem(menu, kCmdFilterHideSelection, state.hasSelection);
  EnableItem(menu, kCmdClearFilter, state.filtered);
}

int ViewModeOfCommand(unsigned command) {
  // Relies on the view mode ids being consecutive from kCmdViewAuto. An id below it wraps to a
  // huge unsigned index and yields 0 like one beyond the end, while kCmdViewAuto + 2 yields 3.
  unsigned index = command - kCmdViewAuto;
  return index < std::size(kViewModes) ? kViewModes[index] : 0;
}

void UpdateTabMenuPaneItems(HMENU menu, bool previewPane, bool detailsPane) {
  CheckItem(menu, kCmdPreviewPane3, previewPane);
  CheckItem(menu, kCmdDetailsPane3, detailsPane);
}

// The item and its separator are the menu's last two: taken out for a tab without a
// filter, put back for a filtered one.
void UpdateTabMenuFilterItem(HMENU menu, bool filtered) {
  bool present = HasItem(menu, kCmdClearFilter3);
  if (filtered && !present) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const CommandRow* row = FindCommand(kCmdClearFilter3);
    AppendMenuW(menu, MF_STRING, kCmdClearFilter3, row ? CaptionOf(*row).c_str() : L"&Clear Filter");
  } else if (!filtered && present) {
    DeleteMenu(menu, kCmdClearFilter3, MF_BYCOMMAND);
    // With the item gone its separator is the last entry. The type is checked first so that a menu
    // ending in something else loses nothing more.
    int last = GetMenuItemCount(menu) - 1;
    if (last >= 0 && (GetMenuState(menu, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
      DeleteMenu(menu, static_cast<UINT>(last), MF_BYPOSITION);
  }
}

void BuildHiddenMenu(HMENU menu, MenuSystem system) {
  BuildMenu(menu, MenuId::kHidden, system);
  if (!system.win7OrLater) EnableItem(menu, kCmdViewContent, false);
}

bool HiddenItemEnabled(HMENU menu, unsigned command) {
  // The -1 of an absent item has to be told apart before its bits are read as flags.
  UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && !(state & MF_GRAYED);
}

}  // namespace qel
