// Each tab's way back and forward as the user walks it: kept while the window runs and
// wherever the window's tabs are kept beyond its process (the live record a crash leaves,
// the exit session, the logon sessions), so that a tab that comes back goes back and
// forward as before. Checked by the keys and the window's title.
#include <windows.h>

#include <gtest/gtest.h>

#include <list>
#include <optional>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "SessionDriver.h"
#include "app/Commands.h"
#include "tabsets/ClosedStore.h"
#include "tabsets/ExitSession.h"
#include "tabsets/HistoryFormat.h"

namespace qel::test {
namespace {

class BackAndForward : public ProgramTest {
 protected:
  BackAndForward() : ProgramTest(L"WayRoot", {L"Alpha\\Bravo\\Charlie\\Delta"}) {}
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    DeleteRunOnceValue();
  }
  void TearDown() override {
    ProgramTest::TearDown();
    DeleteRunOnceValue();
  }

  // Root -> Alpha -> Bravo -> Charlie, then back to Bravo.
  HWND WalkDownAndBackOnce() {
    HWND main = Start();
    if (!main) return nullptr;
    for (const wchar_t* name : {L"Alpha", L"Bravo", L"Charlie"}) EnterFolder(main, name);
    Back(main, L"Bravo");
    return main;
  }
  static void Back(HWND main, const wchar_t* arrivesAt) {
    PressKey(VK_LEFT, false, false, true);
    EXPECT_TRUE(WaitForTitle(main, Title(arrivesAt))) << "back, expecting " << Narrow(arrivesAt) << ", shows " << Narrow(WindowText(main));
  }
  static void Forward(HWND main, const wchar_t* arrivesAt) {
    PressKey(VK_RIGHT, false, false, true);
    EXPECT_TRUE(WaitForTitle(main, Title(arrivesAt))) << "forward, expecting " << Narrow(arrivesAt) << ", shows " << Narrow(WindowText(main));
  }
  // Back to Alpha, forward past Bravo to Charlie, and no further: the whole way came back.
  static void ExpectTheWayBack(HWND main) {
    Back(main, L"Alpha");
    Back(main, L"WayRoot");
    Forward(main, L"Alpha");
    Forward(main, L"Bravo");
    Forward(main, L"Charlie");
  }

  // The user opens the list of `button` of the button bar, with the right mouse button or
  // on the small arrow at its right end; `downs` presses down choose an entry.
  enum class Opening { kRightPress, kArrow };
  static void ChooseFromList(HWND main, DWORD pid, const wchar_t* button, int downs, Opening opening) {
    HWND pressed = WaitForBarButton(main, button);
    ASSERT_NE(pressed, nullptr);
    Foreground(main);
    if (opening == Opening::kRightPress) {
      PostMessageW(pressed, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
      PostMessageW(pressed, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    } else {
      RECT client{};
      GetClientRect(pressed, &client);
      ClickWindow(pressed, client.right - 4, 5);
    }
    ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(pid) != nullptr; }));
    for (int i = 0; i < downs; ++i) PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(pid) == nullptr; }));
  }

  RunningProgram& Launch(const std::wstring& arguments = L"") { return programs_.emplace_back().emplace(arguments); }
  std::list<std::optional<RunningProgram>> programs_;
};

// The windows closed for good, as all the user's windows share them.
size_t ClosedWindowCount() {
  Win32Registry registry;
  return ReadClosedWindows(registry).size();
}

// The live record holds the tab's lists (its history values beside the folder's).
bool RecordedWithHistory() {
  for (const std::u16string& name : LiveRecords()) {
    std::optional<SessionRecord> record = SessionAt(LiveRecordPath(name), WithBounds::kYes);
    if (record && record->histories.size() == 1 && record->histories[0].Back().size() == 2 &&
        record->histories[0].Forward().size() == 1)
      return true;
  }
  return false;
}

TEST_F(BackAndForward, ATabKilledFromOutsideComesBackWithItsWayBackAndForward) {
  HWND main = WalkDownAndBackOnce();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitUntil(RecordedWithHistory));
  KillProcess(program_->id());
  ASSERT_TRUE(WaitUntil([] { return AllMainWindows().empty(); }));

  HWND restored = Launch().WaitForMainWindow();
  ASSERT_NE(restored, nullptr);
  ASSERT_TRUE(WaitForTabTexts(restored, {L"Bravo"}));
  ASSERT_TRUE(WaitForTitle(restored, Title(L"Bravo")));
  ExpectTheWayBack(restored);
  EXPECT_EQ(ClosedWindowCount(), 0u) << "a window that crashed is no closed window";
}

