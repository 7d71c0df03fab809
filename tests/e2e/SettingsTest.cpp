#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "settings/Win32Registry.h"
#include "shell/Pidls.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace qel::test {
namespace {

constexpr char16_t kAdvancedPath[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";

class SettingsEndToEnd : public ProgramTest {
 protected:
  SettingsEndToEnd() : ProgramTest(StartFolder::kProgramDefault) {}

  std::unique_ptr<RegistryKey> ProgramKey() { return registry_.CreateKey(kProgramKeyPath); }

  // Closes the window as the user would and waits for the process to end.
  static void CloseAndWait(RunningProgram& program, HWND main) {
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
  }

  Win32Registry registry_;
};

TEST_F(SettingsEndToEnd, FirstStartCentresTheWindowAndClosingWritesTheTwentyValues) {
  const int left = (GetSystemMetrics(SM_CXSCREEN) - 832) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - 582) / 2;
  {
    RunningProgram program;
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    RECT r = WindowRectOf(main);
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right - r.left, 832);
    EXPECT_EQ(r.bottom - r.top, 582);
    CloseAndWait(program, main);
  }

  auto key = registry_.OpenKey(kProgramKeyPath);
  ASSERT_NE(key, nullptr);
  const std::map<std::u16string, RegistryValue> expected = {
      {u"ViewRect", RegistryValue::Binary(BoundsBytes(left, top, 832, 582))},
      {u"Max", RegistryValue::Dword(0)},
      {u"CMState", RegistryValue::Binary({1, 1, 1, 1})},
      {u"DragHover", RegistryValue::Dword(800)},
      {u"BreadcrumbIcons", RegistryValue::Dword(0)},
      {u"TabIcons", RegistryValue::Dword(1)},
      {u"Glass", RegistryValue::Dword(1)},
      {u"MaxHistory", RegistryValue::Dword(18)},
      {u"HistoryPaths", RegistryValue::Dword(0)},
      {u"ViewMode", RegistryValue::Dword(0xFFFFFFFF)},
      {u"LogonRestore", RegistryValue::Dword(1)},
      {u"HostBGSel", RegistryValue::Dword(1)},
      {u"TabDblClk", RegistryValue::Dword(0)},
      {u"ToolbarState", RegistryValue::Binary({1, 1, 1, 1})},
      // Computer, unless the shell gives it a path.
      {u"SetRoot",
       RegistryValue::String(ToU16(PathOrParsingName(PidlFromPath(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}").get())))},
      {u"SaveSession", RegistryValue::Dword(0)},
      {u"UseQelEIcon", RegistryValue::Dword(0)},
      {u"MouseAppCommand", RegistryValue::Dword(1)},
      {u"TabCloseButtons", RegistryValue::Dword(1)},
      {u"ClearHistoryOnExit", RegistryValue::Dword(0)},
      {u"Theme", RegistryValue::Dword(0)},
  };
  std::map<std::u16string, RegistryValue> stored;
  for (const auto& name : key->ValueNames()) stored[name] = *key->Read(name);
  EXPECT_EQ(stored.size(), 21u);
  EXPECT_EQ(stored, expected);
  // Computer's parsing name, whatever case the shell gives it.
  std::wstring setRoot = ToWide(stored[u"SetRoot"].text);
  ASSERT_FALSE(setRoot.empty());
  if (setRoot.rfind(L"::", 0) == 0) {
    EXPECT_EQ(_wcsicmp(setRoot.c_str(), L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"), 0);
  }
}

TEST_F(SettingsEndToEnd, EightByteViewRectMovesTheWindowAndKeepsTheDesignSize) {
  auto bytes = BoundsBytes(100, 50, 0, 0);
  bytes.resize(8);
  ProgramKey()->WriteBinary(u"ViewRect", bytes);

  RunningProgram program;
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  RECT r = WindowRectOf(main);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 832);
  EXPECT_EQ(r.bottom - r.top, 582);
  CloseAndWait(program, main);
  EXPECT_EQ(registry_.OpenKey(kProgramKeyPath)->ReadBinary(u"ViewRect"), BoundsBytes(100, 50, 832, 582));
}

TEST_F(SettingsEndToEnd, MaxStartsMaximisedAndClosingLeavesViewRectAsItWas) {
  const auto normal = BoundsBytes(120, 80, 700, 500);
  auto key = ProgramKey();
  key->WriteBinary(u"ViewRect", normal);
  key->WriteDword(u"Max", 1);

  RunningProgram program;
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  // Wine may report the window visible a moment before it reports it maximised.
  EXPECT_TRUE(WaitUntil([&] { return IsZoomed(main) != FALSE; }));
  CloseAndWait(program, main);

  EXPECT_EQ(key->ReadBinary(u"ViewRect"), normal);
  EXPECT_EQ(key->ReadDword(u"Max"), 1u);
  EXPECT_EQ(key->ValueNames().size(), 21u);
  // The next start is maximised again, and restoring returns to the stored bounds.
  RunningProgram again;
  main = again.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(main) != FALSE; }));
  PostMessageW(main, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsZoomed(main); }));
  // Wine may report the style before the bounds it restores.
  WaitUntil([&] {
    RECT w = WindowRectOf(main);
    return w.left == 120 && w.top == 80 && w.right == 820 && w.bottom == 580;
  }, 5000);
  RECT r = WindowRectOf(main);
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(r.right, 820);
  EXPECT_EQ(r.bottom, 580);
  CloseAndWait(again, main);
  EXPECT_EQ(key->ReadDword(u"Max"), 0u);
  EXPECT_EQ(key->ReadBinary(u"ViewRect"), normal);
}

