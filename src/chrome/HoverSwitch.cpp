/*
 * Turns timer samples into hover actions: the index under the pointer is remembered, time accrues
 * while it stays the same, and passing the delay returns the action and starts over. The crumb
 * lock is tested before everything else, even the mouse button, and a reset leaves it set.
 */
#include "chrome/HoverSwitch.h"

namespace qel {

void HoverSwitch::Reset() {
  hoverTab_ = -1;
  hoverCrumb_ = -1;
  hoverTime_ = 0;
}

HoverResult HoverSwitch::Tick(const HoverSample& sample, int dragHoverMs) {
  if (crumbLock_) {
    if (sample.place != HoverPlace::kButton) crumbLock_ = false;
    return {};
  }
  if (!sample.buttonHeld) {
    Reset();
    return {};
  }
  switch (sample.place) {
    case HoverPlace::kTab: {
      hoverCrumb_ = -1;
      if (sample.index < 0) {
        Reset();
        return {};
      }
      if (sample.index == hoverTab_) {
        hoverTime_ += kTickMs;
      } else {
        hoverTab_ = sample.index;
        hoverTime_ = 0;
        // Resting on the selected tab never counts.
        if (sample.index == sample.selectedTab) hoverTab_ = -1;
      }
      // The first sample on a tab only sets the count to 0, so a delay of 100 is passed on the
      // fourth: 0, 50, 100, 150.
      if (hoverTime_ > dragHoverMs) {
        HoverResult result{HoverAction::kSelectTab, hoverTab_};
        Reset();
        return result;
      }
      return {};
    }
    case HoverPlace::kButton: {
      hoverTab_ = -1;
      if (sample.index < 0) {
        Reset();
        return {};
      }
      if (sample.index == hoverCrumb_) {
        hoverTime_ += kTickMs;
      } else {
        hoverCrumb_ = sample.index;
        hoverTime_ = 0;
      }
      if (hoverTime_ > dragHoverMs) {
        HoverResult result{HoverAction::kNavigateCrumb, hoverCrumb_};
        Reset();
        return result;
      }
      return {};
    }
    case HoverPlace::kOther:
      Reset();
      return {};
  }
  return {};
}

}  // namespace qel
