#include "chrome/HoverSwitch.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

HoverSample OnTab(int index, int selected = 0) { return {true, HoverPlace::kTab, index, selected}; }
HoverSample OnCrumb(int index) { return {true, HoverPlace::kButton, index, 0}; }

// The tick (1-based) at which resting on one place first acts, or 0 within `limit` ticks.
int TicksUntilAction(HoverSwitch& hover, const HoverSample& sample, int dragHover, int limit = 100) {
  for (int tick = 1; tick <= limit; ++tick)
    if (hover.Tick(sample, dragHover).action != HoverAction::kNone) return tick;
  return 0;
}

TEST(HoverSwitch, RestingOnATabSelectsItOnTheFirstTickPastTheDelay) {
  struct Case {
    int dragHover, tick;
  };
  // 800: the eighteenth tick (850 ms counted), about 0.9 s after coming to rest.
  for (Case c : {Case{800, 18}, Case{200, 6}, Case{1600, 34}}) {
    HoverSwitch hover;
    EXPECT_EQ(TicksUntilAction(hover, OnTab(2), c.dragHover), c.tick) << c.dragHover;
  }
  HoverSwitch hover;
  for (int tick = 0; tick < 10; ++tick) EXPECT_EQ(hover.Tick(OnTab(3), 800).action, HoverAction::kNone);  // 0.5 s
  HoverResult result;
  for (int tick = 0; tick < 10 && result.action == HoverAction::kNone; ++tick) result = hover.Tick(OnTab(3), 800);
  EXPECT_EQ(result.action, HoverAction::kSelectTab);
  EXPECT_EQ(result.index, 3);
  EXPECT_EQ(hover.HoverTab(), -1);
  EXPECT_EQ(hover.HoverTime(), 0);
}

TEST(HoverSwitch, TheSelectedTabMovingAwayReleasedButtonsAndOtherWindowsStartAgain) {
  HoverSwitch hover;
  EXPECT_EQ(TicksUntilAction(hover, OnTab(1, 1), 200), 0);

  // Moving to another tab restarts the count.
  hover.Reset();
  for (int i = 0; i < 5; ++i) hover.Tick(OnTab(2), 200);
  EXPECT_EQ(TicksUntilAction(hover, OnTab(3), 200), 6);

  for (HoverSample interruption : {HoverSample{false, HoverPlace::kTab, 2, 0}, HoverSample{true, HoverPlace::kOther, -1, 0},
                                   HoverSample{true, HoverPlace::kTab, -1, 0}, OnCrumb(1)}) {
    HoverSwitch h;
    for (int i = 0; i < 5; ++i) h.Tick(OnTab(2), 200);
    h.Tick(interruption, 200);
    EXPECT_EQ(TicksUntilAction(h, OnTab(2), 200), 6);
  }
}

TEST(HoverSwitch, ACrumbNavigatesOnceAndTheLockHoldsUntilThePointerLeavesTheButtons) {
  HoverSwitch hover;
  EXPECT_EQ(TicksUntilAction(hover, OnCrumb(1), 800), 18);
  hover.LockCrumbs();
  // The crumbs are rebuilt under the resting pointer: nothing happens while it stays.
  EXPECT_EQ(TicksUntilAction(hover, OnCrumb(1), 800, 60), 0);
  EXPECT_EQ(TicksUntilAction(hover, OnCrumb(-1), 800, 60), 0);
  EXPECT_TRUE(hover.CrumbLock());
  // Leaving the buttons (here onto a tab) clears the lock in that tick and does nothing else.
  EXPECT_EQ(hover.Tick(OnTab(2), 800).action, HoverAction::kNone);
  EXPECT_FALSE(hover.CrumbLock());
  EXPECT_EQ(hover.HoverTab(), -1);
  HoverResult result;
  for (int i = 0; i < 18; ++i) result = hover.Tick(OnCrumb(2), 800);
  EXPECT_EQ(result.action, HoverAction::kNavigateCrumb);
  EXPECT_EQ(result.index, 2);
}

}  // namespace
}  // namespace qel
