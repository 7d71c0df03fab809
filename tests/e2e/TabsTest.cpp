// Folders in tabs, driven as a user would: keys, clicks on tabs and in the folder view,
// and menu commands; checked by what the window shows (tab texts, window title).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "app/Commands.h"
#include "shell/Pidls.h"

namespace qel::test {
namespace {

constexpr const wchar_t* kNames[] = {L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo",  L"Foxtrot",
                                     L"Golf",  L"Hotel", L"India",   L"Juliet", L"Kilo", L"Lima"};

// A start folder "Root" with subfolders named by the alphabet of the tests.
class Tabs : public ProgramTest {
 protected:
  Tabs() : ProgramTest(L"Root", {std::begin(kNames), std::end(kNames)}) {}

  // Opens a new tab with Ctrl+T and makes it show `name`.
  void NewTabOn(HWND main, const std::wstring& name) {
    size_t before = TabTexts(main).size();
    Foreground(main);
    PressKey('T', true);
    ASSERT_TRUE(WaitUntil([&] { return TabTexts(main).size() == before + 1 && WindowText(main) == Title(L"Root"); }));
    EnterFolder(main, name);
  }

  void Command(HWND main, unsigned id) { SendMessageW(main, WM_COMMAND, id, 0); }
};

TEST_F(Tabs, StartShowsOneTabOnTheStartFolderAndTitleFollowsIt) {
  ClearProgramRegistry();  // no SetRoot: Computer
  RunningProgram program;
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  unique_pidl computer = PidlFromPath(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
  std::wstring name = DisplayNameOf(computer.get());
  EXPECT_TRUE(WaitForTabTexts(main, {name}));
  EXPECT_TRUE(WaitForTitle(main, Title(name)));
}

TEST_F(Tabs, EnterOnAFolderNavigatesTheTab) {
  HWND main = Start();
  EnterFolder(main, L"Alpha");
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Alpha"}));
}

TEST_F(Tabs, CtrlEnterOpensTheFolderInANewTabAndTheCurrentTabStays) {
  HWND main = Start();
  OpenItemInView(main, L"B", /*ctrl=*/true);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Bravo"}));
}

TEST_F(Tabs, ClosingSelectsTheRightNeighbourThenTheLeftAndNeverTheLastTab) {
  HWND main = Start();
  EnterFolder(main, L"Alpha");
  for (const wchar_t* name : {L"Bravo", L"Charlie", L"Delta", L"Echo"}) NewTabOn(main, name);
  ASSERT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo"}));
  // Ctrl+T selected the last tab each time.
  EXPECT_EQ(WindowText(main), Title(L"Echo"));

  // The selected middle tab: its right neighbour follows.
  ClickWindow(TabWindows(main)[2]);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Charlie")));
  Foreground(main);
  PressKey('W', true);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Bravo", L"Delta", L"Echo"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Delta")));

  // The selected last tab: its left neighbour follows.
  ClickWindow(TabWindows(main)[3]);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Echo")));
  Foreground(main);
  PressKey('W', true);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Bravo", L"Delta"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Delta")));

  // A middle click closes the tab under the pointer, selected or not.
  MiddleClickWindow(TabWindows(main)[0]);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Bravo", L"Delta"}));
  EXPECT_EQ(WindowText(main), Title(L"Delta"));

  // The last tab of a window stays, by every route.
  MiddleClickWindow(TabWindows(main)[0]);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Delta"}));
  Foreground(main);
  PressKey('W', true);
  MiddleClickWindow(TabWindows(main)[0]);
  Command(main, kCmdCloseTab);
  Command(main, kCmdCloseOtherTabs);
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Delta"}));
}

TEST_F(Tabs, PreviousAndNextWrapAround) {
  HWND main = Start();
  EnterFolder(main, L"Alpha");
  NewTabOn(main, L"Bravo");
  NewTabOn(main, L"Charlie");
  Foreground(main);
  PressKey(VK_TAB, true);  // from the last to the first
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  PressKey(VK_TAB, true, true);  // from the first to the last
  EXPECT_TRUE(WaitForTitle(main, Title(L"Charlie")));
  PressKey(VK_TAB, true, true);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Bravo")));
}

