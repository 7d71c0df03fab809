// The tab commands beyond opening and closing one tab, as a user runs them: the tab's own
// menu (a right click, then the item's access key), the Tabs menu's items, Ctrl+Shift+T,
// a middle click; checked by the tabs and the title the window shows.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/Accessibility.h"
#include "../support/TestEnvironment.h"
#include "../support/Text.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "SessionDriver.h"
#include "app/Commands.h"
#include "shell/InputDialog.h"

namespace qel::test {
namespace {

class TabCommands : public ProgramTest {
 protected:
  TabCommands() : ProgramTest(L"Root", {L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo", L"Charlie\\Inner"}) {}

  // Root, then Alpha..Echo, with Charlie selected by a click.
  HWND StartOnFiveAndSelectCharlie() {
    HWND main = StartWithTabs({L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo"});
    if (!main) return nullptr;
    ClickWindow(TabWindows(main)[3]);
    EXPECT_TRUE(WaitForTitle(main, Title(L"Charlie")));
    return main;
  }

  // A right click on the tab at `index`, then the key of one of its menu's items.
  void TabMenuItem(HWND main, size_t index, WORD key) {
    ReadyForKeys(main);
    HWND tab = TabWindows(main)[index];
    PostMessageW(tab, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    PostMessageW(tab, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(program_->id()) != nullptr; })) << "no tab menu";
    PressKey(key);
    ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(program_->id()) == nullptr; }));
    RoundTrip(main);
  }

  void Command(HWND main, unsigned id) { SendMessageW(main, WM_COMMAND, id, 0); }

  // Keys reach the window once it is in front and its thread has the keyboard focus
  // inside it (Wine hands the focus over a moment after the window came to the front).
  static void ReadyForKeys(HWND main) {
    ASSERT_TRUE(Foreground(main));
    ASSERT_TRUE(WaitUntil([&] {
      GUITHREADINFO info{};
      info.cbSize = sizeof(info);
      return GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) && info.hwndFocus &&
             (info.hwndFocus == main || IsChild(main, info.hwndFocus));
    })) << "the window never took the keyboard";
    LetFocusArrive(main);
  }
};

TEST_F(TabCommands, CtrlShiftTBringsBackTheTabCtrlWClosed) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  EnterFolder(main, L"Alpha");
  ReadyForKeys(main);
  PressKey('T', true);
  ASSERT_TRUE(WaitUntil([&] { return TabTexts(main).size() == 2 && WindowText(main) == Title(L"Root"); }));
  EnterFolder(main, L"Bravo");
  ReadyForKeys(main);
  PressKey('W', true);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Alpha"})) << Narrow(Joined(TabTexts(main)));
  PressKey('T', true, true);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Bravo"})) << Narrow(Joined(TabTexts(main)));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Bravo")));
}

TEST_F(TabCommands, CloseToTheRightAndLeftKeepTheTabAndUndoBringsTheMostRecentFirst) {
  HWND main = StartOnFiveAndSelectCharlie();
  ASSERT_NE(main, nullptr);
  // As after Close Other Tabs, the most recently shown closes first: Delta, shown before
  // Echo, heads the closed tabs and comes back first.
  TabMenuItem(main, 3, 'R');
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha", L"Bravo", L"Charlie"})) << Narrow(Joined(TabTexts(main)));
  Command(main, kCmdUndoCloseTab);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha", L"Bravo", L"Charlie", L"Delta"})) << Narrow(Joined(TabTexts(main)));
  // From the Tabs menu, on the selected tab.
  ClickWindow(TabWindows(main)[3]);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Charlie")));
  Command(main, kCmdCloseTabsLeft);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Charlie", L"Delta"})) << Narrow(Joined(TabTexts(main)));
  EXPECT_EQ(WindowText(main), Title(L"Charlie"));
  // Nothing left of the leftmost tab: the item is unavailable and does nothing.
  Command(main, kCmdCloseTabsLeft);
  RoundTrip(main);
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Charlie", L"Delta"}));
}

