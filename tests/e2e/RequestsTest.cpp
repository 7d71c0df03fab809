// A folder named on the command line, or handed over by a second process, opens in the
// window; a folder a tab already shows brings that tab forward instead.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"

namespace qel::test {
namespace {

std::wstring Title(const std::wstring& folderName) { return folderName + L" - Qel Explorer"; }

class Requests : public testing::Test {
 protected:
  void SetUp() override {
    QEL_REQUIRE_PRIVATE_PREFIX();
    ClearProgramRegistry();
    root_.Make(L"Alpha");
    root_.Make(L"Bravo");
    HANDLE file = CreateFileW((root_.path() + L"\\Alpha\\notes.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              0, nullptr);
    CloseHandle(file);
    SetProgramString(L"SetRoot", root_.path());
  }
  void TearDown() override { ClearProgramRegistry(); }

  // A second process hands `argument` over; the user answers "&Yes, use the existing window".
  void HandOver(const std::wstring& argument) {
    // A backslash before the closing quote would escape it: it is doubled there.
    std::wstring quoted = L"\"" + argument + (argument.back() == L'\\' ? L"\\" : L"") + L"\"";
    RunningProgram second(quoted);
    HWND dialog = second.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    SendMessageW(dialog, TDM_CLICK_BUTTON, 100, 0);
    EXPECT_EQ(second.WaitForExit(), 0u);
  }

  ScratchFolder root_{L"Root"};
};

TEST_F(Requests, CommandLineLocationOpensInsteadOfTheStartFolder) {
  RunningProgram program(L"\"" + root_.path() + L"\\Bravo\"");
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Bravo"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Bravo")));
}

TEST_F(Requests, CommandLineFileOpensItsFolder) {
  RunningProgram program(L"\"" + root_.path() + L"\\Alpha\\notes.txt\"");
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha"}));
}

TEST_F(Requests, UncCommandLineFallsBackToTheStartFolder) {
  RunningProgram program(L"\\\\server\\share\\folder");
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root"}));
}

TEST_F(Requests, HandedOverFolderOpensATabOrSelectsTheTabThatShowsIt) {
  RunningProgram running;
  HWND main = running.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Root"}));

  HandOver(root_.path() + L"\\Alpha");
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));

  // Shown already, written in other letter case and with a trailing backslash.
  std::wstring upper = root_.path();
  for (auto& c : upper) c = static_cast<wchar_t>(towupper(c));
  HandOver(upper + L"\\");
  EXPECT_TRUE(WaitForTitle(main, Title(L"Root")));
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Root", L"Alpha"}));

  // A file: the tab of its folder comes forward.
  HandOver(root_.path() + L"\\Alpha\\notes.txt");
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  EXPECT_EQ(TabTexts(main).size(), 2u);
}

}  // namespace
}  // namespace qel::test