TEST_F(BackAndForward, TheExitSessionAndALogonSessionBringTheWayBackToo) {
  HWND main = WalkDownAndBackOnce();
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_COMMAND, kCmdExitAndSaveSession, 0);
  ASSERT_EQ(program_->WaitForExit(), 0u);
  Win32Registry registry;
  std::optional<std::vector<ExitSessionWindow>> saved = ReadExitSession(registry);
  ASSERT_TRUE(saved && saved->size() == 1);
  ASSERT_EQ(saved->front().record.histories.size(), 1u);
  EXPECT_EQ(saved->front().record.histories[0].Back().size(), 2u);

  HWND fromExit = Launch().WaitForMainWindow();
  ASSERT_NE(fromExit, nullptr);
  ASSERT_TRUE(WaitForTitle(fromExit, Title(L"Bravo")));
  ExpectTheWayBack(fromExit);
  // Now on Charlie with the way back through Bravo, Alpha and the root.
  EXPECT_EQ(SendMessageW(fromExit, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 1);
  SendMessageW(fromExit, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  ASSERT_EQ(LogonSessions().size(), 1u);
  EndEveryProgram();

  // Neither the window the exit session keeps nor one the Windows session ended is a
  // closed window: both come back by themselves.
  EXPECT_EQ(ClosedWindowCount(), 0u);
  HWND fromLogon = Launch(L"/logonrestore").WaitForMainWindow();
  ASSERT_NE(fromLogon, nullptr);
  ASSERT_TRUE(WaitForTitle(fromLogon, Title(L"Charlie")));
  Back(fromLogon, L"Bravo");
  Back(fromLogon, L"Alpha");
  Forward(fromLogon, L"Bravo");
  Forward(fromLogon, L"Charlie");
}

TEST_F(BackAndForward, AfterARestartBacksListOpensTheEarlierFolderPicked) {
  HWND main = WalkDownAndBackOnce();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitUntil(RecordedWithHistory));
  KillProcess(program_->id());
  ASSERT_TRUE(WaitUntil([] { return AllMainWindows().empty(); }));

  RunningProgram& restarted = Launch();
  HWND restored = restarted.WaitForMainWindow();
  ASSERT_NE(restored, nullptr);
  ASSERT_TRUE(WaitForTitle(restored, Title(L"Bravo")));
  // Back's list reads Alpha, then the root: the second entry is the root.
  ChooseFromList(restored, restarted.id(), L"Back", 2, Opening::kRightPress);
  ASSERT_TRUE(WaitForTitle(restored, Title(L"WayRoot")));
  // Forward's list now reads Alpha, Bravo, Charlie.
  ChooseFromList(restored, restarted.id(), L"Forward", 3, Opening::kArrow);
  ASSERT_TRUE(WaitForTitle(restored, Title(L"Charlie")));
  Back(restored, L"Bravo");
}

TEST_F(BackAndForward, ADuplicateGoesBackTheSameWayAndAnUndoneCloseBringsTheWayBack) {
  HWND main = WalkDownAndBackOnce();
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_COMMAND, kCmdDuplicateTab, 0);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Bravo", L"Bravo"}));
  ASSERT_TRUE(WaitForTitle(main, Title(L"Bravo")));
  ExpectTheWayBack(main);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Bravo", L"Charlie"})) << "the copy went its own way";

  Foreground(main);
  PressKey('W', true);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Bravo"}));
  PressKey('T', true, true);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Bravo", L"Charlie"}));
  ASSERT_TRUE(WaitForTitle(main, Title(L"Charlie")));
  Back(main, L"Bravo");
  Back(main, L"Alpha");
}

