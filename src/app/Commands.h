#pragma once
// Menu command identifiers of the main window. The window dispatches WM_COMMAND through
// a table of these, not a switch.
namespace qel {

enum Command : unsigned {
  kCmdExit = 1000,       // "E&xit"
  kCmdHelpTopics,        // "Help &Topics" (F1)
  kCmdAbout,             // "&About"
  kCmdNewTab,            // "New &Tab" (Ctrl+T)
  kCmdDuplicateTab,      // "&Duplicate Tab"
  kCmdCloseTab,          // "&Close Tab" (Ctrl+W)
  kCmdUndoCloseTab,      // "&Undo Close Tab"
  kCmdCloseOtherTabs,    // "Close Ot&her Tabs"
  kCmdCloseAllTabs,      // "Close &All Tabs"
  kCmdPreviousTab,       // "Pre&vious Tab" (Ctrl+Shift+Tab)
  kCmdNextTab,           // "&Next Tab" (Ctrl+Tab)
  kCmdOpenInNewTab,      // the selected folder in a new tab (Ctrl+Enter in the view)
  // The tab menu's items act on the tab whose menu was opened.
  kCmdCloseTab2,
  kCmdNewTab2,
  kCmdDuplicateTab2,
  kCmdCloseOtherTabs2,
  kCmdCloseTabsRight,    // "Close Tabs to the &Right"
  kCmdCloseTabsLeft,     // "Close Tabs to the &Left"
  kCmdCloseTabsRight2,
  kCmdCloseTabsLeft2,
  kCmdLockTab2,          // "Loc&k Tab"
  kCmdLockAddress2,      // "Lock &Address"
  kCmdRenameTab2,        // "Rena&me Tab..."
  kCmdSearchTabs,        // "Search Ta&bs..." (Ctrl+Shift+A)
};

// The shell view commands of the Edit and View menus; their hidden shortcut twins use
// the same ids.
enum ViewCommand : unsigned {
  kCmdUndo = 1100,       // "&Undo" (Ctrl+Z)
  kCmdRedo,              // "&Redo" (Ctrl+Y)
  kCmdCut,               // "Cu&t" (Ctrl+X)
  kCmdCopy,              // "&Copy" (Ctrl+C)
  kCmdPaste,             // "&Paste" (Ctrl+V)
  kCmdPasteShortcut,     // "Paste &Shortcut"
  kCmdDelete,            // "&Delete" (Del)
  kCmdRename,            // "Rena&me" (F2)
  kCmdProperties,        // "P&roperties" (Alt+Enter)
  kCmdFolderProperties,  // "&Folder Properties" (Shift+Alt+Enter)
  kCmdSelectAll,         // "Select &All" (Ctrl+A)
  kCmdInvertSelection,   // "&Invert Selection" (Ctrl+I)
  kCmdViewAuto,          // "&Auto" (Ctrl+0) ... "C&ontent" (Ctrl+5), in this order
  kCmdViewIcons,
  kCmdViewList,
  kCmdViewDetails,
  kCmdViewTiles,
  kCmdViewContent,
  kCmdRefresh,           // "&Refresh" (F5)
  kCmdBack,              // "&Back" (Alt+Left, Backspace)
  kCmdForward,           // "&Forward" (Alt+Right)
  kCmdUp,                // "&Up" (Alt+Up, Ctrl+Backspace)
  kCmdPreviewPane,       // "&Preview Pane" (Alt+P)
  kCmdDetailsPane,       // "D&etails Pane" (Shift+Alt+P)
  // The tab menu's pane items act on the tab whose menu was opened.
  kCmdPreviewPane3,
  kCmdDetailsPane3,
  kCmdNewFolder,  // "New &Folder" (Ctrl+Shift+N)
};

// The view filter commands; "&Clear Filter" of the tab menu acts on that menu's tab.
enum FilterCommand : unsigned {
  kCmdCustomFilter = 1200,  // "Custom &Filter..." (Ins)
  kCmdFilterShowSelection,  // "Filter &Show Selection" (Shift+Ins)
  kCmdFilterHideSelection,  // "Filter &Hide Selection" (Alt+Ins)
  kCmdClearFilter,          // "&Clear Filter" (Ctrl+Ins)
  kCmdClearFilter3,
};

// The tabset and session commands of the "&Tabs" menu; their hidden shortcut twins use
// the same ids.
enum TabsetCommand : unsigned {
  kCmdOpenTabset = 1300,   // "&Open Tabset..." (F11)
  kCmdSaveTabset,          // "&Save Tabset..." (F12)
  kCmdSaveActiveTab,       // "Sa&ve Active Tab..." (Ctrl+F12)
  kCmdExitAndSaveSession,  // "&Exit and Save Session"
};

// The navigation aids: the address box and the history menu's fixed items.
enum NavigationCommand : unsigned {
  kCmdAddressBar = 1400,  // "&Address Bar" (F4)
  kCmdClearHistory,       // "Clear History"
  kCmdShowFullPaths,      // "Show Paths"
  kCmdFocusAddressBar,    // Alt+D and Ctrl+L: the address box, opened or not
};

// The search box: "&Search Bar" (F3) and its hidden twin "toggle search".
enum SearchCommand : unsigned {
  kCmdToggleSearch = 1700,
  kCmdFocusSearch,  // Ctrl+E and Ctrl+F: the search box, opened or not
};

// The favourites menu's fixed items; the favourites follow them with ids of their own.
enum FavouriteCommand : unsigned {
  kCmdAddThisFolder = 1500,  // "&Add This Folder..."
  kCmdAddThisFolderGroup,    // "Add This Folder &Group..."
  kCmdEditFavorites,         // "&Edit Favorites"
};

// The options commands of the "&Tabs" menu.
enum OptionsCommand : unsigned {
  kCmdFolderOptions = 1800,  // "&Folder Options"
  kCmdOptions,               // "Optio&ns"
};

}  // namespace qel