TEST_F(TabCommands, ALockedTabOutlivesEveryCloseAndCloseAllOpensNoNewTab) {
  HWND main = StartOnFiveAndSelectCharlie();
  ASSERT_NE(main, nullptr);
  const int unlockedWidth = WindowRectOf(TabWindows(main)[3]).right - WindowRectOf(TabWindows(main)[3]).left;
  TabMenuItem(main, 3, 'K');
  // Back from the menu, the user clicks another tab and the locked one again.
  ClickWindow(TabWindows(main)[2]);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Bravo")));
  // The lock glyph takes room beside the caption.
  EXPECT_TRUE(WaitUntil([&] {
    const RECT r = WindowRectOf(TabWindows(main)[3]);
    return r.right - r.left > unlockedWidth;
  }));
  ClickWindow(TabWindows(main)[3]);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Charlie")));
  ReadyForKeys(main);
  PressKey('W', true);
  MiddleClickWindow(TabWindows(main)[3]);
  // Ctrl+T after them is taken: so were they.
  PressKey('T', true);
  ASSERT_TRUE(WaitUntil([&] { return TabTexts(main).size() == 7; })) << Narrow(Joined(TabTexts(main)));
  ReadyForKeys(main);
  PressKey('W', true);
  ASSERT_TRUE(WaitUntil([&] { return TabTexts(main).size() == 6; }));
  ClickWindow(TabWindows(main)[3]);
  EXPECT_EQ(WindowText(main), Title(L"Charlie"));

  Command(main, kCmdCloseAllTabs);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Charlie"})) << Narrow(Joined(TabTexts(main)));
  EXPECT_EQ(WindowText(main), Title(L"Charlie"));
  // A tabset opened in place of the tabs keeps it, its tabs after it.
  const std::wstring file = Folder(L"replace.xtabs");
  WriteBytes(file, TabsetOf({Folder(L"Delta"), Folder(L"Echo")}, 0));
  ReadyForKeys(main);
  PressKey(VK_F11);
  HWND open = WaitForDialogTitled(program_->id(), L"Open Tabset");
  ASSERT_NE(open, nullptr);
  SetForegroundWindow(open);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == open; }));
  TypeText(file);
  PressKey(VK_RETURN);
  HWND ask = WaitForDialogTitled(program_->id(), L"Add New Tabs?");
  ASSERT_NE(ask, nullptr);
  SendMessageW(ask, TDM_CLICK_BUTTON, 101, 0);  // "&No, close the existing tabs"
  EXPECT_TRUE(WaitForTabTexts(main, {L"Charlie", L"Delta", L"Echo"})) << Narrow(Joined(TabTexts(main)));
  Command(main, kCmdCloseAllTabs);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Charlie"}));
  // Unlocked again, it closes like any tab.
  ReadyForKeys(main);
  PressKey('T', true);
  ASSERT_TRUE(WaitUntil([&] { return TabTexts(main).size() == 2; }));
  TabMenuItem(main, 0, 'K');
  Command(main, kCmdCloseAllTabs);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root"})) << Narrow(Joined(TabTexts(main)));
}

TEST_F(TabCommands, ATabWithItsAddressLockedOpensWhereTheUserGoesInANewTab) {
  HWND main = StartOnFiveAndSelectCharlie();
  ASSERT_NE(main, nullptr);
  TabMenuItem(main, 3, 'A');
  OpenItemInView(main, L"I");
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo", L"Inner"})) << Narrow(Joined(TabTexts(main)));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Inner")));
  // The locked tab still shows its folder, and a locked address locks the tab too.
  ClickWindow(TabWindows(main)[3]);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Charlie")));
  ReadyForKeys(main);
  PressKey('W', true);
  // A key after it is taken, so it was too.
  PressKey(VK_TAB, true);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Delta")));
  EXPECT_EQ(TabTexts(main).size(), 7u);
}

