#pragma once
// TEHostClientWin: the program's one top-level window per process. It owns the navigation
// panel, the menus, the timers and the drop target of the panel, builds itself in a fixed
// order, and closes exactly once by ending the process. GUI thread only.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/DropTarget.h"
#include "app/Messages.h"
#include "settings/NavPaneSettings.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace qel {

class TRegMonitorThread;

// The navigation panel at the top of the window.
class NavigationPanel final : public Window {
 public:
  static constexpr int kHeight = 63;
  bool Create(HWND parent, int width);
};

class TEHostClientWin final : public Window, private DropSink {
 public:
  TEHostClientWin();
  ~TEHostClientWin() override;

  // Builds the window (hidden) in the order the program needs; `args` excludes argument 0.
  bool Create(const std::vector<std::wstring>& args);
  // Shows the window and runs the message loop until the process ends.
  int Run(int showCommand);

  bool closing() const { return closing_; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void FormCreate();
  void FormShow();
  void FormPaint();
  void FormResize();
  [[noreturn]] void FormClose();

  LRESULT OnSysCommand(WPARAM wp, LPARAM lp);
  LRESULT OnNcActivate(WPARAM wp, LPARAM lp);
  LRESULT OnPowerBroadcast(WPARAM wp, LPARAM lp);
  LRESULT OnQueryEndSession();
  LRESULT OnEndSession(WPARAM wp);
  void OnCommand(unsigned id);

  // Settings and the registry monitor (MainWindowSettings.cpp).
  void LoadSettings();
  void SaveSettings();
  void ApplyToolbarState();
  void StartRegistryMonitor();
  void StopRegistryMonitor();
  LRESULT OnRegChanged(WPARAM wp, LPARAM lp);
  // The WM_SETTINGCHANGE handling: every tab's browser rebuilt at its folder.
  void OnSettingChange();

  void BuildMenus();
  void BuildAccelerators();

  void Close1Click();
  void About1Click();
  void HelpTopics1Click();

  // DropSink
  void OnDragEnter() override;
  void OnDragLeave() override;
  void OnDrop(const DroppedItem& item) override;

  std::vector<std::wstring> args_;
  NavigationPanel panel1_;
  PanelDropTarget dropTarget_{*this};
  bool dropTargetRegistered_ = false;
  unique_hmenu tabsPopup_;
  unique_hmenu helpPopup_;
  HACCEL accelerators_ = nullptr;
  std::map<unsigned, std::function<void()>> commands_;

  bool painted_ = false;
  bool closing_ = false;
  bool titleUpdates_ = false;
  bool breadcrumbUpdates_ = false;
  bool wow64_ = false;

  // "Max" was read: the window is first shown maximised.
  bool startMaximised_ = false;
  // Copies of the shell's navigation-pane options, read at creation.
  NavPaneSettings navPane_;
  std::shared_ptr<TRegMonitorThread> regMonitor_;
};

}  // namespace qel