TEST_F(BackAndForward, ClosedTabsAndWindowsAreReopenedAfterARestart) {
  HWND main = StartWithTabs({L"Alpha", L"Alpha\\Bravo\\Charlie"});
  ASSERT_NE(main, nullptr);
  EnterFolder(main, L"Delta");
  // The user closes Alpha, then Delta (whose way goes back to Charlie), then the window.
  ClickWindow(TabWindows(main)[1]);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  PostMessageW(main, WM_COMMAND, kCmdCloseTab, 0);
  ASSERT_TRUE(WaitForTabTexts(main, {L"WayRoot", L"Delta"})) << Narrow(Joined(TabTexts(main)));
  ASSERT_TRUE(WaitForTitle(main, Title(L"Delta")));
  PostMessageW(main, WM_COMMAND, kCmdCloseTab, 0);
  ASSERT_TRUE(WaitForTabTexts(main, {L"WayRoot"}));
  PostMessageW(main, WM_COMMAND, kCmdNewTab, 0);
  ASSERT_TRUE(WaitForTabTexts(main, {L"WayRoot", L"WayRoot"}));
  EnterFolder(main, L"Alpha");
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program_->WaitForExit(), 0u);

  RunningProgram& next = Launch();
  HWND fresh = next.WaitForMainWindow();
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(WaitForTitle(fresh, Title(L"WayRoot")));
  Foreground(fresh);
  PressKey('T', true, true);
  ASSERT_TRUE(WaitForTabTexts(fresh, {L"WayRoot", L"Delta"}));
  ASSERT_TRUE(WaitForTitle(fresh, Title(L"Delta")));
  Back(fresh, L"Charlie");

  // Tabs, "Recently Closed": Alpha, then the window "2 tabs: WayRoot, Alpha", the last item.
  HWND tabsButton = WaitForBarButton(fresh, L"&Tabs");
  ASSERT_NE(tabsButton, nullptr);
  Foreground(fresh);
  ClickWindow(tabsButton, 5, 5);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(next.id()) != nullptr; }));
  PressKey('Y');
  ASSERT_TRUE(WaitUntil([&] { return TopLevelWindowsOf(next.id(), L"#32768").size() >= 2; }));
  PressKey(VK_UP);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitUntil([] { return AllMainWindows().size() == 2; }));
  HWND reopened = nullptr;
  for (HWND window : AllMainWindows())
    if (window != fresh) reopened = window;
  ASSERT_TRUE(WaitForTabTexts(reopened, {L"WayRoot", L"Alpha"}));
  EXPECT_TRUE(WaitForTitle(reopened, Title(L"Alpha")));
  Back(reopened, L"WayRoot");
}

// The lists keep the 50 places nearest, and a stored list cut short gives its whole places.
TEST_F(BackAndForward, SixtyStepsKeepTheFiftyNearestAndACutValueItsWholePlaces) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  for (int i = 0; i < 30; ++i) {
    EnterFolder(main, L"Alpha");
    PressKey(VK_UP, false, false, true);
    ASSERT_TRUE(WaitForTitle(main, Title(L"WayRoot")));
  }
  EXPECT_TRUE(WaitUntil([] {
    for (const std::u16string& name : LiveRecords()) {
      std::optional<SessionRecord> record = SessionAt(LiveRecordPath(name), WithBounds::kYes);
      if (record && record->histories.size() == 1 && record->histories[0].Back().size() == TabHistory::kLimit)
        return true;
    }
    return false;
  }));
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program_->WaitForExit(), 0u);

  // An exit session on Bravo whose way back reads Alpha, then the root cut in the middle.
  SessionRecord record;
  record.folders = {ToU16(PathOrParsingName(PidlFromPath(Folder(L"Alpha\\Bravo")).get()))};
  record.index = 0;
  auto place = [&](const std::wstring& folder) {
    std::vector<uint8_t> bytes = ListBytesOf(folder);
    return HistoryPlace{std::string(bytes.begin(), bytes.end()), 4};
  };
  std::vector<uint8_t> way =
      EncodeTabHistory(TabHistory::FromLists(std::nullopt, {place(Folder(L"Alpha")), place(RootPath())}, {}));
  way.resize(way.size() - 3);
  {
    Win32Registry registry;
    ASSERT_TRUE(WriteSession(registry, kExitSessionKey, record, WithBounds::kNo));
    ASSERT_TRUE(registry.CreateKey(kExitSessionKey)->WriteBinary(HistoryValueName(0), way));
  }
  HWND restored = Launch().WaitForMainWindow();
  ASSERT_NE(restored, nullptr);
  ASSERT_TRUE(WaitForTitle(restored, Title(L"Bravo")));
  Back(restored, L"Alpha");
  // Nothing further back: the Forward after it returns to Bravo.
  PressKey(VK_LEFT, false, false, true);
  Forward(restored, L"Bravo");
}

}  // namespace
}  // namespace qel::test
