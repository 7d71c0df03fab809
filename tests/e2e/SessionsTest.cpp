// Sessions as the program meets them: the exit session written at closing and restored
// once, the logon sessions written when the Windows session ends and brought back by
// "/logonrestore", and the windows of processes that ended without closing, brought back
// by the next start. Checked by the registry and by the windows that appear.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <optional>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "../support/InterruptedRegistry.h"
#include "SessionDriver.h"
#include "app/Commands.h"
#include "settings/MemoryRegistry.h"
#include "tabsets/ExitSession.h"

namespace qel::test {
namespace {

// What a window shows: its tabs and the selected one's name (from the title).
struct Shown {
  std::vector<std::wstring> tabs;
  std::wstring title;
  friend bool operator<(const Shown& a, const Shown& b) { return a.tabs < b.tabs; }
  friend bool operator==(const Shown&, const Shown&) = default;
};

Shown ShownBy(HWND main) { return {TabTexts(main), WindowText(main)}; }

std::vector<Shown> ShownByAll() {
  std::vector<Shown> all;
  for (HWND main : AllMainWindows()) all.push_back(ShownBy(main));
  std::sort(all.begin(), all.end());
  return all;
}

class Sessions : public ProgramTest {
 protected:
  Sessions() : ProgramTest(L"SessionRoot", {L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo"}) {}
  // The shell's restart value lives outside the program's key: it goes separately.
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    DeleteRunOnceValue();
  }
  void TearDown() override {
    ProgramTest::TearDown();
    DeleteRunOnceValue();
  }

  // The folder as sessions store it: the shell's name for it.
  std::u16string Stored(const wchar_t* name) const {
    return ToU16(PathOrParsingName(PidlFromPath(Folder(name)).get()));
  }

  // A window of its own process on these folders, shown and taking the keyboard.
  HWND StartOn(RunningProgram*& program, const std::vector<const wchar_t*>& names, int selected) {
    std::vector<std::wstring> folders, texts;
    for (const wchar_t* name : names) {
      folders.push_back(Folder(name));
      texts.push_back(name);
    }
    std::wstring file = root_.path() + L"\\start" + std::to_wstring(programs_.size()) + L".xtabs";
    WriteBytes(file, TabsetOf(folders, selected));
    HWND main = StartShowing(programs_.emplace_back(), texts, Quoted(file) + L" /force");
    program = &*programs_.back();
    if (!main) return nullptr;
    EXPECT_TRUE(WaitForTitle(main, Title(texts[static_cast<size_t>(selected)])));
    return main;
  }

  // A further program started with `arguments`, ended with the test.
  RunningProgram& Launch(const std::wstring& arguments = L"") { return programs_.emplace_back().emplace(arguments); }

  // Every program the test started; a list keeps each one in place as more come.
  std::list<std::optional<RunningProgram>> programs_;
};

TEST_F(Sessions, TheExitSessionIsRestoredOnceByAStartWithoutArguments) {
  SetProgramDword(L"SaveSession", 1);
  RunningProgram* first = nullptr;
  HWND main = StartOn(first, {L"Alpha", L"Bravo"}, 1);
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(first->WaitForExit(), 0u);
  auto saved = SessionAt(kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->folders, (std::vector<std::u16string>{Stored(L"Alpha"), Stored(L"Bravo")}));
  EXPECT_EQ(saved->index, 1u);
  // A closed window leaves no record to come back from.
  EXPECT_TRUE(LiveRecords().empty());

  RunningProgram& second = Launch();
  HWND restored = second.WaitForMainWindow();
  ASSERT_NE(restored, nullptr);
  EXPECT_TRUE(WaitForTabTexts(restored, {L"Alpha", L"Bravo"}));
  EXPECT_TRUE(WaitForTitle(restored, Title(L"Bravo")));
  EXPECT_TRUE(WaitUntil([] { return !SessionAt(kExitSessionKey, WithBounds::kNo); }));

  // Once only; and the running window is not brought back a second time.
  RunningProgram& third = Launch();
  HWND plain = third.WaitForMainWindow();
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(WaitForTabTexts(plain, {L"SessionRoot"}));
  EXPECT_TRUE(WaitUntil([] { return AllMainWindows().size() == 2; }));
  EXPECT_TRUE(WaitForTabTexts(restored, {L"Alpha", L"Bravo"}));
}

TEST_F(Sessions, ExitAndSaveSessionSavesAndClosesOnlyAWindowWithTabs) {
  // "/dde" waits for a request with no tab: nothing to save, and the window stays.
  RunningProgram& waiting = Launch(L"/dde");
  HWND empty = waiting.WaitForMainWindow();
  ASSERT_NE(empty, nullptr);
  SendMessageW(empty, WM_COMMAND, kCmdExitAndSaveSession, 0);
  SendMessageW(empty, WM_NULL, 0, 0);
  EXPECT_TRUE(waiting.Running());
  EXPECT_FALSE(SessionAt(kExitSessionKey, WithBounds::kNo));

  // SaveSession is off: the command saves anyway, then closes.
  RunningProgram* program = nullptr;
  HWND main = StartOn(program, {L"Charlie", L"Delta", L"Echo"}, 2);
  PostMessageW(main, WM_COMMAND, kCmdExitAndSaveSession, 0);
  EXPECT_EQ(program->WaitForExit(), 0u);
  auto saved = SessionAt(kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->folders, (std::vector<std::u16string>{Stored(L"Charlie"), Stored(L"Delta"), Stored(L"Echo")}));
  EXPECT_EQ(saved->index, 2u);

  // A start with a folder, or with "/dde", leaves the session for a start without arguments.
  RunningProgram& withFolder = Launch(Quoted(Folder(L"Alpha")) + L" /force");
  HWND folderWindow = withFolder.WaitForMainWindow();
  ASSERT_NE(folderWindow, nullptr);
  EXPECT_TRUE(WaitForTabTexts(folderWindow, {L"Alpha"}));
  RunningProgram& dde = Launch(L"/dde");
  ASSERT_NE(dde.WaitForMainWindow(), nullptr);
  SendMessageW(dde.WaitForMainWindow(), WM_NULL, 0, 0);
  EXPECT_TRUE(TabTexts(dde.WaitForMainWindow()).empty());
  EXPECT_TRUE(SessionAt(kExitSessionKey, WithBounds::kNo).has_value());
}

// Two windows saved one after the other, one by "Exit and Save Session", the next (a
// window the shell's verb started) by closing with SaveSession on: the next start
// without arguments brings back both, each with its tabs, selected tab and place, once.
TEST_F(Sessions, EveryWindowSavedSinceTheLastRestoreComesBack) {
  RunningProgram* a = nullptr;
  HWND first = StartOn(a, {L"Alpha", L"Bravo", L"Charlie"}, 1);
  SetWindowPos(first, nullptr, 40, 50, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT firstRect = WindowRectOf(first);
  PostMessageW(first, WM_COMMAND, kCmdExitAndSaveSession, 0);
  ASSERT_EQ(a->WaitForExit(), 0u);

  SetProgramDword(L"SaveSession", 1);
  RunningProgram& byVerb = Launch(Quoted(Folder(L"Delta")) + L" /force");
  HWND second = byVerb.WaitForMainWindow();
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(WaitForTabTexts(second, {L"Delta"}));
  ASSERT_TRUE(WaitForTitle(second, Title(L"Delta")));
  PostMessageW(second, WM_CLOSE, 0, 0);
  ASSERT_EQ(byVerb.WaitForExit(), 0u);
  // A reader that knows one window still finds the first one.
  auto values = SessionAt(kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->folders, (std::vector<std::u16string>{Stored(L"Alpha"), Stored(L"Bravo"), Stored(L"Charlie")}));
  EXPECT_EQ(values->index, 1u);

  RunningProgram& next = Launch();
  ASSERT_NE(next.WaitForMainWindow(), nullptr);
  const std::vector<Shown> expected = {{{L"Alpha", L"Bravo", L"Charlie"}, Title(L"Bravo")},
                                       {{L"Delta"}, Title(L"Delta")}};
  EXPECT_TRUE(WaitUntil([&] { return ShownByAll() == expected; }, 30000));
  for (HWND main : AllMainWindows()) {
    if (TabTexts(main).front() != L"Alpha") continue;
    RECT rect = WindowRectOf(main);
    EXPECT_TRUE(EqualRect(&rect, &firstRect));
  }
  EXPECT_TRUE(WaitUntil([] { return !SessionAt(kExitSessionKey, WithBounds::kNo) && LogonSessions().empty(); }));

  // Once only.
  RunningProgram& again = Launch();
  HWND plain = again.WaitForMainWindow();
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(WaitForTabTexts(plain, {L"SessionRoot"}));
  EXPECT_EQ(AllMainWindows().size(), 3u);
}

// The shell's verb on a folder that is not there (gone since the link was made): the
// window says so, opens its start folder, and leaves the exit session for the next
// start without arguments.
TEST_F(Sessions, AStartOnAMissingFolderSaysSoAndKeepsTheExitSession) {
  RunningProgram* program = nullptr;
  HWND main = StartOn(program, {L"Charlie", L"Delta"}, 0);
  PostMessageW(main, WM_COMMAND, kCmdExitAndSaveSession, 0);
  ASSERT_EQ(program->WaitForExit(), 0u);

  const std::wstring missing = Folder(L"NoSuch");
  RunningProgram& onMissing = Launch(Quoted(missing));
  HWND warning = WaitForDialogTitled(onMissing.id(), L"Path Not Found");
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(Contains(ChildTexts(warning), L"The path \"" + missing + L"\" could not be found."));
  SendMessageW(warning, TDM_CLICK_BUTTON, IDOK, 0);
  HWND plain = onMissing.WaitForMainWindow();
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(WaitForTabTexts(plain, {L"SessionRoot"}));
  EXPECT_TRUE(WaitForTitle(plain, Title(L"SessionRoot")));
  auto kept = SessionAt(kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->folders, (std::vector<std::u16string>{Stored(L"Charlie"), Stored(L"Delta")}));

  RunningProgram& next = Launch();
  HWND restored = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    for (HWND window : AllMainWindows())
      if (window != plain && TabTexts(window) == std::vector<std::wstring>{L"Charlie", L"Delta"}) restored = window;
    return restored != nullptr;
  }));
  EXPECT_EQ(ProcessOf(restored), next.id());
}

// A window saves the exit session again with other tabs and its process ends part way
// through the save (the program's own save, stopped after a number of registry changes,
// as a kill then leaves the registry): the next start brings back the earlier session or
// the new one, each whole, never tabs of both.
TEST_F(Sessions, AnExitSessionSaveStoppedPartWayComesBackWhole) {
  auto record = [&](std::vector<const wchar_t*> names) {
    SessionRecord r;
    for (const wchar_t* name : names) r.folders.push_back(Stored(name));
    r.index = 0;
    return r;
  };
  const SessionRecord before = record({L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo"});
  const SessionRecord after = record({L"Echo", L"Delta", L"Charlie", L"Bravo"});
  const std::vector<std::wstring> beforeTabs = {L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo"};
  const std::vector<std::wstring> afterTabs = {L"Echo", L"Delta", L"Charlie", L"Bravo"};
  // Where to stop: at the first change, just before the switch to the new session, and
  // while the first window's values are rewritten after it.
  std::vector<int> stops = {1};
  for (int allowed = 1; allowed < 100 && stops.size() < 3; ++allowed) {
    MemoryRegistry memory;
    SaveToExitSession(memory, u"W", before, u"{G1}");
    test::InterruptedRegistry interrupted(memory, allowed);
    bool switched = SaveToExitSession(interrupted, u"W", after, u"{G2}");
    auto values = ReadSession(memory, kExitSessionKey, WithBounds::kNo);
    if (stops.size() == 1 && switched) stops.push_back(allowed - 1);
    if (stops.size() == 2 && switched && values && values->folders.empty()) stops.push_back(allowed);
  }
  ASSERT_EQ(stops.size(), 3u);

  for (int allowed : stops) {
    SCOPED_TRACE(allowed);
    Win32Registry registry;
    ClearExitSession(registry);
    ASSERT_TRUE(SaveToExitSession(registry, u"W", before, u"{00000000-0000-4000-8000-0000000000A1}"));
    test::InterruptedRegistry interrupted(registry, allowed);
    bool switched = SaveToExitSession(interrupted, u"W", after, u"{00000000-0000-4000-8000-0000000000B2}");

    RunningProgram& next = Launch();
    HWND main = next.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitForTabTexts(main, switched ? afterTabs : beforeTabs)) << Narrow(Joined(TabTexts(main)));
    EXPECT_TRUE(WaitUntil([] { return !SessionAt(kExitSessionKey, WithBounds::kNo); }));
    EXPECT_EQ(AllMainWindows().size(), 1u);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(next.WaitForExit(), 0u);
  }
}

TEST_F(Sessions, WithLogonRestoreOffTheEndOfTheWindowsSessionSavesNothing) {
  SetProgramDword(L"LogonRestore", 0);
  RunningProgram* program = nullptr;
  HWND main = StartOn(program, {L"Alpha"}, 0);
  ASSERT_TRUE(WaitUntil([] { return LiveRecords().size() == 1; }));
  SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
  SendMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_TRUE(LogonSessions().empty());
  HKEY runOnce = nullptr;
  bool hasValue =
      RegOpenKeyExW(HKEY_CURRENT_USER, W(std::u16string(kRunOnceKey)), 0, KEY_READ, &runOnce) == ERROR_SUCCESS &&
      RegQueryValueExW(runOnce, L"Qel Explorer", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  if (runOnce) RegCloseKey(runOnce);
  EXPECT_FALSE(hasValue);
  // Nor does the record stay to bring the window back as after a crash.
  EXPECT_TRUE(LiveRecords().empty());
}

// The system ends the process without closing the window: with SaveSession on and no
// logon sessions, the end of the Windows session saves the exit session as a close would.
TEST_F(Sessions, WithSaveSessionOnTheEndOfTheWindowsSessionSavesTheExitSession) {
  SetProgramDword(L"SaveSession", 1);
  SetProgramDword(L"LogonRestore", 0);
  RunningProgram* program = nullptr;
  HWND main = StartOn(program, {L"Alpha", L"Bravo"}, 1);
  EXPECT_EQ(SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 1);
  SendMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_TRUE(LogonSessions().empty());
  EXPECT_TRUE(LiveRecords().empty());
  EndEveryProgram();

  RunningProgram& next = Launch();
  HWND restored = next.WaitForMainWindow();
  ASSERT_NE(restored, nullptr);
  EXPECT_TRUE(WaitForTabTexts(restored, {L"Alpha", L"Bravo"}));
  EXPECT_TRUE(WaitForTitle(restored, Title(L"Bravo")));
  EXPECT_EQ(AllMainWindows().size(), 1u);
}

TEST_F(Sessions, WindowsSavedAtTheEndOfTheWindowsSessionComeBackAtLogon) {
  RunningProgram* a = nullptr;
  RunningProgram* b = nullptr;
  RunningProgram* c = nullptr;
  HWND first = StartOn(a, {L"Alpha", L"Bravo"}, 1);
  HWND second = StartOn(b, {L"Charlie"}, 0);
  HWND third = StartOn(c, {L"Delta", L"Echo"}, 0);
  SetWindowPos(first, nullptr, 40, 50, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(second, nullptr, 120, 90, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(third, SW_MAXIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(third) != FALSE; }));
  const RECT firstRect = WindowRectOf(first), secondRect = WindowRectOf(second);

  for (HWND main : {first, second, third}) {
    EXPECT_EQ(SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 1);
    SendMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  }
  EXPECT_EQ(LogonSessions().size(), 3u);
  // The live records gave way to the logon sessions.
  EXPECT_TRUE(LiveRecords().empty());
  HKEY runOnce = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, W(std::u16string(kRunOnceKey)), 0, KEY_READ, &runOnce), ERROR_SUCCESS);
  wchar_t command[1024] = {};
  DWORD size = sizeof(command);
  DWORD values = 0;
  RegQueryInfoKeyW(runOnce, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  EXPECT_EQ(RegQueryValueExW(runOnce, L"Qel Explorer", nullptr, nullptr, reinterpret_cast<BYTE*>(command), &size),
            ERROR_SUCCESS);
  RegCloseKey(runOnce);
  EXPECT_EQ(values, 1u);
  EXPECT_EQ(std::wstring(command), L"\"" + ProgramPath() + L"\" /logonrestore");

  // The session ends: the system ends the processes.
  EndEveryProgram();
  RunningProgram& logon = Launch(L"/logonrestore");
  ASSERT_NE(logon.WaitForMainWindow(), nullptr);
  const std::vector<Shown> expected = {{{L"Alpha", L"Bravo"}, Title(L"Bravo")},
                                       {{L"Charlie"}, Title(L"Charlie")},
                                       {{L"Delta", L"Echo"}, Title(L"Delta")}};
  EXPECT_TRUE(WaitUntil([&] { return ShownByAll() == expected; }, 30000));
  std::map<std::wstring, HWND> byFirstTab;
  for (HWND main : AllMainWindows()) {
    auto tabs = TabTexts(main);
    if (!tabs.empty()) byFirstTab[tabs.front()] = main;
  }
  ASSERT_EQ(byFirstTab.size(), 3u);
  RECT restoredFirst = WindowRectOf(byFirstTab[L"Alpha"]), restoredSecond = WindowRectOf(byFirstTab[L"Charlie"]);
  EXPECT_TRUE(EqualRect(&restoredFirst, &firstRect));
  EXPECT_TRUE(EqualRect(&restoredSecond, &secondRect));
  EXPECT_FALSE(IsZoomed(byFirstTab[L"Alpha"]));
  EXPECT_TRUE(WaitUntil([&] { return IsZoomed(byFirstTab[L"Delta"]) != FALSE; }));
  EXPECT_TRUE(WaitUntil([] { return LogonSessions().empty(); }));
}

// Records whose place lies off the screen or is larger than it (a damaged value, a
// screen since made smaller) bring their windows back onto the screen, by the rule the
// settings' bounds follow.
TEST_F(Sessions, AWindowBroughtBackAfterACrashComesOntoTheScreen) {
  const std::vector<uint8_t> places[] = {BoundsBytes(-32768, -32768, 832, 582),
                                         BoundsBytes(200, 100, 100000, 100000)};
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  for (const std::vector<uint8_t>& place : places) {
    SCOPED_TRACE(testing::Message() << int32_t(place[0] | place[1] << 8));
    Win32Registry registry;
    auto record = registry.CreateKey(LiveRecordPath(u"{0DD0DD0D-0000-4000-8000-00000000C0DE}"));
    ASSERT_NE(record, nullptr);
    record->WriteString(u"0", Stored(L"Alpha"));
    record->WriteDword(u"Index", 0);
    record->WriteBinary(u"ViewRect", place);
    record->WriteDword(u"Max", 0);
    record.reset();

    RunningProgram& next = Launch();
    HWND main = next.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForTabTexts(main, {L"Alpha"}));
    RECT shown = WindowRectOf(main);
    EXPECT_GE(shown.left, screen.left);
    EXPECT_GE(shown.top, screen.top);
    EXPECT_LE(shown.right, screen.right);
    EXPECT_LE(shown.bottom, screen.bottom);
    EXPECT_GE(shown.right - shown.left, 200);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(next.WaitForExit(), 0u);
  }
}

TEST_F(Sessions, WindowsOfProcessesEndedFromOutsideComeBackAtTheNextStart) {
  root_.Make(L"Delta\\Inner");
  RunningProgram* a = nullptr;
  RunningProgram* b = nullptr;
  RunningProgram* c = nullptr;
  HWND first = StartOn(a, {L"Alpha", L"Bravo"}, 1);
  HWND second = StartOn(b, {L"Charlie", L"Delta"}, 0);
  HWND running = StartOn(c, {L"Echo"}, 0);
  SetWindowPos(first, nullptr, 60, 70, 720, 520, SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT firstRect = WindowRectOf(first);
  // Each window keeps a record of its tabs, selection and place while it runs.
  auto recorded = [&](std::vector<std::u16string> folders, uint32_t index) {
    for (const std::u16string& name : LiveRecords()) {
      auto record = SessionAt(LiveRecordPath(name), WithBounds::kYes);
      if (record && record->folders == folders && record->index == index) return true;
    }
    return false;
  };
  ASSERT_TRUE(WaitUntil([&] { return recorded({Stored(L"Alpha"), Stored(L"Bravo")}, 1); }));
  ASSERT_TRUE(WaitUntil([&] { return recorded({Stored(L"Charlie"), Stored(L"Delta")}, 0); }));
  ASSERT_TRUE(WaitUntil([&] { return recorded({Stored(L"Echo")}, 0); }));
  // The record follows the selection: the user clicks the second tab of a window behind
  // the others (keys would go to whichever window Wine lets keep the focus).
  ClickWindow(TabWindows(second)[1]);
  ASSERT_TRUE(WaitForTitle(second, Title(L"Delta")));
  ASSERT_TRUE(WaitUntil([&] { return recorded({Stored(L"Charlie"), Stored(L"Delta")}, 1); }));
  // And the tab's folder as it navigates.
  OpenItemInView(second, L"I");
  ASSERT_TRUE(WaitForTitle(second, Title(L"Inner")));
  ASSERT_TRUE(WaitUntil([&] { return recorded({Stored(L"Charlie"), Stored(L"Delta\\Inner")}, 1); }));
  // And the window's place.
  ASSERT_TRUE(WaitUntil([&] {
    for (const std::u16string& name : LiveRecords()) {
      auto record = SessionAt(LiveRecordPath(name), WithBounds::kYes);
      if (record && record->index == 1u && record->folders.size() == 2 && record->folders[0] == Stored(L"Alpha"))
        return record->bounds == WindowBounds{firstRect.left, firstRect.top, firstRect.right - firstRect.left,
                                              firstRect.bottom - firstRect.top};
    }
    return false;
  }));

  KillProcess(a->id());
  KillProcess(b->id());
  ASSERT_EQ(AllMainWindows(), std::vector<HWND>{running});

  RunningProgram& next = Launch();
  ASSERT_NE(next.WaitForMainWindow(), nullptr);
  const std::vector<Shown> expected = {
      {{L"Alpha", L"Bravo"}, Title(L"Bravo")}, {{L"Charlie", L"Inner"}, Title(L"Inner")}, {{L"Echo"}, Title(L"Echo")}};
  EXPECT_TRUE(WaitUntil([&] { return ShownByAll() == expected; }, 30000));
  for (HWND main : AllMainWindows()) {
    if (TabTexts(main).front() != L"Alpha") continue;
    RECT rect = WindowRectOf(main);
    EXPECT_TRUE(EqualRect(&rect, &firstRect));
  }
  // The records of the ended windows are gone: each window left has one of its own.
  EXPECT_TRUE(WaitUntil([] { return LiveRecords().size() == 3; }));
  EXPECT_TRUE(LogonSessions().empty());

  // A further start finds every window running and brings none back again.
  RunningProgram& again = Launch();
  HWND plain = again.WaitForMainWindow();
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(WaitForTabTexts(plain, {L"SessionRoot"}));
  EXPECT_EQ(AllMainWindows().size(), 4u);
}

}  // namespace
}  // namespace qel::test
