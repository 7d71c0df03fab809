#pragma once
// Dragging in one main window: tabs reordered along the strip; with Ctrl a tab leaves the
// window as its tab drag text, which another window opens with its filter; and while an
// outside drag rests on a tab or a crumb, that tab is selected or that crumb's folder
// shown. GUI thread only.
#include <windows.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <memory>
#include <vector>

#include "app/WindowTabs.h"
#include "chrome/ComboHost.h"
#include "chrome/HoverSwitch.h"
#include "chrome/TabDrag.h"

namespace qel {

class WindowTabDrag {
 public:
  class Site {
   public:
    virtual HWND Window() const = 0;
    // The crumbs an outside drag may rest on, and going to one.
    virtual TQelComboHost& Crumbs() = 0;
    virtual void CrumbClick(TQelComboButton& crumb) = 0;

   protected:
    ~Site() = default;
  };

  WindowTabDrag(Site& site, WindowTabs& tabs) : site_(site), tabs_(tabs) {}
  WindowTabDrag(const WindowTabDrag&) = delete;
  WindowTabDrag& operator=(const WindowTabDrag&) = delete;

  // The strip's mouse input goes to the drag, whose "no" cursor window lives in `panel`.
  void SetUp(HWND panel);
  // The hover, drag and kept-views timers; false for any other timer.
  bool OnTimer(WPARAM id);
  // From the panel's drop target: hover switching runs while an outside drag is over it.
  void StartHoverSwitching();
  void StopHoverSwitching();

 private:
  void DragTabOut(TQelAeroTab& tab);
  void DragEnded();
  void HoverTick();
  void HoverSelectTab(int index);
  void HoverNavigateCrumb(int index);
  void KeepDragSourceView(TExplorerHost& host);
  void KeptViewsTick();

  Site& site_;
  WindowTabs& tabs_;
  std::unique_ptr<TabDrag> drag_;
  HoverSwitch hover_;
  // Views a crumb navigated away from during a drag, which the drag may have started
  // from; kept until the mouse buttons have been up for a while (KeepDragSourceView).
  std::vector<Microsoft::WRL::ComPtr<IShellView>> keptViews_;
  int keptViewsIdleTicks_ = 0;
};

}  // namespace qel
