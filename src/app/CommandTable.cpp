/*
 * Defines the program's menus and keyboard shortcuts as one constant table and answers questions
 * about it. Small constexpr builders make the rows, which stand menu by menu in display order,
 * with the hidden shortcut rows last. Menu code takes one menu's rows for the running system;
 * lookups by command ID scan the whole table and take the first match. Row order therefore decides
 * both how a menu looks and which caption and shortcut stand for a command that has several rows.
 * The table never changes after compilation, so pointers and spans into it stay valid for the life
 * of the process.
 */
#include "app/CommandTable.h"

#include <array>

#include "app/Commands.h"

namespace qel {
namespace {

// Letters and digits are given as characters because their Windows virtual-key codes equal the
// upper-case ASCII codes, so Key('T', kCtrl) needs no named constant. A lower-case letter would
// name a different key. Modifiers are bits joined with |, as in kCtrl | kShift.
constexpr KeyChord Key(uint16_t key, uint8_t modifiers = 0) { return {key, modifiers}; }
// For rows without a shortcut of their own. The builders take the chord by position, so such rows
// must still pass something in its place.
constexpr KeyChord kNone{};

using M = MenuId;
using R = RowKind;
using A = Availability;
using H = CommandHandler;

// Builds an ordinary command row. One command may have rows in several menus under the same ID;
// the component string then tells them apart, as with PreviousTab3 in the Tabs menu and
// PreviousTab1 in the View menu. The & in a caption marks the letter that picks the item from the
// keyboard, so a new caption should use a letter still free in its menu. Submenu rows are written
// out as CommandRow instead, since this builder has no parameter for the menu they open.
constexpr CommandRow Item(MenuId menu, unsigned id, std::u16string_view component, std::u16string_view caption,
                          KeyChord shortcut, CommandHandler handler, Availability availability = A::kAlways) {
  return {menu, R::kCommand, id, component, caption, shortcut, handler, availability};
}
// Menu and handler are fixed here: each radio row belongs to the View menu and runs the same view
// mode handler. The command ID is thus the only thing that tells the handler which mode was
// picked, so two modes must not share one.
constexpr CommandRow Radio(unsigned id, std::u16string_view component, std::u16string_view caption, KeyChord shortcut,
                           Availability availability = A::kAlways) {
  return {M::kView, R::kRadio, id, component, caption, shortcut, H::kViewMode, availability};
}
// A separator carries ID 0, which FindCommand refuses to look up. Its availability should match
// that of the items it sets apart; otherwise a system without those items would show two
// separators in a row.
constexpr CommandRow Separator(MenuId menu, Availability availability = A::kAlways) {
  return {menu, R::kSeparator, 0, {}, {}, kNone, H::kNone, availability};
}
// The hidden menu's items: shortcuts only, their captions never shown.
constexpr CommandRow Hidden(unsigned id, std::u16string_view caption, KeyChord shortcut, CommandHandler handler) {
  // Repeats a command's chord apart from its visible row, so a changed shortcut has to be edited
  // in both places: Refresh has F5 in the View menu and again here. A command may have several
  // hidden rows, one for each chord; Up answers to Alt+Up and Ctrl+Backspace. Not every visible
  // chord has a hidden row: Undo, Cut, Copy and Paste, for example, have none.
  return {M::kHidden, R::kCommand, id, {}, caption, shortcut, handler};
}

// The favourites and options rows join this table with their features.
constexpr std::array kTable = {
    // Tabs: the tab commands first; Exit stays last.
    Item(M::kTabs, kCmdNewTab, u"NewTab1", u"New &Tab", Key('T', kCtrl), H::kNewTab),
    Item(M::kTabs, kCmdDuplicateTab, u"DuplicateTab1", u"&Duplicate Tab", kNone, H::kDuplicateTab),
    Item(M::kTabs, kCmdCloseTab, u"CloseTab1", u"&Close Tab", Key('W', kCtrl), H::kCloseTab),
    Item(M::kTabs, kCmdUndoCloseTab, u"UndoCloseTab1", u"&Undo Close Tab", Key('T', kCtrl | kShift),
         H::kUndoCloseTab),
    CommandRow{M::kTabs, R::kSubmenu, 0, u"RecentlyClosed1", u"Recentl&y Closed", kNone, H::kNone, A::kAlways,
               M::kRecentlyClosed},
    Item(M::kTabs, kCmdCloseOtherTabs, u"CloseOtherTabs1", u"Close Ot&her Tabs", kNone, H::kCloseOtherTabs),
    Item(M::kTabs, kCmdCloseTabsRight, u"CloseTabsRight1", u"Close Tabs to the &Right", kNone, H::kCloseTabsRight),
    Item(M::kTabs, kCmdCloseTabsLeft, u"CloseTabsLeft1", u"Close Tabs to the &Left", kNone, H::kCloseTabsLeft),
    Item(M::kTabs, kCmdCloseAllTabs, u"CloseAllTabs1", u"Close &All Tabs", kNone, H::kCloseAllTabs),
    Separator(M::kTabs),
    Item(M::kTabs, kCmdPreviousTab, u"PreviousTab3", u"Pre&vious Tab", Key(vk::kTab, kCtrl | kShift),
         H::kPreviousTab),
    Item(M::kTabs, kCmdNextTab, u"NextTab3", u"&Next Tab", Key(vk::kTab, kCtrl), H::kNextTab),
    Item(M::kTabs, kCmdSearchTabs, u"SearchTabs1", u"Search Ta&bs...", Key('A', kCtrl | kShift), H::kSearchTabs),
    Separator(M::kTabs),
    Item(M::kTabs, kCmdOpenTabset, u"OpenTabset1", u"&Open Tabset...", Key(vk::kF11), H::kOpenTabset),
    Item(M::kTabs, kCmdSaveTabset, u"SaveTabset1", u"&Save Tabset...", Key(vk::kF12), H::kSaveTabset),
    Item(M::kTabs, kCmdSaveActiveTab, u"SaveActiveTab1", u"Sa&ve Active Tab...", Key(vk::kF12, kCtrl),
         H::kSaveActiveTab),
    Separator(M::kTabs),
    Item(M::kTabs, kCmdFolderOptions, u"FolderOptions1", u"&Folder Options", kNone, H::kFolderOptions),
    Item(M::kTabs, kCmdOptions, u"Options1", u"Optio&ns", kNone, H::kOptions),
    Separator(M::kTabs),
    Item(M::kTabs, kCmdExitAndSaveSession, u"ExitandSaveSession1", u"&Exit and Save Session", kNone,
         H::kExitAndSaveSession),
    Item(M::kTabs, kCmdExit, u"Exit1", u"E&xit", kNone, H::kExit),

    // A tab's menu acts on the tab whose menu was opened.
    Item(M::kTab, kCmdCloseTab2, u"CloseTab2", u"&Close Tab", kNone, H::kCloseMenuTab),
    Separator(M::kTab),
    Item(M::kTab, kCmdNewTab2, u"NewTab2", u"&New Tab", kNone, H::kNewTab),
    Item(M::kTab, kCmdDuplicateTab2, u"DuplicateTab2", u"&Duplicate Tab", kNone, H::kDuplicateMenuTab),
    Item(M::kTab, kCmdCloseOtherTabs2, u"CloseOtherTabs2", u"Close Ot&her Tabs", kNone, H::kCloseOtherTabsThanMenuTab),
    Item(M::kTab, kCmdCloseTabsRight2, u"CloseTabsRight2", u"Close Tabs to the &Right", kNone,
         H::kCloseTabsRightOfMenuTab),
    Item(M::kTab, kCmdCloseTabsLeft2, u"CloseTabsLeft2", u"Close Tabs to the &Left", kNone,
         H::kCloseTabsLeftOfMenuTab),
    Separator(M::kTab),
    Item(M::kTab, kCmdLockTab2, u"LockTab2", u"Loc&k Tab", kNone, H::kLockMenuTab),
    Item(M::kTab, kCmdLockAddress2, u"LockAddress2", u"Lock &Address", kNone, H::kLockMenuTabAddress),
    Item(M::kTab, kCmdRenameTab2, u"RenameTab2", u"Rena&me Tab...", kNone, H::kRenameMenuTab),
    Separator(M::kTab, A::kWithPaneItems),
    Item(M::kTab, kCmdPreviewPane3, u"PreviewPane3", u"&Preview Pane", kNone, H::kMenuTabPreviewPane, A::kBeforeWin7),
    Item(M::kTab, kCmdDetailsPane3, u"DetailsPane3", u"&Details Pane", kNone, H::kMenuTabDetailsPane, A::kWin8OrLater),
    // Shown only while the tab is filtered, with the separator before it.
    Separator(M::kTab),
    Item(M::kTab, kCmdClearFilter3, u"ClearFilter3", u"&Clear Filter", kNone, H::kClearMenuTabFilter),

    Item(M::kEdit, kCmdUndo, u"Undo2", u"&Undo", Key('Z', kCtrl), H::kUndo),
    Item(M::kEdit, kCmdRedo, u"Redo2", u"&Redo", Key('Y', kCtrl), H::kRedo),
    Separator(M::kEdit),
    Item(M::kEdit, kCmdCut, u"Cut2", u"Cu&t", Key('X', kCtrl), H::kCut),
    Item(M::kEdit, kCmdCopy, u"Copy2", u"&Copy", Key('C', kCtrl), H::kCopy),
    Item(M::kEdit, kCmdPaste, u"Paste2", u"&Paste", Key('V', kCtrl), H::kPaste),
    Item(M::kEdit, kCmdPasteShortcut, u"PasteShortcut2", u"Paste &Shortcut", kNone, H::kPasteShortcut),
    Separator(M::kEdit),
    Item(M::kEdit, kCmdDelete, u"Delete2", u"&Delete", Key(vk::kDelete), H::kDelete),
    Item(M::kEdit, kCmdRename, u"Rename2", u"Rena&me", Key(vk::kF2), H::kRename),
    Item(M::kEdit, kCmdProperties, u"Properties2", u"P&roperties", Key(vk::kReturn, kAlt), H::kProperties),
    Item(M::kEdit, kCmdFolderProperties, u"FolderProperties1", u"&Folder Properties",
         Key(vk::kReturn, kShift | kAlt), H::kFolderProperties),
    Separator(M::kEdit),
    Item(M::kEdit, kCmdSelectAll, u"SelectAll2", u"Select &All", Key('A', kCtrl), H::kSelectAll),
    Item(M::kEdit, kCmdInvertSelection, u"InvertSelection2", u"&Invert Selection", Key('I', kCtrl),
         H::kInvertSelection),
    Separator(M::kEdit),
    Item(M::kEdit, kCmdNewFolder, u"NewFolder1", u"New &Folder", Key('N', kCtrl | kShift), H::kNewFolder),

    // The view modes are one radio group; the item's view mode comes from its command.
    Radio(kCmdViewAuto, u"Auto1", u"&Auto", Key('0', kCtrl)),
    Radio(kCmdViewIcons, u"Icons1", u"&Icons", Key('1', kCtrl)),
    Radio(kCmdViewList, u"List1", u"&List", Key('2', kCtrl)),
    Radio(kCmdViewDetails, u"Details1", u"&Details", Key('3', kCtrl)),
    Radio(kCmdViewTiles, u"Tiles1", u"&Tiles", Key('4', kCtrl)),
    Radio(kCmdViewContent, u"Content1", u"C&ontent", Key('5', kCtrl), A::kWin7OrLater),
    Separator(M::kView),
    Item(M::kView, kCmdRefresh, u"Refresh1", u"&Refresh", Key(vk::kF5), H::kRefresh),
    Item(M::kView, kCmdPreviousTab, u"PreviousTab1", u"Pre&vious Tab", Key(vk::kTab, kCtrl | kShift),
         H::kPreviousTab),
    Item(M::kView, kCmdNextTab, u"NextTab1", u"&Next Tab", Key(vk::kTab, kCtrl), H::kNextTab),
    CommandRow{M::kView, R::kSubmenu, 0, u"Go1", u"&Go", kNone, H::kNone, A::kAlways, M::kGo},
    Separator(M::kView, A::kWithPaneItems),
    Item(M::kView, kCmdPreviewPane, u"PreviewPane1", u"&Preview Pane", Key('P', kAlt), H::kPreviewPane,
         A::kBeforeWin7),
    Item(M::kView, kCmdDetailsPane, u"DetailsPane1", u"D&etails Pane", Key('P', kShift | kAlt), H::kDetailsPane,
         A::kWin8OrLater),
    Separator(M::kView),
    Item(M::kView, kCmdCustomFilter, u"CustomFilter1", u"Custom &Filter...", Key(vk::kInsert), H::kCustomFilter),
    Item(M::kView, kCmdFilterShowSelection, u"FilterShowSelection1", u"Filter &Show Selection",
         Key(vk::kInsert, kShift), H::kFilterShowSelection),
    Item(M::kView, kCmdFilterHideSelection, u"FilterHideSelection1", u"Filter &Hide Selection", Key(vk::kInsert, kAlt),
         H::kFilterHideSelection),
    Item(M::kView, kCmdClearFilter, u"ClearFilter1", u"&Clear Filter", Key(vk::kInsert, kCtrl), H::kClearFilter),

    Item(M::kGo, kCmdBack, u"Back1", u"&Back", Key(vk::kLeft, kAlt), H::kBack),
    Item(M::kGo, kCmdForward, u"Forward1", u"&Forward", Key(vk::kRight, kAlt), H::kForward),
    Item(M::kGo, kCmdUp, u"Up1", u"&Up", Key(vk::kUp, kAlt), H::kUp),
    Separator(M::kGo),
    Item(M::kGo, kCmdToggleSearch, u"SearchBar1", u"&Search Bar", Key(vk::kF3), H::kToggleSearch),
    Item(M::kGo, kCmdAddressBar, u"LocationBar1", u"&Address Bar", Key(vk::kF4), H::kAddressBar),

    Item(M::kHistory, kCmdClearHistory, u"ClearHistory1", u"Clear History", kNone, H::kClearHistory),
    Item(M::kHistory, kCmdShowFullPaths, u"ShowFullPaths1", u"Show Paths", kNone, H::kShowFullPaths),
    Separator(M::kHistory),

    Item(M::kFavorites, kCmdAddThisFolder, u"AddThisFolder1", u"&Add This Folder...", kNone, H::kAddThisFolder),
    Item(M::kFavorites, kCmdAddThisFolderGroup, u"AddThisFolderGroup1", u"Add This Folder &Group...", kNone,
         H::kAddThisFolderGroup),
    Item(M::kFavorites, kCmdEditFavorites, u"EditFavorites1", u"&Edit Favorites", kNone, H::kEditFavorites),
    Separator(M::kFavorites),

    Item(M::kHelp, kCmdHelpTopics, u"HelpTopics1", u"Help &Topics", Key(vk::kF1), H::kHelpTopics),
    Separator(M::kHelp),
    Item(M::kHelp, kCmdAbout, u"About1", u"&About", kNone, H::kAbout),

    // Matched before anything else, wherever the focus is. The Content view's item is
    // there on every system, disabled before Windows 7.
    Hidden(kCmdViewAuto, u"auto", Key('0', kCtrl), H::kViewMode),
    Hidden(kCmdViewIcons, u"icons", Key('1', kCtrl), H::kViewMode),
    Hidden(kCmdViewList, u"list", Key('2', kCtrl), H::kViewMode),
    Hidden(kCmdViewDetails, u"details", Key('3', kCtrl), H::kViewMode),
    Hidden(kCmdViewTiles, u"tiles", Key('4', kCtrl), H::kViewMode),
    Hidden(kCmdViewContent, u"content", Key('5', kCtrl), H::kViewMode),
    Hidden(kCmdNewTab, u"new tab", Key('T', kCtrl), H::kNewTab),
    Hidden(kCmdCloseTab, u"close tab", Key('W', kCtrl), H::kCloseTab),
    Hidden(kCmdUndoCloseTab, u"undo close tab", Key('T', kCtrl | kShift), H::kUndoCloseTab),
    Hidden(kCmdSearchTabs, u"search tabs", Key('A', kCtrl | kShift), H::kSearchTabs),
    Hidden(kCmdPreviousTab, u"previous tab", Key(vk::kTab, kCtrl | kShift), H::kPreviousTab),
    Hidden(kCmdNextTab, u"next tab", Key(vk::kTab, kCtrl), H::kNextTab),
    Hidden(kCmdOpenTabset, u"open tabset", Key(vk::kF11), H::kOpenTabset),
    Hidden(kCmdSaveTabset, u"save tabset", Key(vk::kF12), H::kSaveTabset),
    Hidden(kCmdSaveActiveTab, u"save active tab", Key(vk::kF12, kCtrl), H::kSaveActiveTab),
    Hidden(kCmdPreviewPane, u"preview pane", Key('P', kAlt), H::kPreviewPane),
    Hidden(kCmdDetailsPane, u"details pane", Key('P', kShift | kAlt), H::kDetailsPane),
    Hidden(kCmdBack, u"back", Key(vk::kLeft, kAlt), H::kBack),
    Hidden(kCmdForward, u"forward", Key(vk::kRight, kAlt), H::kForward),
    Hidden(kCmdUp, u"up", Key(vk::kUp, kAlt), H::kUp),
    Hidden(kCmdUp, u"up one level", Key(vk::kBack, kCtrl), H::kUp),
    Hidden(kCmdRename, u"rename", Key(vk::kF2), H::kRename),
    Hidden(kCmdRedo, u"redo", Key('Y', kCtrl), H::kRedo),
    Hidden(kCmdRefresh, u"refresh", Key(vk::kF5), H::kRefresh),
    Hidden(kCmdProperties, u"properties", Key(vk::kReturn, kAlt), H::kProperties),
    Hidden(kCmdSelectAll, u"select all", Key('A', kCtrl), H::kSelectAll),
    Hidden(kCmdInvertSelection, u"invert selection", Key('I', kCtrl), H::kInvertSelection),
    Hidden(kCmdNewFolder, u"new folder", Key('N', kCtrl | kShift), H::kNewFolder),
    Hidden(kCmdToggleSearch, u"toggle search", Key(vk::kF3), H::kToggleSearch),
    Hidden(kCmdFocusSearch, u"search", Key('E', kCtrl), H::kFocusSearch),
    Hidden(kCmdFocusSearch, u"find", Key('F', kCtrl), H::kFocusSearch),
    Hidden(kCmdCustomFilter, u"custom filter", Key(vk::kInsert), H::kCustomFilter),
    Hidden(kCmdFilterShowSelection, u"filter show selection", Key(vk::kInsert, kShift), H::kFilterShowSelection),
    Hidden(kCmdFilterHideSelection, u"filter hide selection", Key(vk::kInsert, kAlt), H::kFilterHideSelection),
    Hidden(kCmdClearFilter, u"clear filter", Key(vk::kInsert, kCtrl), H::kClearFilter),
    Hidden(kCmdAddressBar, u"toggle location bar", Key(vk::kF4), H::kAddressBar),
    Hidden(kCmdFocusAddressBar, u"address bar", Key('D', kAlt), H::kFocusAddressBar),
    Hidden(kCmdFocusAddressBar, u"location", Key('L', kCtrl), H::kFocusAddressBar),
};

// Decides whether a row belongs in a visible menu on the given system. The flags are cumulative:
// Windows 8 is expected to set both, since the rules for 7 and for 8 are tested separately.
bool Available(Availability availability, CommandSystem system) {
  switch (availability) {
    case A::kAlways: return true;
    case A::kWin7OrLater: return system.win7OrLater;
    case A::kBeforeWin7: return !system.win7OrLater;
    case A::kWin8OrLater: return system.win8OrLater;
    // True when at least one of the two pane items is shown: Preview Pane before Windows 7,
    // Details Pane from Windows 8. On Windows 7 itself this is !true || false, so the separator
    // goes along with both items.
    case A::kWithPaneItems: return !system.win7OrLater || system.win8OrLater;
  }
  // Reached only for a value outside the cases above; such a row is shown. As the switch has no
  // default label, a compiler can warn when a new enumerator is left out.
  return true;
}

}  // namespace

// The whole table, whatever the system: unlike MenuRows, this drops no rows, so a caller that
// shows them has to mind availability itself.
std::span<const CommandRow> CommandTable() { return kTable; }

// Collects one menu's rows in table order. The pointers lead into the constant table and need no
// freeing. A menu without rows here, such as the Recently Closed submenu, gives an empty list. For
// the hidden menu the system is not consulted, so the shortcut for the Content view is returned
// even before Windows 7.
std::vector<const CommandRow*> MenuRows(MenuId menu, CommandSystem system) {
  std::vector<const CommandRow*> rows;
  // On Windows 7 the tab menu loses both pane items and the separator before them, so Rename Tab
  // is followed by just the one separator that precedes Clear Filter.
  for (const CommandRow& row : kTable)
    if (row.menu == menu && (menu == MenuId::kHidden || Available(row.availability, system))) rows.push_back(&row);
  return rows;
}

// Returns the first row with this ID, or null when there is none. Visible rows come before the
// hidden ones, so Up yields the Go menu's row with Alt+Up, not a hidden one; moving the hidden
// block forward would change the captions and shortcuts found. Availability is ignored, so a row
// may be returned that the current system's menus leave out. ID 0 is refused because separators
// and submenu rows share it.
const CommandRow* FindCommand(unsigned id) {
  for (const CommandRow& row : kTable)
    if (row.id == id && id != 0) return &row;
  return nullptr;
}

std::u16string CaptionWithShortcut(std::u16string_view caption, KeyChord shortcut) {
  std::u16string text(caption);
  // In a Windows menu, text after a tab character is set in a column of its own, which lines the
  // shortcuts up. A chord whose key is 0 adds neither tab nor text, and the caption comes back
  // unchanged.
  if (shortcut.key) text += u'\t' + ShortcutText(shortcut);
  return text;
}

// Gives the chord of the first row FindCommand meets, so a command with several chords reports
// only one: the search box command gives Ctrl+E, not Ctrl+F. An unknown ID gives the same empty
// chord as a command without a shortcut, so the result cannot tell the two apart.
KeyChord ShortcutOf(unsigned id) {
  const CommandRow* row = FindCommand(id);
  return row ? row->shortcut : KeyChord{};
}

}  // namespace qel
