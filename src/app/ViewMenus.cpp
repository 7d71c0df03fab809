#include "app/ViewMenus.h"

#include <initializer_list>
#include <string>

#include "app/Commands.h"
#include "app/KeyboardMap.h"
#include "win/Text.h"

namespace qel {
namespace {

constexpr KeyChord kNoKey{};

struct MenuEntry {
  unsigned id;  // 0: a separator
  const wchar_t* caption;
  KeyChord shortcut;
};

std::wstring CaptionWithShortcut(std::wstring_view caption, KeyChord shortcut) {
  std::wstring text(caption);
  if (shortcut.key) text += L"\t" + ToWide(ShortcutText(shortcut));
  return text;
}

void AppendEntries(HMENU menu, std::initializer_list<MenuEntry> entries) {
  for (const MenuEntry& entry : entries) {
    if (entry.id == 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    else AppendMenuW(menu, MF_STRING, entry.id, CaptionWithShortcut(entry.caption, entry.shortcut).c_str());
  }
}

void EnableItem(HMENU menu, unsigned id, bool enabled) {
  EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void CheckItem(HMENU menu, unsigned id, bool checked) {
  CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void SetItemCaption(HMENU menu, unsigned id, const std::wstring& caption) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING;
  info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
  SetMenuItemInfoW(menu, id, FALSE, &info);
}

bool HasItem(HMENU menu, unsigned id) { return GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1); }

void ShowItem(HMENU menu, unsigned id, bool visible, UINT position, const std::wstring& caption) {
  bool present = HasItem(menu, id);
  if (visible && !present) InsertMenuW(menu, position, MF_BYPOSITION | MF_STRING, id, caption.c_str());
  else if (!visible && present) DeleteMenu(menu, id, MF_BYCOMMAND);
}

constexpr KeyChord kUndoKey{'Z', kCtrl};
constexpr KeyChord kRedoKey{'Y', kCtrl};
// Redo, the one Edit item that hides, follows Undo at the top.
constexpr UINT kRedoPosition = 1;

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

KeyChord ShortcutOf(EditItem item) {
  switch (item) {
    case EditItem::Undo: return kUndoKey;
    case EditItem::Redo: return kRedoKey;
    default: return kNoKey;
  }
}

// The view mode codes of the radio group, in menu order (Content last).
constexpr int kViewModes[] = {-1, 1, 3, 4, 6, 8};

bool HasPaneItems(MenuSystem system) { return !system.win7OrLater || system.win8OrLater; }

}  // namespace

void BuildEditMenu(HMENU menu) {
  AppendEntries(menu, {
                          {kCmdUndo, L"&Undo", kUndoKey},
                          {kCmdRedo, L"&Redo", kRedoKey},
                          {0, nullptr, kNoKey},
                          {kCmdCut, L"Cu&t", {'X', kCtrl}},
                          {kCmdCopy, L"&Copy", {'C', kCtrl}},
                          {kCmdPaste, L"&Paste", {'V', kCtrl}},
                          {kCmdPasteShortcut, L"Paste &Shortcut", kNoKey},
                          {0, nullptr, kNoKey},
                          {kCmdDelete, L"&Delete", {vk::kDelete, 0}},
                          {kCmdRename, L"Rena&me", {vk::kF2, 0}},
                          {kCmdProperties, L"P&roperties", {vk::kReturn, kAlt}},
                          {kCmdFolderProperties, L"&Folder Properties", {vk::kReturn, kShift | kAlt}},
                          {0, nullptr, kNoKey},
                          {kCmdSelectAll, L"Select &All", {'A', kCtrl}},
                          {kCmdInvertSelection, L"&Invert Selection", {'I', kCtrl}},
                      });
}

void ApplyEditMenuState(HMENU menu, const EditMenuState& state) {
  for (const EditMenuRow& row : EditMenuStateTable()) {
    const EditItemState& item = state[row.item];
    unsigned id = CommandOf(row.item);
    std::wstring caption =
        CaptionWithShortcut(ToWide(item.caption.value_or(std::u16string(row.caption))), ShortcutOf(row.item));
    if (item.visible) ShowItem(menu, id, *item.visible, kRedoPosition, caption);
    if (item.caption && HasItem(menu, id)) SetItemCaption(menu, id, caption);
    EnableItem(menu, id, item.enabled);
  }
  EnableItem(menu, kCmdRename, state.renameEnabled);
  if (state.folderPropertiesEnabled) EnableItem(menu, kCmdFolderProperties, *state.folderPropertiesEnabled);
}

int BuildViewMenu(HMENU menu, MenuSystem system) {
  AppendEntries(menu, {
                          {kCmdViewAuto, L"&Auto", {'0', kCtrl}},
                          {kCmdViewIcons, L"&Icons", {'1', kCtrl}},
                          {kCmdViewList, L"&List", {'2', kCtrl}},
                          {kCmdViewDetails, L"&Details", {'3', kCtrl}},
                          {kCmdViewTiles, L"&Tiles", {'4', kCtrl}},
                      });
  if (system.win7OrLater) AppendEntries(menu, {{kCmdViewContent, L"C&ontent", {'5', kCtrl}}});
  int modeItems = GetMenuItemCount(menu);
  for (int i = 0; i < modeItems; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_STRING | MFT_RADIOCHECK;
    SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
  }
  CheckMenuRadioItem(menu, 0, static_cast<UINT>(modeItems - 1), 0, MF_BYPOSITION);
  AppendEntries(menu, {
                          {0, nullptr, kNoKey},
                          {kCmdRefresh, L"&Refresh", {vk::kF5, 0}},
                          {kCmdPreviousTab, L"Pre&vious Tab", {vk::kTab, kCtrl | kShift}},
                          {kCmdNextTab, L"&Next Tab", {vk::kTab, kCtrl}},
                      });
  HMENU go = CreatePopupMenu();
  AppendEntries(go, {
                        {kCmdBack, L"&Back", {vk::kLeft, kAlt}},
                        {kCmdForward, L"&Forward", {vk::kRight, kAlt}},
                        {kCmdUp, L"&Up", {vk::kUp, kAlt}},
                    });
  // The menu owns its submenu from here on.
  AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(go), L"&Go");
  if (HasPaneItems(system)) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  if (!system.win7OrLater) AppendEntries(menu, {{kCmdPreviewPane, L"&Preview Pane", {'P', kAlt}}});
  if (system.win8OrLater) AppendEntries(menu, {{kCmdDetailsPane, L"D&etails Pane", {'P', kShift | kAlt}}});
  return modeItems;
}

void UpdateViewMenu(HMENU menu, int viewModeItems, const ViewMenuState& state, MenuSystem system) {
  int mode = state.viewMode == 8 && !system.win7OrLater ? 1 : state.viewMode;
  for (int i = 0; i < viewModeItems && i < static_cast<int>(std::size(kViewModes)); ++i)
    if (kViewModes[i] == mode)
      CheckMenuRadioItem(menu, 0, static_cast<UINT>(viewModeItems - 1), static_cast<UINT>(i), MF_BYPOSITION);
  EnableItem(menu, kCmdPreviousTab, state.previousTab);
  EnableItem(menu, kCmdNextTab, state.nextTab);
  CheckItem(menu, kCmdPreviewPane, state.previewPane);
  CheckItem(menu, kCmdDetailsPane, state.detailsPane);
}

int ViewModeOfCommand(unsigned command) {
  unsigned index = command - kCmdViewAuto;
  return index < std::size(kViewModes) ? kViewModes[index] : 0;
}

void AppendTabMenuPaneItems(HMENU menu, MenuSystem system) {
  if (HasPaneItems(system)) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  if (!system.win7OrLater) AppendMenuW(menu, MF_STRING, kCmdPreviewPane3, L"&Preview Pane");
  if (system.win8OrLater) AppendMenuW(menu, MF_STRING, kCmdDetailsPane3, L"&Details Pane");
}

void UpdateTabMenuPaneItems(HMENU menu, bool previewPane, bool detailsPane) {
  CheckItem(menu, kCmdPreviewPane3, previewPane);
  CheckItem(menu, kCmdDetailsPane3, detailsPane);
}

void BuildHiddenMenu(HMENU menu, MenuSystem system) {
  for (const HiddenShortcut& item : HiddenShortcuts())
    AppendMenuW(menu, MF_STRING, item.command, CaptionWithShortcut(ToWide(item.caption), item.chord).c_str());
  if (!system.win7OrLater) EnableItem(menu, kCmdViewContent, false);
}

bool HiddenItemEnabled(HMENU menu, unsigned command) {
  UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && !(state & MF_GRAYED);
}

}  // namespace qel
