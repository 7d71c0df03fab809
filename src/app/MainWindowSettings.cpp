// The main window's side of the settings: loading them with the window's bounds at
// creation, saving them at closing and session end, and following the shell's
// navigation-pane options through the registry monitor.
#include "app/MainWindow.h"

namespace qel {

void TEHostClientWin::LoadSettings() {}
void TEHostClientWin::SaveSettings() {}
void TEHostClientWin::ApplyToolbarState() {}
void TEHostClientWin::StartRegistryMonitor() {}
void TEHostClientWin::StopRegistryMonitor() {}
LRESULT TEHostClientWin::OnRegChanged(WPARAM, LPARAM) { return 0; }

}  // namespace qel
