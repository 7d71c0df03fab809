// The button bar as another program reads it: its buttons' windows left to right, and
// the breadcrumb bar beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"

namespace qel::test {
namespace {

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
  std::sort(bars.begin(), bars.end(), [](HWND a, HWND b) { return WindowRectOf(a).left < WindowRectOf(b).left; });
  return bars;
}

// The bars' windows come once the first folder has painted (the panel draws the bars
// until then): both bars, or none after the wait.
std::vector<HWND> WaitForBars(HWND main) {
  std::vector<HWND> bars;
  if (!WaitUntil([&] { return (bars = Bars(main)).size() == 2; })) return {};
  return bars;
}

std::vector<std::wstring> ShownButtons(HWND bar) {
  std::vector<HWND> buttons = ChildrenOfClass(bar, L"TQelComboButton");
  std::erase_if(buttons, [](HWND b) { return !IsWindowVisible(b); });
  std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) { return WindowRectOf(a).left < WindowRectOf(b).left; });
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

class ButtonBar : public ProgramTest {
 protected:
  ButtonBar() : ProgramTest(StartFolder::kProgramDefault) {}

  void ExpectRow(const std::vector<std::wstring>& expected) {
    HWND main = StartShowing({});
    ASSERT_NE(main, nullptr);
    std::vector<HWND> bars = WaitForBars(main);
    ASSERT_EQ(bars.size(), 2u);
    // The buttons' windows come once the first folder has painted; the bar draws them
    // until then.
    WaitUntil([&] { return ShownButtons(bars[0]) == expected; });
    EXPECT_EQ(ShownButtons(bars[0]), expected);
    // The breadcrumb bar starts 10 pixels right of the button bar, whose last button is "&Help".
    EXPECT_EQ(WindowRectOf(bars[1]).left, WindowRectOf(bars[0]).right + 10);
    std::vector<HWND> buttons = ChildrenOfClass(bars[0], L"TQelComboButton");
    auto help = std::find_if(buttons.begin(), buttons.end(), [](HWND b) { return WindowText(b) == L"&Help"; });
    ASSERT_NE(help, buttons.end());
    EXPECT_LE(WindowRectOf(*help).right, WindowRectOf(bars[0]).right);
    EXPECT_GE(WindowRectOf(*help).right, WindowRectOf(bars[0]).right - 2);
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

namespace qel::test {
namespace {

// Menus live inside the program's process, so another program tells them apart by the
// menu window's height: the Tabs menu is far taller than the Help menu's three items.
int ShownMenuHeight(DWORD processId) {
  HWND menuWindow = ShownMenuWindow(processId);
  if (!menuWindow) return 0;
  RECT r{};
  GetWindowRect(menuWindow, &r);
  return r.bottom - r.top;
}

// What the screen shows of a window.
std::vector<uint32_t> Pixels(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  OffsetRect(&r, -r.left, -r.top);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), r.right, -r.bottom, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT onScreen{};
  GetWindowRect(hwnd, &onScreen);
  BitBlt(dc, 0, 0, r.right, r.bottom, screen, onScreen.left, onScreen.top, SRCCOPY);
  std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                               static_cast<const uint32_t*>(bits) + static_cast<size_t>(r.right) * r.bottom);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The user clicks into the folder view, which takes the keyboard.
void FocusFolderView(HWND main) {
  // As a user does: first the window shows its folder (its title names it), then a click.
  WaitUntil([&] { return WindowText(main) != L"Qel Explorer"; });
  Foreground(main);
  HWND view = nullptr;
  WaitUntil([&] { return (view = VisibleFolderView(main)) != nullptr; });
  RECT client{};
  GetClientRect(view, &client);
  POINT at{client.right - 5, client.bottom - 5};
  ClientToScreen(view, &at);
  SetCursorPos(at.x, at.y);
  ClickWindow(view, client.right - 5, client.bottom - 5);
}

HWND ButtonWithText(HWND bar, const std::wstring& text) {
  for (HWND b : ChildrenOfClass(bar, L"TQelComboButton"))
    if (WindowText(b) == text) return b;
  return nullptr;
}

TEST_F(ButtonBar, AltShowsTheUnderlinesAndAltVOpensTheViewMenu) {
  RunningProgram program;
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  const std::vector<HWND> bars = WaitForBars(main);
  ASSERT_EQ(bars.size(), 2u);
  HWND bar = bars[0];
  HWND tabs = nullptr;
  WaitUntil([&] { return (tabs = ButtonWithText(bar, L"&Tabs")) != nullptr; });
  ASSERT_NE(tabs, nullptr);
  FocusFolderView(main);
  std::vector<uint32_t> plain = Pixels(tabs);
  PressKey(VK_MENU);
  EXPECT_TRUE(WaitUntil([&] { return Pixels(tabs) != plain; })) << "no underline appeared";

  PressKey('V', false, false, /*alt=*/true);
  EXPECT_TRUE(WaitUntil([&] { return ShownMenuHeight(program.id()) > 150; })) << "the View menu did not open";
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return ShownMenuWindow(program.id()) == nullptr; }));
}

TEST_F(ButtonBar, WithOneMenuOpenRestingOnAnotherMenuButtonOpensItsMenu) {
  RunningProgram program;
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  const std::vector<HWND> bars = WaitForBars(main);
  ASSERT_EQ(bars.size(), 2u);
  HWND bar = bars[0];
  FocusFolderView(main);
  PressKey('T', false, false, /*alt=*/true);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenuHeight(program.id()) > 150; }));
  RECT help = WindowRectOf(ButtonWithText(bar, L"&Help"));
  SetCursorPos((help.left + help.right) / 2, (help.top + help.bottom) / 2);
  mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
  // Help Topics, a separator and About.
  EXPECT_TRUE(WaitUntil([&] {
    int height = ShownMenuHeight(program.id());
    return height > 0 && height < 100;
  }));
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return ShownMenuWindow(program.id()) == nullptr; }));
}

}  // namespace
}  // namespace qel::test
