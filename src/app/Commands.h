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
};

}  // namespace qel