TEST_F(TabCommands, ARenamedTabKeepsItsNameAcrossNavigationsUntilItIsCleared) {
  HWND main = StartWithTabs({L"Bravo"});
  ASSERT_NE(main, nullptr);
  auto rename = [&](const std::wstring& name) {
    ReadyForKeys(main);
    HWND tab = TabWindows(main)[1];
    PostMessageW(tab, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    PostMessageW(tab, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(program_->id()) != nullptr; }));
    PressKey('M');
    HWND dialog = WaitForDialogTitled(program_->id(), L"Rename Tab");
    ASSERT_NE(dialog, nullptr);
    HWND edit = GetDlgItem(dialog, TInputDlg::kEdit1);
    EXPECT_EQ(EditText(edit), TabTexts(main)[1]);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  };
  rename(L"Work");
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Work"})) << Narrow(Joined(TabTexts(main)));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Work")));
  // A screen reader hears the name and that it is the user's.
  HWND strip = GetParent(TabWindows(main)[1]);
  ASSERT_EQ(ClassOf(strip), L"TQelAeroTabHost");
  const std::vector<AccessibleElement> tabs = ChildrenOf(ClientObjectOf(strip));
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[1].name, L"Work");
  EXPECT_EQ(tabs[1].description, L"Renamed");
  // Up to the root and into another folder (the breadcrumb shows where the tab is): the
  // name stays.
  ASSERT_NE(WaitForBarButton(main, L"Bravo"), nullptr);
  Command(main, kCmdUp);
  ASSERT_TRUE(WaitUntil([&] { return ShownBarButton(main, L"Bravo") == nullptr; }));
  OpenItemInView(main, L"A");
  ASSERT_NE(WaitForBarButton(main, L"Alpha"), nullptr);
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Root", L"Work"}));
  EXPECT_EQ(WindowText(main), Title(L"Work"));
  rename(L"");
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha"})) << Narrow(Joined(TabTexts(main)));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
}

// Where the keyboard is on a tab of the strip (F6 takes it there), F2 renames that tab; a
// middle click on a crumb opens its folder in a new tab.
TEST_F(TabCommands, F2OnTheStripRenamesAndAMiddleClickOnACrumbOpensANewTab) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  EnterFolder(main, L"Charlie");
  OpenItemInView(main, L"I");
  ASSERT_TRUE(WaitForTitle(main, Title(L"Inner")));
  HWND crumb = WaitForBarButton(main, L"Charlie");
  ASSERT_NE(crumb, nullptr);
  MiddleClickWindow(crumb);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Inner", L"Charlie"})) << Narrow(Joined(TabTexts(main)));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Charlie")));

  ReadyForKeys(main);
  PressKey(VK_F6);
  ASSERT_TRUE(WaitUntil([&] {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info);
    const std::vector<HWND> tabs = TabWindows(main);
    return std::find(tabs.begin(), tabs.end(), info.hwndFocus) != tabs.end();
  })) << "F6 did not reach the strip";
  PressKey(VK_F2);
  HWND dialog = WaitForDialogTitled(program_->id(), L"Rename Tab");
  ASSERT_NE(dialog, nullptr);
  SendMessageW(GetDlgItem(dialog, TInputDlg::kEdit1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Third"));
  SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return Contains(TabTexts(main), L"Third"); })) << Narrow(Joined(TabTexts(main)));
}

