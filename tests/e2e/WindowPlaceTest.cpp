// Where the window opens and what closing keeps of its place, seen from outside: the
// window's rectangle on the screen and the "ViewRect" and "Max" values it leaves.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "settings/Win32Registry.h"

namespace qel::test {
namespace {


RECT WorkAreaOf(HWND hwnd) {
  MONITORINFO info{sizeof(info)};
  GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

std::string Describe(const RECT& r) {
  char text[80];
  snprintf(text, sizeof(text), "{%ld, %ld, %ld, %ld}", r.left, r.top, r.right, r.bottom);
  return text;
}

class WindowPlace : public ProgramTest {
 protected:
  WindowPlace() : ProgramTest(StartFolder::kProgramDefault) {}

  std::unique_ptr<RegistryKey> ProgramKey() { return registry_.CreateKey(kProgramKeyPath); }

  // A system command as the title bar's buttons and the task bar send it.
  static void SysCommand(HWND main, WPARAM command) { PostMessageW(main, WM_SYSCOMMAND, command, 0); }

  Win32Registry registry_;
};

// Bounds stored by another screen setup, or damaged: the window still opens where it can
// be reached, at a size that can be used, and closing keeps the corrected bounds.
TEST_F(WindowPlace, BoundsOffEveryMonitorOrWithoutSizeOpenOnTheWorkAreaAndAreSavedCorrected) {
  struct Row {
    const char* what;
    std::vector<uint8_t> viewRect;
    bool designSize;  // the stored size is unusable: the design size replaces it
  } rows[] = {
      // Three bytes replace the low bytes of the default left only.
      {"three_bytes", {0xFF, 0x7F, 0x00}, false},
      {"below_right", BoundsBytes(5000, 5000, 832, 582), false},
      {"above_left", BoundsBytes(-32768, -32768, 700, 500), false},
      {"far_left_of_int_range", BoundsBytes(INT32_MIN, 100, 700, 500), false},
      {"zero_size", BoundsBytes(100, 50, 0, 0), true},
      {"negative_size", BoundsBytes(100, 50, -640, -480), true},
      {"tiny_size", BoundsBytes(100, 50, 120, 90), true},
      {"zero_size_off_screen", BoundsBytes(40000, -40000, 0, 0), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ClearProgramRegistry();
    auto key = ProgramKey();
    key->WriteBinary(u"ViewRect", row.viewRect);

    RunningProgram program;
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    RECT r = WindowRectOf(main);
    RECT work = WorkAreaOf(main);
    EXPECT_TRUE(r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom)
        << Describe(r) << " outside " << Describe(work);
    EXPECT_GE(r.right - r.left, 200);
    EXPECT_GE(r.bottom - r.top, 150);
    if (row.designSize) {
      EXPECT_EQ(r.right - r.left, 832);
      EXPECT_EQ(r.bottom - r.top, 582);
    }
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(program.WaitForExit(), 0u);
    EXPECT_EQ(key->ReadBinary(u"ViewRect"), BoundsBytes(r));
  }
}

// Closed from the task bar while minimised, a window that was maximised before comes
// back maximised, over the same normal bounds.
TEST_F(WindowPlace, MaximisedThenMinimisedAndClosedFromTheTaskBarStaysMaximised) {
  const auto normal = BoundsBytes(150, 100, 700, 500);
  auto key = ProgramKey();
  key->WriteBinary(u"ViewRect", normal);

  RunningProgram program;
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  SysCommand(main, SC_MAXIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(main) != FALSE; }));
  SysCommand(main, SC_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(main) != FALSE; }));
  SysCommand(main, SC_CLOSE);
  ASSERT_EQ(program.WaitForExit(), 0u);
  EXPECT_EQ(key->ReadDword(u"Max"), 1u);
  EXPECT_EQ(key->ReadBinary(u"ViewRect"), normal);

  RunningProgram again;
  main = again.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return IsZoomed(main) != FALSE; }));
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(again.WaitForExit(), 0u);
}

// A window minimised and closed keeps the screen bounds it had before it was minimised.
TEST_F(WindowPlace, MovedThenMinimisedAndClosedKeepsItsScreenBounds) {
  RunningProgram program;
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  const RECT moved{210, 130, 210 + 640, 130 + 480};
  SetWindowPos(main, nullptr, moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitUntil([&] {
    RECT now = WindowRectOf(main);
    return EqualRect(&moved, &now) != FALSE;
  })) << Describe(WindowRectOf(main));
  SysCommand(main, SC_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(main) != FALSE; }));
  SysCommand(main, SC_CLOSE);
  ASSERT_EQ(program.WaitForExit(), 0u);
  auto key = ProgramKey();
  EXPECT_EQ(key->ReadBinary(u"ViewRect"), BoundsBytes(moved));
  EXPECT_EQ(key->ReadDword(u"Max"), 0u);

  // The next start opens there.
  RunningProgram again;
  main = again.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  RECT r = WindowRectOf(main);
  EXPECT_TRUE(EqualRect(&moved, &r)) << Describe(r);
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(again.WaitForExit(), 0u);
}

}  // namespace
}  // namespace qel::test
