#pragma once
// Every command of the main window's menus in one table: which menu shows it, its id, the
// form's component name, caption, shortcut and handler. The menus, the hidden shortcut
// menu, the shortcut text beside each caption and the keyboard map are all built from
// it, so a command's caption or key is written once. Rows come in menu order.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/KeyboardMap.h"

namespace qel {

enum class MenuId : uint8_t {
  kTabs,    // the "&Tabs" button's menu
  kTab,     // a tab's context menu
  kEdit,    // the "&Edit" button's menu
  kView,    // the "&View" button's menu
  kGo,      // the View menu's "&Go" submenu
  kHelp,    // the "&Help" button's menu
  kHistory, // the History button's menu: its fixed items; the visits follow them
  kFavorites, // the "F&avorites" button's menu: its fixed items; the favourites follow them
  kRecentlyClosed, // the Tabs menu's "Recentl&y Closed": no fixed items, the closed tabs and windows
  kHidden,  // the hidden shortcut menu: never shown, its shortcuts are matched first
};

// Which systems have a row: the Content view exists from Windows 7; the preview pane is
// the browser's own from Windows 7 and the details pane can be asked for from Windows 8.
enum class Availability : uint8_t { kAlways, kWin7OrLater, kBeforeWin7, kWin8OrLater, kWithPaneItems };

// What a command runs. Rows with the same handler run the same code; every handler has
// its case in the main window's dispatch, which the compiler checks.
enum class CommandHandler : uint8_t {
  kNone,  // separators and submenus
  kNewTab,
  kDuplicateTab,
  kDuplicateMenuTab,
  kCloseTab,
  kCloseMenuTab,
  kUndoCloseTab,
  kCloseOtherTabs,
  kCloseOtherTabsThanMenuTab,
  kCloseAllTabs,
  kCloseTabsRight,
  kCloseTabsLeft,
  kCloseTabsRightOfMenuTab,
  kCloseTabsLeftOfMenuTab,
  kLockMenuTab,
  kLockMenuTabAddress,
  kRenameMenuTab,
  kSearchTabs,
  kPreviousTab,
  kNextTab,
  kExit,
  kHelpTopics,
  kAbout,
  kUndo,
  kRedo,
  kCut,
  kCopy,
  kPaste,
  kPasteShortcut,
  kDelete,
  kRename,
  kProperties,
  kFolderProperties,
  kSelectAll,
  kInvertSelection,
  kNewFolder,
  kViewMode,
  kRefresh,
  kBack,
  kForward,
  kUp,
  kPreviewPane,
  kDetailsPane,
  kMenuTabPreviewPane,
  kMenuTabDetailsPane,
  kToggleSearch,
  kFocusSearch,
  kCustomFilter,
  kFilterShowSelection,
  kFilterHideSelection,
  kClearFilter,
  kClearMenuTabFilter,
  kAddressBar,
  kFocusAddressBar,
  kClearHistory,
  kShowFullPaths,
  kOpenTabset,
  kSaveTabset,
  kSaveActiveTab,
  kExitAndSaveSession,
  kOptions,
  kFolderOptions,
  kAddThisFolder,
  kAddThisFolderGroup,
  kEditFavorites,
};

enum class RowKind : uint8_t { kCommand, kSeparator, kRadio, kSubmenu };

struct CommandRow {
  MenuId menu;
  RowKind kind;
  unsigned id;  // 0 for separators and submenus
  std::u16string_view component;
  std::u16string_view caption;
  KeyChord shortcut;  // key 0: none
  CommandHandler handler = CommandHandler::kNone;
  Availability availability = Availability::kAlways;
  // For kSubmenu: the menu it opens.
  MenuId submenu = MenuId::kHidden;
};

struct CommandSystem {
  bool win7OrLater = false;
  bool win8OrLater = false;
};

std::span<const CommandRow> CommandTable();
// The rows of one menu, in order, as `system` has them.
std::vector<const CommandRow*> MenuRows(MenuId menu, CommandSystem system);
// The first row of a command id (the visible item before its hidden twin); none when
// no row has it.
const CommandRow* FindCommand(unsigned id);
// "New &Tab\tCtrl+T": the caption with its shortcut's text after a tab character.
std::u16string CaptionWithShortcut(std::u16string_view caption, KeyChord shortcut);
// The shortcut text of a command's first row; empty without one.
KeyChord ShortcutOf(unsigned id);

}  // namespace qel