// Locks and names are part of what a window keeps of its tabs: its live record, which
// brings it back after it was ended from outside, and the exit session.
TEST_F(TabCommands, LocksAndNamesComeBackAfterAKillAndThroughTheExitSession) {
  HWND main = StartWithTabs({L"Alpha", L"Bravo"});
  ASSERT_NE(main, nullptr);
  TabMenuItem(main, 1, 'K');
  TabMenuItem(main, 2, 'M');
  HWND dialog = WaitForDialogTitled(program_->id(), L"Rename Tab");
  ASSERT_NE(dialog, nullptr);
  SendMessageW(GetDlgItem(dialog, TInputDlg::kEdit1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Work"));
  SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha", L"Work"}));
  auto kept = [](const std::optional<SessionRecord>& record) {
    return record && record->locks == std::vector<uint8_t>{0, 1, 0} &&
           record->names == std::vector<std::u16string>{u"", u"", u"Work"};
  };
  auto recorded = [&] {
    for (const std::u16string& name : LiveRecords())
      if (kept(SessionAt(LiveRecordPath(name), WithBounds::kYes))) return true;
    return false;
  };
  ASSERT_TRUE(WaitUntil(recorded));
  // A start with `arguments` that brings the window back: its tabs, names and all.
  auto startAgain = [](std::optional<RunningProgram>& program, const wchar_t* arguments) {
    program.emplace(arguments);
    HWND window = program->WaitForMainWindow();
    EXPECT_NE(window, nullptr);
    if (window) {
      EXPECT_TRUE(WaitForTabTexts(window, {L"Root", L"Alpha", L"Work"})) << Narrow(Joined(TabTexts(window)));
    }
    return window;
  };

  KillProcess(program_->id());
  program_.reset();
  SetProgramDword(L"SaveSession", 1);
  std::optional<RunningProgram> again;
  HWND back = startAgain(again, L"");
  ASSERT_NE(back, nullptr);
  // The lock came back with the tab: a middle click leaves it.
  MiddleClickWindow(TabWindows(back)[1]);
  RoundTrip(back);
  EXPECT_EQ(TabTexts(back).size(), 3u);

  // Closed with SaveSession on: the exit session keeps them for the next start.
  PostMessageW(back, WM_CLOSE, 0, 0);
  ASSERT_EQ(again->WaitForExit(), 0u);
  again.reset();
  std::optional<RunningProgram> last;
  HWND restored = startAgain(last, L"");
  ASSERT_NE(restored, nullptr);
  EXPECT_TRUE(WaitUntil(recorded));

  // The end of the Windows session keeps them in the logon session, which the next logon
  // brings back.
  EXPECT_EQ(SendMessageW(restored, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 1);
  SendMessageW(restored, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  bool logonKept = false;
  for (const std::u16string& name : LogonSessions()) logonKept |= kept(SessionAt(LogonSessionPath(name), WithBounds::kYes));
  EXPECT_TRUE(logonKept);
  EndEveryProgram();
  last.reset();
  std::optional<RunningProgram> logon;
  ASSERT_NE(startAgain(logon, L"/logonrestore"), nullptr);
  EXPECT_TRUE(WaitUntil(recorded));
  DeleteRunOnceValue();
}

// The switcher lists the tabs of every running window: choosing one of another window
// brings that window to the front with the tab selected.
TEST_F(TabCommands, SearchTabsSwitchesToATabOfAnotherWindow) {
  for (const wchar_t* name : {L"Papa", L"Quebec", L"Romeo", L"Sierra"}) MakeFolder(name);
  HWND first = StartWithTabs({L"Papa", L"Quebec"});
  ASSERT_NE(first, nullptr);
  const std::wstring file = Folder(L"second.xtabs");
  WriteBytes(file, TabsetOf({Folder(L"Romeo"), Folder(L"Sierra")}, 0));
  std::optional<RunningProgram> other;
  HWND second = StartShowing(other, {L"Romeo", L"Sierra"}, Quoted(file) + L" /force");
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(WaitForTitle(second, Title(L"Romeo")));
  // The other window's record names its tabs (it is rewritten within a second).
  ASSERT_TRUE(WaitUntil([&] {
    for (const std::u16string& name : LiveRecords()) {
      auto record = SessionAt(LiveRecordPath(name), WithBounds::kYes);
      if (record && record->folders.size() == 2 && record->window) return true;
    }
    return false;
  }));

  ClickWindow(TabWindows(first)[2]);
  ASSERT_TRUE(WaitForTitle(first, Title(L"Quebec")));
  ReadyForKeys(first);
  PressKey('A', true, true);
  HWND dialog = WaitForDialogTitled(program_->id(), L"Search Tabs");
  ASSERT_NE(dialog, nullptr);
  // Every tab of both windows, this window's first.
  HWND list = FindWindowExW(dialog, nullptr, L"ListBox", nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 5);
  TypeText(L"sierra");
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 1; }));
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(WaitForTitle(second, Title(L"Sierra")));
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == second; }));
  EXPECT_EQ(WindowText(first), Title(L"Quebec"));
}

}  // namespace
}  // namespace qel::test
