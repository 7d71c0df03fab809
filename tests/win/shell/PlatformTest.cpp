// The keyboard state the program resets.
#include <windows.h>

#include <gtest/gtest.h>

#include "shell/Platform.h"

namespace qel {
namespace {

// Marks Shift, Ctrl and Alt as held in the thread's key table and checks that only the first two
// are let go.
TEST(KeyboardState, ReleaseShiftCtrlClearsOnlyShiftAndCtrl) {
  BYTE state[256] = {};
  state[VK_SHIFT] = 0x80;
  state[VK_CONTROL] = 0x80;
  state[VK_MENU] = 0x80;
  ASSERT_TRUE(SetKeyboardState(state));
  ReleaseShiftCtrl();
  BYTE after[256] = {};
  ASSERT_TRUE(GetKeyboardState(after));
  EXPECT_EQ(after[VK_SHIFT] & 0x80, 0);
  EXPECT_EQ(after[VK_CONTROL] & 0x80, 0);
  EXPECT_EQ(after[VK_MENU] & 0x80, 0x80);
  // Alt is still held here and would leak into later tests.
  after[VK_MENU] = 0;
  SetKeyboardState(after);
}

}  // namespace
}  // namespace qel
