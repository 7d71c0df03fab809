#pragma once
// Menu command identifiers of the tabset and session commands of the "&Tabs" menu; their
// hidden shortcut twins use the same ids.
namespace qel {

enum TabsetCommand : unsigned {
  kCmdOpenTabset = 1200,     // "&Open Tabset..." (F11)
  kCmdSaveTabset,            // "&Save Tabset..." (F12)
  kCmdSaveActiveTab,         // "Sa&ve Active Tab..." (Ctrl+F12)
  kCmdExitAndSaveSession,    // "&Exit and Save Session"
};

}  // namespace qel
