#pragma once
// Hover switching while an outside drag is over the navigation panel: resting on a tab
// selects it, resting on a crumb goes to its folder, each once the pointer has rested for
// longer than the DragHover delay. Ticks come every 50 ms from the window's timer.
//
// After a crumb navigated, the crumbs are rebuilt under the resting pointer: the crumb
// lock then holds everything until the pointer is over something other than a bar button.
namespace qel {

enum class HoverPlace {
  kOther,   // any other window
  kTab,     // a tab window; `index` the tab under the pointer, -1 when none contains it
  kButton,  // a navigation-bar button; `index` the crumb under the pointer, -1 when none
};

struct HoverSample {
  bool buttonHeld = true;  // the left or the right mouse button is down
  HoverPlace place = HoverPlace::kOther;
  int index = -1;
  int selectedTab = -1;
};

enum class HoverAction { kNone, kSelectTab, kNavigateCrumb };
struct HoverResult {
  HoverAction action = HoverAction::kNone;
  int index = -1;
};

class HoverSwitch {
 public:
  static constexpr int kTickMs = 50;

  HoverResult Tick(const HoverSample& sample, int dragHoverMs);
  void Reset();
  // Set by the owner when a crumb navigated.
  void LockCrumbs() { crumbLock_ = true; }
  bool CrumbLock() const { return crumbLock_; }
  int HoverTab() const { return hoverTab_; }
  int HoverCrumb() const { return hoverCrumb_; }
  int HoverTime() const { return hoverTime_; }

 private:
  int hoverTab_ = -1;
  int hoverCrumb_ = -1;
  int hoverTime_ = 0;
  bool crumbLock_ = false;
};

}  // namespace qel
