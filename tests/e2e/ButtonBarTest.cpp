// The button bar as another program reads it: its buttons' windows left to right, and
// the breadcrumb bar beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"

namespace qel::test {
namespace {

std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* className) {
  struct Search {
    HWND parent;
    const wchar_t* cls;
    std::vector<HWND> found;
  } search{parent, className, {}};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (GetParent(child) == s->parent && ClassOf(child) == s->cls) s->found.push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

RECT ScreenRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// The bars are the TQelComboHost windows of the navigation panel, left to right.
std::vector<HWND> Bars(HWND main) {
  std::vector<HWND> bars;
  EnumChildWindows(
      main,
      [](HWND child, LPARAM lp) -> BOOL {
        if (ClassOf(child) == L"TQelComboHost") reinterpret_cast<std::vector<HWND>*>(lp)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&bars));
  std::sort(bars.begin(), bars.end(), [](HWND a, HWND b) { return ScreenRect(a).left < ScreenRect(b).left; });
  return bars;
}

std::vector<std::wstring> ShownButtons(HWND bar) {
  std::vector<HWND> buttons = ChildrenOfClass(bar, L"TQelComboButton");
  std::erase_if(buttons, [](HWND b) { return !IsWindowVisible(b); });
  std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) { return ScreenRect(a).left < ScreenRect(b).left; });
  std::vector<std::wstring> texts;
  for (HWND b : buttons) texts.push_back(WindowText(b));
  return texts;
}

void SetToolbarState(const BYTE (&state)[4]) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\QelExplorer", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                  nullptr);
  RegSetValueExW(key, L"ToolbarState", 0, REG_BINARY, state, 4);
  RegCloseKey(key);
}

class ButtonBar : public testing::Test {
 protected:
  void SetUp() override {
    QEL_REQUIRE_PRIVATE_PREFIX();
    ClearProgramRegistry();
  }
  void TearDown() override { ClearProgramRegistry(); }

  void ExpectRow(const std::vector<std::wstring>& expected) {
    RunningProgram program;
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    std::vector<HWND> bars = Bars(main);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(ShownButtons(bars[0]), expected);
    // The breadcrumb bar starts 10 pixels right of the button bar, whose last button is "&Help".
    EXPECT_EQ(ScreenRect(bars[1]).left, ScreenRect(bars[0]).right + 10);
    std::vector<HWND> buttons = ChildrenOfClass(bars[0], L"TQelComboButton");
    auto help = std::find_if(buttons.begin(), buttons.end(), [](HWND b) { return WindowText(b) == L"&Help"; });
    ASSERT_NE(help, buttons.end());
    EXPECT_LE(ScreenRect(*help).right, ScreenRect(bars[0]).right);
    EXPECT_GE(ScreenRect(*help).right, ScreenRect(bars[0]).right - 2);
  }
};

TEST_F(ButtonBar, ReadsLikeAMenuBarAfterTheNavigationButtons) {
  ExpectRow({L"Back", L"Forward", L"Up", L"History", L"&Tabs", L"&Edit", L"&View", L"F&avorites", L"&Help"});
}

TEST_F(ButtonBar, ToolbarStateHidesForwardAndHistoryAndTheRowCloses) {
  const BYTE state[4] = {1, 0, 1, 0};
  SetToolbarState(state);
  ExpectRow({L"Back", L"Up", L"&Tabs", L"&Edit", L"&View", L"F&avorites", L"&Help"});
}

}  // namespace
}  // namespace qel::test
