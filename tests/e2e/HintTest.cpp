// Hints and glass of the running program as a user meets them: the system's tooltip over
// the button bar's buttons, and a plain navigation panel (Wine has no composition) that
// stays plain and responsive when the computer wakes.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"

namespace qel::test {
namespace {

// Windows of a class below `parent`, left to right on the screen.
std::vector<HWND> DescendantsLeftToRight(HWND parent, const wchar_t* className, bool visibleOnly) {
  struct Search {
    const wchar_t* cls;
    bool visibleOnly;
    std::vector<HWND> found;
  } search{className, visibleOnly, {}};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (ClassOf(child) == s->cls && (!s->visibleOnly || IsWindowVisible(child))) s->found.push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  std::sort(search.found.begin(), search.found.end(),
            [](HWND a, HWND b) { return WindowRectOf(a).left < WindowRectOf(b).left; });
  return search.found;
}

// The button bar is the leftmost TQelComboHost; its buttons read Back, Forward, Up,
// History, then the menu buttons.
std::vector<HWND> BarButtons(HWND main) {
  std::vector<HWND> bars = DescendantsLeftToRight(main, L"TQelComboHost", true);
  if (bars.empty()) return {};
  return DescendantsLeftToRight(bars.front(), L"TQelComboButton", true);
}

// The texts of the program's visible tooltips.
std::vector<std::wstring> ShownTooltips(DWORD processId) {
  std::vector<std::wstring> texts;
  for (HWND tip : TopLevelWindowsOf(processId, L"tooltips_class32"))
    if (IsWindowVisible(tip)) texts.push_back(TooltipText(tip));
  return texts;
}

void RestPointerOn(HWND hwnd) {
  const RECT r = WindowRectOf(hwnd);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void MovePointerAway() { SetCursorPos(5, GetSystemMetrics(SM_CYSCREEN) - 5); }

class Hints : public ProgramTest {
 protected:
  Hints() : ProgramTest(StartFolder::kProgramDefault) {}
  void SetUp() override {
    ProgramTest::SetUp();
    MovePointerAway();
  }
  void TearDown() override {
    MovePointerAway();
    ProgramTest::TearDown();
  }
};

TEST_F(Hints, RestingThePointerOnBackShowsTheSystemTooltipBack) {
  RunningProgram program;
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  std::vector<HWND> buttons;
  ASSERT_TRUE(WaitUntil([&] {
    buttons = BarButtons(main);
    return buttons.size() >= 4;
  }));
  const DWORD pid = program.id();
  using Texts = std::vector<std::wstring>;

  RestPointerOn(buttons[0]);
  EXPECT_TRUE(WaitUntil([&] { return ShownTooltips(pid) == Texts{L"Back"}; }))
      << ShownTooltips(pid).size() << " tooltips";

  // Moving on to Forward replaces the tooltip.
  RestPointerOn(buttons[1]);
  EXPECT_TRUE(WaitUntil([&] { return ShownTooltips(pid) == Texts{L"Forward"}; }));

  // Away from the window, no tooltip stays.
  MovePointerAway();
  EXPECT_TRUE(WaitUntil([&] { return ShownTooltips(pid).empty(); }));
}

// The panel's colour at a point of its top band, above the bars.
COLORREF PanelPixel(HWND main) {
  std::vector<HWND> bars = DescendantsLeftToRight(main, L"TQelComboHost", true);
  if (bars.empty()) return CLR_INVALID;
  HWND panel = GetParent(bars.front());
  const RECT r = WindowRectOf(panel);
  HDC screen = GetDC(nullptr);
  const COLORREF color = GetPixel(screen, r.right - 3, r.top + 1);
  ReleaseDC(nullptr, screen);
  return color;
}

int BarTopInPanel(HWND bar) {
  RECT r = WindowRectOf(bar);
  MapWindowPoints(nullptr, GetParent(bar), reinterpret_cast<POINT*>(&r), 2);
  return r.top;
}

TEST_F(Hints, WithoutCompositionThePanelStaysPlainAndAWakingComputerLeavesItSo) {
  RunningProgram program;
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  std::vector<HWND> bars;
  ASSERT_TRUE(WaitUntil([&] {
    bars = DescendantsLeftToRight(main, L"TQelComboHost", true);
    return bars.size() == 2 && PanelPixel(main) == RGB(255, 255, 255);
  }));
  for (HWND bar : bars) EXPECT_EQ(BarTopInPanel(bar), 6);

  // Woken from standby with the Glass setting on (the default): the glass is switched off
  // and, composition missing, not on again; the window keeps answering meanwhile.
  LRESULT answer = 0;
  DWORD took = 0;
  HANDLE woken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread wake([&] {
    const DWORD start = GetTickCount();
    answer = SendMessageW(main, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
    took = GetTickCount() - start;
    SetEvent(woken);
  });
  int answers = 0;
  while (WaitForSingleObject(woken, 0) == WAIT_TIMEOUT) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &result)) ++answers;
    WaitForSingleObject(woken, 100);
  }
  wake.join();
  CloseHandle(woken);
  EXPECT_EQ(answer, 1);
  EXPECT_GE(took, 2000u) << "two waits of a second";
  EXPECT_GE(answers, 5);
  EXPECT_EQ(PanelPixel(main), RGB(255, 255, 255));
  for (HWND bar : bars) EXPECT_EQ(BarTopInPanel(bar), 6);
}

}  // namespace
}  // namespace qel::test