TEST_F(Tabs, UndoCloseReopensTheTenMostRecentFoldersMostRecentFirst) {
  HWND main = Start();
  EnterFolder(main, L"Alpha");
  std::vector<std::wstring> names(std::begin(kNames) + 1, std::end(kNames));  // Bravo .. Lima
  for (const auto& name : names) NewTabOn(main, name);
  ASSERT_EQ(TabTexts(main).size(), 12u);

  // Close eleven tabs, each time the selected (last) one: Lima first, Bravo last.
  for (int i = 0; i < 11; ++i) Command(main, kCmdCloseTab);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Alpha"}));

  // Ten come back, the most recently closed (Bravo) first; Lima was dropped.
  std::vector<std::wstring> expected = {L"Alpha"};
  for (int i = 0; i < 10; ++i) {
    Command(main, kCmdUndoCloseTab);
    expected.push_back(names[static_cast<size_t>(i)]);
    EXPECT_TRUE(WaitForTabTexts(main, expected));
  }
  // The window's list is empty: the recently closed tabs of the user's windows, which keep
  // more, still have Lima. Then nothing more opens. The command is handled when SendMessage
  // returns; a message sent after it is answered after anything it posted.
  Command(main, kCmdUndoCloseTab);
  expected.push_back(L"Lima");
  EXPECT_TRUE(WaitForTabTexts(main, expected));
  Command(main, kCmdUndoCloseTab);
  SendMessageW(main, WM_NULL, 0, 0);
  EXPECT_EQ(TabTexts(main).size(), 12u);
}

TEST_F(Tabs, CloseAllLeavesOneNewTabAndUndoReopensTheLeastRecentlyShownFirst) {
  HWND main = Start();
  EnterFolder(main, L"Alpha");
  NewTabOn(main, L"Bravo");
  NewTabOn(main, L"Charlie");
  // Shown in the order A, B, C: C last.
  ClickWindow(TabWindows(main)[0]);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  ClickWindow(TabWindows(main)[1]);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Bravo")));
  ClickWindow(TabWindows(main)[2]);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Charlie")));

  Command(main, kCmdCloseAllTabs);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root"}));
  Command(main, kCmdUndoCloseTab);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha"}));
}

TEST_F(Tabs, UndoOfAFolderThatIsGoneWarnsPathNotFound) {
  HWND main = Start();
  EnterFolder(main, L"Alpha");
  NewTabOn(main, L"Bravo");
  Command(main, kCmdCloseTab);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Alpha"}));
  RemoveDirectoryW(Folder(L"Bravo").c_str());
  PostMessageW(main, WM_COMMAND, kCmdUndoCloseTab, 0);
  HWND dialog = program_->WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(dialog), L"Path Not Found");
  SendMessageW(dialog, TDM_CLICK_BUTTON, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return TopLevelWindowsOf(program_->id(), L"#32770").empty(); }));
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Alpha"}));
}

