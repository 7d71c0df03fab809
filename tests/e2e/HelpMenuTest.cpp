// About runs the suite's About program from the program's folder with "/about"; Help
// Topics asks HTML Help for a page of the help file there. A copy of the program beside
// the stand-in About program shows the exact command line; without a help file beside it,
// help fails quietly.
#include <gtest/gtest.h>

#include <string>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "app/Commands.h"
#include "shell/Helpers.h"

namespace qel::test {
namespace {

std::wstring ReadWide(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  wchar_t buffer[1024] = {};
  DWORD read = 0;
  ReadFile(file, buffer, sizeof(buffer) - sizeof(wchar_t), &read, nullptr);
  CloseHandle(file);
  return std::wstring(buffer, read / sizeof(wchar_t));
}

TEST(HelpMenu, AboutRunsTheSuitesAboutProgramWithItsSwitch) {
  QEL_REQUIRE_PRIVATE_PREFIX();
  ClearProgramRegistry();
  std::wstring out = TempFolder() + L"qel-morvane-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  DeleteFileW(out.c_str());
  // The program passes its environment on to the About program.
  SetEnvironmentVariableW(L"QEL_MORVANE_OUT", out.c_str());
  RunningProgram program(L"", StandInProgramPath());
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_COMMAND, kCmdAbout, 0);
  ASSERT_TRUE(WaitUntil([&] { return !ReadWide(out).empty(); }));
  std::wstring standIn = StandInProgramPath();
  EXPECT_EQ(ReadWide(out), L"\"" + standIn.substr(0, standIn.rfind(L'\\') + 1) + L"Morvane.exe\" /about");
  DeleteFileW(out.c_str());
  SetEnvironmentVariableW(L"QEL_MORVANE_OUT", nullptr);
}

TEST(HelpMenu, HelpTopicsWithoutTheHelpFileLeavesTheWindowWorking) {
  QEL_REQUIRE_PRIVATE_PREFIX();
  ClearProgramRegistry();
  RunningProgram program(L"", StandInProgramPath());
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  SendMessageW(main, WM_COMMAND, kCmdHelpTopics, 0);
  EXPECT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, nullptr), 0);
  EXPECT_TRUE(program.Running());
}

}  // namespace
}  // namespace qel::test
