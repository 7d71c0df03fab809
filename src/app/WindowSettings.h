#pragma once
// The settings as one main window keeps them: read before the window is made (so that it
// is made where they put it), applied at creation, read again before the options dialog
// opens, and written as the window changes them (what the options dialog changed at its
// OK; the place and whatever else the window changed at closing and at the end of the
// Windows session), never one the window did not change; the start folder, parsed at its first use; and the shell's
// navigation-pane options, followed through the registry monitor, whose changes rebuild
// every tab's browser from the message loop. GUI thread only.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "app/WindowTabs.h"
#include "chrome/Glass.h"
#include "host/FolderWatchService.h"
#include "settings/NavPaneSettings.h"
#include "settings/Settings.h"

namespace qel {

class TRegMonitorThread;

// Bounds as stored (by the settings or a session) moved onto the work area of the nearest
// monitor, with a size that can be used.
WindowBounds BoundsOnAMonitor(const WindowBounds& stored);

class WindowSettings {
 public:
  class Site {
   public:
    virtual HWND Window() const = 0;
    // The Glass setting lives in the window's glass object while the window runs.
    virtual TryAeroObject& Glass() = 0;
    // The registry monitor's waits ride on the window's folder watch thread.
    virtual FolderWatchService& FolderWatcher() = 0;

   protected:
    ~Site() = default;
  };

  WindowSettings(Site& site, WindowTabs& tabs) : site_(site), tabs_(tabs) {}
  ~WindowSettings();
  WindowSettings(const WindowSettings&) = delete;
  WindowSettings& operator=(const WindowSettings&) = delete;

  // Reads the settings; the window's bounds on a monitor.
  WindowBounds Read();
  // Applies what Read read (reading it now if it has not) to the program and the window.
  void Load();
  // At closing and at the end of the Windows session: the window's place, and what it
  // changed since it last read or wrote the settings.
  void Save();
  // Before the options dialog: what other windows stored meanwhile, but for what this
  // one changed itself.
  void ReadStored();
  // After the options dialog's OK: what it changed, at once.
  void SaveChanged();
  // The options dialog chose a start folder: it is written with the next save.
  void StartFolderChosen() { startFolderChanged_ = true; }
  // "Max" was read, or a session coming back was maximised: the first show maximises.
  bool StartMaximised() const { return startMaximised_; }
  void SetStartMaximised(bool maximised) { startMaximised_ = maximised; }
  // Parses the stored start folder once, at its first use.
  void ResolveStartFolder();

  // The shell's pane settings the browsers open with, and their monitor.
  void StartRegistryMonitor();
  void StopRegistryMonitor();
  LRESULT OnRegChanged();
  // A system setting changed: every tab's browser is to be rebuilt at its folder, from
  // the message loop (RebuildPendingTabs).
  void OnSettingChange();
  bool RebuildPending() const { return rebuildPending_; }
  void RebuildPendingTabs();

 private:
  std::u16string StartFolderText();
  // The settings with the Glass setting as the glass object holds it.
  Settings CurrentSettings();
  void Write(const std::optional<StoredPlace>& place);

  Site& site_;
  WindowTabs& tabs_;
  bool startMaximised_ = false;
  // Read before the window is made; applied at creation.
  std::optional<LoadedSettings> readSettings_;
  // The "SetRoot" text as read; ResolveStartFolder parses it at its first use.
  std::optional<std::u16string> startFolderText_;
  bool startFolderResolved_ = false;
  bool startFolderChanged_ = false;
  // The settings as the window last read or wrote them: what differs from them is what
  // the window changed itself.
  Settings stored_;
  // Copies of the shell's navigation-pane options.
  NavPaneSettings navPane_;
  std::shared_ptr<TRegMonitorThread> regMonitor_;
  // A settings change waits for the message loop to rebuild every tab.
  bool rebuildPending_ = false;
};

}  // namespace qel