TEST_F(Tabs, AFolderDeletedFromOutsideMovesItsTabToTheNearestExistingParent) {
  MakeFolder(L"Alpha\\Inner\\Deepest");
  HWND main = Start();
  EnterFolder(main, L"Alpha");
  EnterFolder(main, L"Inner");
  EnterFolder(main, L"Deepest");
  ASSERT_TRUE(RemoveDirectoryW(Folder(L"Alpha\\Inner\\Deepest").c_str()));
  EXPECT_TRUE(WaitForTabTexts(main, {L"Inner"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Inner")));
}

// Captions of 8 or more characters are shortened with "...", none below five characters
// and "..."; a 7-character caption is never shortened.
class TabCaptionFitting : public ProgramTest {
 protected:
  TabCaptionFitting() : ProgramTest(StartFolder::kProgramDefault) {}

  // A window whose start folder is `name`, with `count` tabs on it.
  HWND StartWithTabsOn(const wchar_t* name, size_t count) {
    SetProgramString(L"SetRoot", MakeFolder(name));
    program_.emplace();
    HWND main = program_->WaitForMainWindow();
    EXPECT_NE(main, nullptr);
    for (size_t i = 1; i < count; ++i) SendMessageW(main, WM_COMMAND, kCmdNewTab, 0);
    EXPECT_TRUE(WaitUntil([&] { return TabTexts(main).size() == count; }));
    return main;
  }

  static constexpr wchar_t kLongName[] = L"A folder with a rather long descriptive name";
};

bool Shortened(const std::wstring& text) { return text.size() > 3 && text.substr(text.size() - 3) == L"..."; }

TEST_F(TabCaptionFitting, FifteenTabsOnLongNamesFitTheStrip) {
  HWND main = StartWithTabsOn(kLongName, 15);
  for (const auto& text : TabTexts(main)) {
    ASSERT_GE(text.size(), 8u) << "shorter than five characters and the ellipsis";
    EXPECT_TRUE(Shortened(text));
  }
}

// Where shortened captions make room, the row fits with every tab's icon counted: the
// last tab ends inside the strip.
TEST_F(TabCaptionFitting, ShortenedCaptionsFitTheRowWithTheirIcons) {
  HWND main = StartWithTabsOn(kLongName, 6);
  ASSERT_TRUE(WaitUntil([&] { return Shortened(TabTexts(main).back()); }));
  SendMessageW(main, WM_NULL, 0, 0);
  HWND last = TabWindows(main).back();
  HWND strip = GetParent(last);
  RECT tab{}, client{};
  GetWindowRect(last, &tab);
  MapWindowPoints(nullptr, strip, reinterpret_cast<POINT*>(&tab), 2);
  GetClientRect(strip, &client);
  EXPECT_LE(tab.right, client.right);
}

TEST_F(TabCaptionFitting, SevenCharacterCaptionsAreNeverShortened) {
  HWND main = StartWithTabsOn(L"Seven77", 30);
  for (const auto& text : TabTexts(main)) EXPECT_EQ(text, L"Seven77");
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

// However a tab comes up, the keys typed right after go to its view, never to the tab
// that was in front before: no click into the view first.

struct OpenedTab {
  const char* how;
  std::function<void(HWND main, RunningProgram& program)> open;
};

class KeysAfterANewTab : public Tabs, public testing::WithParamInterface<OpenedTab> {};

TEST_P(KeysAfterANewTab, GoToTheNewTabsView) {
  HWND main = Start();
  GetParam().open(main, *program_);
  ASSERT_TRUE(WaitUntil([&] { return TabTexts(main).size() == 2 && WindowText(main) == Title(L"Root"); }))
      << GetParam().how;
  Foreground(main);
  // The first item of Root is Alpha.
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha"})) << GetParam().how << ": " << Narrow(Joined(TabTexts(main)));
  // The title follows the tab's caption a moment later.
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha"))) << GetParam().how << ": " << Narrow(WindowText(main));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KeysAfterANewTab,
    testing::Values(OpenedTab{"Ctrl+T",
                              [](HWND main, RunningProgram&) {
                                Foreground(main);
                                PressKey('T', true);
                              }},
                    OpenedTab{"Duplicate Tab", [](HWND main, RunningProgram&) { SendMessageW(main, WM_COMMAND, kCmdDuplicateTab, 0); }},
                    OpenedTab{"Undo Close Tab",
                              [](HWND main, RunningProgram&) {
                                Foreground(main);
                                PressKey('T', true);
                                WaitUntil([&] { return TabTexts(main).size() == 2; });
                                PressKey('W', true);
                                WaitUntil([&] { return TabTexts(main).size() == 1; });
                                SendMessageW(main, WM_COMMAND, kCmdUndoCloseTab, 0);
                              }},
                    OpenedTab{"a double-click beside the tabs",
                              [](HWND main, RunningProgram&) {
                                HWND strip = FindWindowExW(FindWindowExW(main, nullptr, L"TQelNavigationPanel", nullptr),
                                                           nullptr, L"TQelAeroTabHost", nullptr);
                                RECT client{};
                                GetClientRect(strip, &client);
                                LPARAM point = MAKELPARAM(client.right - 10, client.bottom / 2);
                                PostMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, point);
                                PostMessageW(strip, WM_LBUTTONUP, 0, point);
                                PostMessageW(strip, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
                                PostMessageW(strip, WM_LBUTTONUP, 0, point);
                              }}),
    [](const testing::TestParamInfo<OpenedTab>& info) { return std::to_string(info.index); });

// Going up replaces the view that has the keyboard: the new view takes it, so the next
// keys act on the folder shown.
TEST_F(Tabs, CtrlBackspaceGoesUpInTheSameTabWhoseNewViewHasTheKeyboard) {
  HWND main = Start();
  EnterFolder(main, L"Alpha");
  Foreground(main);
  PressKey(VK_BACK, true);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Root")));
  // Finished handling the key: a message sent now is answered after it.
  SendMessageW(main, WM_NULL, 0, 0);
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Root"}));
  // Root holds only folders: Down and Enter open one of them.
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return TabTexts(main) != std::vector<std::wstring>{L"Root"}; }))
      << "the keys after going up reached no view";
  EXPECT_EQ(TabTexts(main).size(), 1u);
}

}  // namespace
}  // namespace qel::test
