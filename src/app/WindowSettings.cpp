#include <utility>

#include "app/AppContext.h"
#include "app/WindowSettings.h"
#include "app/WindowIds.h"
#include "host/ViewCommands.h"
#include "settings/RegMonitorThread.h"
#include "settings/Settings.h"
#include "settings/WindowGeometry.h"
#include "settings/Win32Registry.h"
#include "shell/Pidls.h"
#include "win/Dpi.h"
#include "win/Scoped.h"
#include "win/Text.h"

namespace qel {
namespace {

ScreenRect ToScreenRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const ScreenRect& r) { return {r.left, r.top, r.right, r.bottom}; }

MONITORINFO MonitorInfoOf(HMONITOR monitor) {
  MONITORINFO info{sizeof(info)};
  if (!monitor || !GetMonitorInfoW(monitor, &info)) {
    // No monitor known: the primary screen stands in for it.
    info.rcMonitor = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    info.rcWork = info.rcMonitor;
  }
  return info;
}

// What closing keeps of the window's place: the bounds it has when it is restored, in
// screen coordinates, and whether it will come back maximised. A minimised window knows
// both only from its placement (it sits off the screen meanwhile), where a window that
// was maximised before it was minimised says so by WPF_RESTORETOMAXIMIZED.
struct RestoredPlace {
  WindowBounds bounds;
  bool maximised = false;
};

RestoredPlace RestoredPlaceOf(HWND hwnd) {
  RestoredPlace place;
  if (!IsIconic(hwnd)) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    place.bounds = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    place.maximised = IsZoomed(hwnd) != FALSE;
    return place;
  }
  WINDOWPLACEMENT placement{sizeof(placement)};
  GetWindowPlacement(hwnd, &placement);
  // Workspace coordinates: they start at the corner of the work area.
  MONITORINFO info = MonitorInfoOf(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
  bool toolWindow = (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
  place.bounds = NormalBoundsOnScreen(ToScreenRect(placement.rcNormalPosition), ToScreenRect(info.rcMonitor),
                                      ToScreenRect(info.rcWork), toolWindow);
  place.maximised = (placement.flags & WPF_RESTORETOMAXIMIZED) != 0;
  return place;
}

}  // namespace

// Stored bounds may lie off every monitor (one taken away, a changed resolution, a
// damaged value) or have no size: the window opens on the work area of the monitor
// nearest to them, with a size that can be used.
WindowBounds BoundsOnAMonitor(const WindowBounds& stored) {
  WindowBounds usable = WithUsableSize(stored);
  RECT edges = ToRect(EdgesOf(usable));
  MONITORINFO info = MonitorInfoOf(MonitorFromRect(&edges, MONITOR_DEFAULTTONEAREST));
  return FitBoundsToWorkArea(usable, ToScreenRect(info.rcWork));
}

// The settings are read before the window is made, so that it is made where they put it:
// moved afterwards, it went through a round of size and position messages.
WindowBounds WindowSettings::Read() {
  Win32Registry registry;
  // The window is not made yet: a first start opens at the design size for the system DPI.
  readSettings_ =
      qel::LoadSettings(registry, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), SystemDpi());
  return BoundsOnAMonitor(readSettings_->bounds);
}

