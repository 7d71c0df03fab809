#include <gtest/gtest.h>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"

namespace qel::test {
namespace {

class MainWindowLifecycle : public testing::Test {
 protected:
  void SetUp() override {
    QEL_REQUIRE_PRIVATE_PREFIX();
    ClearProgramRegistry();
  }
};

TEST_F(MainWindowLifecycle, ShowsOneMainWindowAndEndsWithCodeZeroOnClose) {
  RunningProgram program;
  ASSERT_TRUE(program.started());
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(TopLevelWindowsOf(program.id(), L"TEHostClientWin").size(), 1u);
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(MainWindowLifecycle, SecondCloseRequestDuringClosingDoesNothingMore) {
  RunningProgram program;
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_CLOSE, 0, 0);
  PostMessageW(main, WM_CLOSE, 0, 0);
  PostMessageW(main, WM_COMMAND, 1000 /* Exit */, 0);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

}  // namespace
}  // namespace qel::test
