// The main window's side of the settings: loading them with the window's bounds at
// creation, saving them at closing and session end, and following the shell's
// navigation-pane options through the registry monitor.
#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "settings/RegMonitorThread.h"
#include "settings/Settings.h"
#include "settings/Win32Registry.h"
#include "shell/Helpers.h"
#include "win/Text.h"

namespace qel {
namespace {

// The bounds to keep: those on the screen, or the normal ones while minimised (a
// minimised window sits far off the screen).
WindowBounds CurrentBounds(HWND hwnd) {
  RECT rect{};
  if (IsIconic(hwnd)) {
    WINDOWPLACEMENT placement{sizeof(placement)};
    GetWindowPlacement(hwnd, &placement);
    rect = placement.rcNormalPosition;
  } else {
    GetWindowRect(hwnd, &rect);
  }
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

// Runs while the window is built and still hidden: the start folder is Computer by now.
void TEHostClientWin::LoadSettings() {
  Win32Registry registry;
  LoadedSettings loaded = qel::LoadSettings(registry, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  AppSettings() = loaded.settings;
  // From here on the glass object holds the Glass setting.
  aero_.SetGlassEnabled(loaded.settings.glass);
  // A "SetRoot" that does not parse leaves no start folder: new tabs then show Computer.
  if (loaded.setRoot) App().startFolder = PidlFromPath(ToWide(*loaded.setRoot));
  const WindowBounds& b = loaded.bounds;
  SetWindowPos(hwnd(), nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The bounds just set stay the normal ones; the window is shown maximised.
  startMaximised_ = loaded.maximised;
}

void TEHostClientWin::SaveSettings() {
  Win32Registry registry;
  std::u16string setRoot = ToU16(PathOrParsingName(App().startFolder.get()));
  Settings settings = AppSettings();
  settings.glass = aero_.GlassEnabled();
  qel::SaveSettings(registry, settings, CurrentBounds(hwnd()), IsZoomed(hwnd()) != FALSE, setRoot);
}


void TEHostClientWin::StartRegistryMonitor() {
  Win32Registry registry;
  RefreshNavPaneSettings(registry, navPane_);
  regMonitor_ = TRegMonitorThread::Start(hwnd(), WM_REGCHANGED, HKEY_CURRENT_USER, ToWide(kExplorerAdvancedKey));
}

void TEHostClientWin::StopRegistryMonitor() {
  if (regMonitor_) regMonitor_->Terminate();
  regMonitor_.reset();
}

// Any change below the shell's key arrives here; only the navigation-pane options matter.
LRESULT TEHostClientWin::OnRegChanged(WPARAM, LPARAM) {
  Win32Registry registry;
  if (RefreshNavPaneSettings(registry, navPane_)) OnSettingChange();
  return 0;
}

void TEHostClientWin::OnSettingChange() {
  AppContext& app = App();
  app.quietNavigation = true;
  // Every tab's browser is rebuilt at its folder: the active tab's first, then the others
  // from left to right.
  try {
    TExplorerHost* active = ActiveHost();
    if (active) active->RebuildKeepingSelection();
    for (TExplorerHost* host : HostsInTabOrder())
      if (host != active) host->RebuildKeepingSelection();
  } catch (...) {
    app.quietNavigation = false;
    throw;
  }
  app.quietNavigation = false;
}

}  // namespace qel