void WindowSettings::Load() {
  if (!readSettings_) Read();
  const LoadedSettings loaded = std::move(*readSettings_);
  readSettings_.reset();
  AppSettings() = loaded.settings;
  stored_ = loaded.settings;
  // From here on the glass object holds the Glass setting.
  site_.Glass().SetGlassEnabled(loaded.settings.glass);
  // Parsed at its first use (ResolveStartFolder).
  startFolderText_ = loaded.setRoot;
  WindowBounds b = BoundsOnAMonitor(loaded.bounds);
  RECT now{};
  GetWindowRect(site_.Window(), &now);
  if (now.left != b.left || now.top != b.top || now.right - now.left != b.width || now.bottom - now.top != b.height)
    SetWindowPos(site_.Window(), nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The bounds just set stay the normal ones; the window is shown maximised.
  startMaximised_ = loaded.maximised;
}

// The start folder is Computer unless the settings name another. A "SetRoot" that does not
// parse leaves no start folder: new tabs then show Computer, and the text is kept. Parsed
// at its first use: a window started on a folder of its own does not wait for it.
void WindowSettings::ResolveStartFolder() {
  if (std::exchange(startFolderResolved_, true)) return;
  App().unparsedStartFolder.clear();
  if (startFolderText_) {
    App().startFolder = PidlFromPath(ToWide(*startFolderText_));
    if (!App().startFolder) App().unparsedStartFolder = *startFolderText_;
  } else {
    App().startFolder = PidlFromPath(ToWide(kComputerParsingName));
  }
  startFolderText_.reset();
}

// The start folder as it is written: one never used goes back as it was read, unparsed.
std::u16string WindowSettings::StartFolderText() {
  if (!startFolderResolved_ && startFolderText_) return *startFolderText_;
  ResolveStartFolder();
  LPCITEMIDLIST startFolder = App().startFolder.get();
  return startFolder ? ToU16(PathOrParsingName(startFolder)) : App().unparsedStartFolder;
}

Settings WindowSettings::CurrentSettings() {
  Settings settings = AppSettings();
  settings.glass = site_.Glass().GlassEnabled();
  return settings;
}

void WindowSettings::Write(const std::optional<StoredPlace>& place) {
  Win32Registry registry;
  Settings settings = CurrentSettings();
  if (qel::SaveChangedSettings(registry, settings, stored_, StartFolderText(), startFolderChanged_, place)) {
    stored_ = settings;
    startFolderChanged_ = false;
  }
}

void WindowSettings::Save() {
  RestoredPlace place = RestoredPlaceOf(site_.Window());
  Write(StoredPlace{place.bounds, place.maximised});
}

void WindowSettings::SaveChanged() { Write(std::nullopt); }

void WindowSettings::ReadStored() {
  Win32Registry registry;
  LoadedSettings loaded = qel::LoadSettings(registry, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  Settings merged = KeepingOwnChanges(CurrentSettings(), stored_, loaded.settings);
  stored_ = loaded.settings;
  AppSettings() = merged;
  site_.Glass().SetGlassEnabled(merged.glass);
  // Another window chose a start folder: it is parsed again at its next use.
  if (!startFolderChanged_ && loaded.setRoot && *loaded.setRoot != StartFolderText()) {
    startFolderText_ = loaded.setRoot;
    startFolderResolved_ = false;
  }
}

void WindowSettings::StartRegistryMonitor() {
  Win32Registry registry;
  RefreshNavPaneSettings(registry, navPane_);
  // On the folder watch's thread, which the first tab needs anyway: one thread less.
  regMonitor_ = TRegMonitorThread::StartOn(site_.FolderWatcher(), site_.Window(), WM_REGCHANGED, HKEY_CURRENT_USER,
                                           ToWide(kExplorerAdvancedKey));
}

WindowSettings::~WindowSettings() { StopRegistryMonitor(); }

void WindowSettings::StopRegistryMonitor() {
  if (regMonitor_) regMonitor_->Terminate();
  regMonitor_.reset();
}

// Any change below the shell's key arrives here; only the navigation-pane options matter.
LRESULT WindowSettings::OnRegChanged() {
  Win32Registry registry;
  if (RefreshNavPaneSettings(registry, navPane_)) OnSettingChange();
  return 0;
}

// The rebuild waits for the message loop: a system settings change may come while a
// shell context menu, a drag or a rename of the view is on the stack, and the browser
// must not go from under it.
void WindowSettings::OnSettingChange() {
  rebuildPending_ = true;
  PostMessageW(site_.Window(), WM_REBUILDTABS, 0, 0);
}

void WindowSettings::RebuildPendingTabs() {
  if (!rebuildPending_) return;
  // A name being edited keeps its view until the edit ends.
  for (TExplorerHost* host : tabs_.HostsInTabOrder())
    if (IsEditingName(*host)) return;
  rebuildPending_ = false;
  ScopedFlag quiet(App().quietNavigation);
  // Every tab's browser is rebuilt at its folder: the active tab's first, then the others
  // from left to right.
  TExplorerHost* active = tabs_.ActiveHost();
  if (active) active->RebuildKeepingSelection();
  for (TExplorerHost* host : tabs_.HostsInTabOrder())
    if (host != active) host->RebuildKeepingSelection();
}

}  // namespace qel