// A start folder that is away for a while (a drive not connected, a folder renamed) is
// not forgotten: the window shows Computer meanwhile and the next start after the folder
// is back shows it again.
TEST_F(SettingsEndToEnd, StartFolderThatIsAwayKeepsItsSettingUntilItIsBack) {
  ScratchFolder scratch(L"Start");
  const std::wstring away = scratch.path() + L"\\Away";
  SetProgramString(L"SetRoot", away);
  const std::wstring computer = DisplayNameOf(PidlFromPath(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}").get());
  {
    RunningProgram program;
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitForTabTexts(main, {computer}));
    CloseAndWait(program, main);
  }
  EXPECT_EQ(registry_.OpenKey(kProgramKeyPath)->ReadString(u"SetRoot"), ToU16(away));

  scratch.Make(L"Away");
  {
    RunningProgram program;
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitForTabTexts(main, {L"Away"}));
    CloseAndWait(program, main);
  }
  auto stored = registry_.OpenKey(kProgramKeyPath)->ReadString(u"SetRoot");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(_wcsicmp(ToWide(*stored).c_str(), away.c_str()), 0);
}

// A window started on a folder of its own never needs the start folder: it leaves the
// setting exactly as stored. Its first new tab still opens there.
TEST_F(SettingsEndToEnd, AStartFolderNeverUsedIsWrittenBackAsStoredAndANewTabOpensIt) {
  ScratchFolder scratch(L"Start");
  scratch.Make(L"Away");
  const std::wstring other = scratch.Make(L"Other");
  const std::wstring stored = scratch.path() + L"\\AWAY\\";
  SetProgramString(L"SetRoot", stored);
  {
    RunningProgram program(Quoted(other));
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitForTabTexts(main, {L"Other"}));
    CloseAndWait(program, main);
  }
  EXPECT_EQ(registry_.OpenKey(kProgramKeyPath)->ReadString(u"SetRoot"), ToU16(stored));
  {
    RunningProgram program(Quoted(other));
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    Foreground(main);
    PressKey('T', /*ctrl=*/true);
    EXPECT_TRUE(WaitForTabTexts(main, {L"Other", L"Away"}));
    CloseAndWait(program, main);
  }
}

TEST_F(SettingsEndToEnd, EachWindowWritesOnlyWhatItChangedItself) {
  auto key = ProgramKey();
  key->WriteDword(u"DragHover", 400);
  RunningProgram first;
  HWND firstMain = first.WaitForMainWindow();
  ASSERT_NE(firstMain, nullptr);

  // The second window loads what the registry holds when it starts.
  key->WriteDword(u"DragHover", 1000);
  key->WriteDword(u"MaxHistory", 5);
  RunningProgram second;
  HWND secondMain = second.WaitForMainWindow();
  ASSERT_NE(secondMain, nullptr);
  ASSERT_NE(secondMain, firstMain);

  CloseAndWait(second, secondMain);
  EXPECT_EQ(key->ReadDword(u"DragHover"), 1000u);
  EXPECT_EQ(key->ReadDword(u"MaxHistory"), 5u);
  // The first window changed neither: its closing writes its place and leaves them.
  SetWindowPos(firstMain, nullptr, 30, 40, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitUntil([&] { return WindowRectOf(firstMain).left == 30; }));
  CloseAndWait(first, firstMain);
  EXPECT_EQ(key->ReadDword(u"DragHover"), 1000u);
  EXPECT_EQ(key->ReadDword(u"MaxHistory"), 5u);
  EXPECT_EQ(key->ReadBinary(u"ViewRect"), BoundsBytes(30, 40, 700, 500));
}

// The monitor of a running window waits on the shared named event, which only the
// notifications the monitors arm can signal, and resets it once the window has handled
// the report. A second change wakes it again: the notification was re-armed.
TEST_F(SettingsEndToEnd, RunningWindowFollowsChangesOfTheShellsNavigationPaneOptions) {
  auto advanced = registry_.CreateKey(kAdvancedPath);
  ASSERT_NE(advanced, nullptr);
  advanced->WriteDword(u"NavPaneShowAllFolders", 0);
  RunningProgram program;
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);

  unique_handle change;
  ASSERT_TRUE(WaitUntil([&] {
    change.reset(OpenEventW(SYNCHRONIZE, FALSE, L"RegMonitorChange"));
    return static_cast<bool>(change);
  }));

  for (const char16_t* name : {u"NavPaneShowAllFolders", u"UnrelatedSetting"}) {
    std::atomic<bool> woken = false;
    std::thread waiter([&] { woken = WaitForSingleObject(change.get(), 15000) == WAIT_OBJECT_0; });
    // The waiter may not wait yet when the first write lands, and the registry ignores a
    // write of the data a value already holds: keep writing new data until it wakes.
    DWORD writes = 0;
    EXPECT_TRUE(WaitUntil([&] {
      if (!woken) advanced->WriteDword(name, ++writes % 2);
      return woken.load();
    })) << ToWide(name).c_str();
    waiter.join();
    // Reset by the program's monitor after the window handled WM_REGCHANGED.
    EXPECT_TRUE(WaitUntil([&] { return WaitForSingleObject(change.get(), 0) == WAIT_TIMEOUT; }));
    EXPECT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, nullptr), 0);
  }
  advanced->DeleteValue(u"NavPaneShowAllFolders");
  advanced->DeleteValue(u"UnrelatedSetting");
  CloseAndWait(program, main);
  EXPECT_EQ(registry_.OpenKey(kProgramKeyPath)->ValueNames().size(), 21u);
}

}  // namespace
}  // namespace qel::test
