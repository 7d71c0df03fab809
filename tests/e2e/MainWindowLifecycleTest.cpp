#include <windows.h>

#include <gtest/gtest.h>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"

namespace qel::test {
namespace {

// The stand-in keyboard-hook library beside the tests' copy of the program counts its starts and stops here.
DWORD HookCount(const wchar_t* name) {
  DWORD count = 0, size = sizeof(count);
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\Test\\OrlimbStandIn", name, RRF_RT_REG_DWORD, nullptr,
                   &count, &size) != ERROR_SUCCESS)
    return 0;
  return count;
}

class MainWindowLifecycle : public ProgramTest {
 protected:
  MainWindowLifecycle() : ProgramTest(StartFolder::kProgramDefault) {}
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

// The program is a 64-bit process on 64-bit Windows: its window starts the keyboard hook
// and stops it when it closes.
TEST_F(MainWindowLifecycle, StartsTheKeyboardHookAndStopsItOnClose) {
  RunningProgram program(L"", StandInProgramPath());
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitUntil([] { return HookCount(L"Starts") == 1; }));
  EXPECT_EQ(HookCount(L"Stops"), 0u);
  // On a thread of the program's other than the window's: the window's may be busy for
  // longer than the system waits for a low-level hook.
  DWORD hookThread = HookCount(L"StartThread"), windowProcess = 0;
  DWORD windowThread = GetWindowThreadProcessId(main, &windowProcess);
  EXPECT_NE(hookThread, 0u);
  EXPECT_NE(hookThread, windowThread);
  HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, hookThread);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(GetProcessIdOfThread(thread), windowProcess);
  CloseHandle(thread);
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitForExit(), 0u);
  EXPECT_EQ(HookCount(L"Starts"), 1u);
  EXPECT_EQ(HookCount(L"Stops"), 1u);
}

}  // namespace
}  // namespace qel::test
