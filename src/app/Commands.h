#pragma once
// Menu command identifiers of the main window. The window dispatches WM_COMMAND through
// a table of these, not a switch.
namespace qel {

enum Command : unsigned {
  kCmdExit = 1000,       // "E&xit"
  kCmdHelpTopics,        // "Help &Topics" (F1)
  kCmdAbout,             // "&About"
};

}  // namespace qel
