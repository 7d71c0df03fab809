// The window's own parts at the DPI of the prefix the suite runs in (LogPixels): read
// from outside, each is its 96-DPI place and size times DPI/96, within a pixel, and no
// caption is cut. scripts/dpi-check.sh runs this suite at 96, 120, 144 and 192 DPI.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "app/Commands.h"

namespace qel::test {
namespace {

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// A rectangle in the main window's client coordinates.
RECT InClient(HWND main, HWND child) {
  RECT rect = WindowRectOf(child);
  MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// "left,top widthxheight", for the messages.
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

// Each edge within a pixel of the 96-DPI one scaled; a negative `width96` leaves the
// width alone (it reaches the window's right edge, or comes from a text).
void ExpectScaled(const RECT& actual, int left96, int top96, int width96, int height96, int dpi,
                  const std::string& what) {
  const double k = dpi / 96.0;
  SCOPED_TRACE(what + " at " + std::to_string(dpi) + " DPI: " + Text(actual));
  EXPECT_LE(std::abs(actual.left - left96 * k), 1.0);
  EXPECT_LE(std::abs(actual.top - top96 * k), 1.0);
  EXPECT_LE(std::abs(actual.bottom - (top96 + height96) * k), 1.0);
  if (width96 >= 0) EXPECT_LE(std::abs(actual.right - (left96 + width96) * k), 1.0);
}

std::vector<HWND> Bars(HWND main) {
  std::vector<HWND> bars = DescendantsOfClass(main, L"TQelComboHost");
  std::sort(bars.begin(), bars.end(), [](HWND a, HWND b) { return WindowRectOf(a).left < WindowRectOf(b).left; });
  return bars;
}

// The interface font as the program makes it for `dpi`: the icon font's face, 9 points
// for "Segoe UI", else 8.
HFONT InterfaceFont(int dpi) {
  LOGFONTW icon{};
  SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(icon), &icon, 0);
  LOGFONTW font{};
  wcsncpy(font.lfFaceName, icon.lfFaceName, LF_FACESIZE - 1);
  font.lfHeight = -MulDiv(std::wstring(icon.lfFaceName) == L"Segoe UI" ? 9 : 8, dpi, 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  return CreateFontIndirectW(&font);
}

int TextWidth(HFONT font, const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

std::wstring WithoutMark(std::wstring text) {
  std::erase(text, L'&');
  return text;
}

// WM_DPICHANGED as the system sends it: the suggested rectangle lies in the window's own
// process, which the message does not cross to.
bool SendDpiChanged(HWND main, int dpi, const RECT& suggested) {
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, ProcessOf(main));
  if (!process) return false;
  void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  bool sent = remote && WriteProcessMemory(process, remote, &suggested, sizeof(suggested), nullptr);
  if (sent) SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return sent;
}

class DpiLayout : public ProgramTest {
 protected:
  DpiLayout() : ProgramTest(L"Root", {L"A folder with a fairly long name"}) {}

  // A window with two tabs, its bars and their buttons' windows made.
  HWND StartWithBars() {
    HWND main = StartWithTabs({L"A folder with a fairly long name"});
    if (!main) return nullptr;
    if (!WaitForBarButton(main, L"&Help") || !WaitUntil([&] { return Bars(main).size() == 2; })) return nullptr;
    return main;
  }

  // The panel, the strip, the bars and the fixed-size buttons where the window's DPI puts
  // them; the strip and the breadcrumb bar reach to the window's right side.
  void ExpectLayoutAt(HWND main, int dpi) {
    HWND panel = DescendantsOfClass(main, L"TQelNavigationPanel").at(0);
    ExpectScaled(InClient(main, panel), 0, 0, -1, 63, dpi, "the panel");
    HWND strip = DescendantsOfClass(main, L"TQelAeroTabHost").at(0);
    ExpectScaled(InClient(main, strip), 4, 39, -1, 24, dpi, "the strip");
    const std::vector<HWND> tabs = TabWindows(main);
    ASSERT_EQ(tabs.size(), 2u);
    // The first tab starts the strip; the second follows it without a gap.
    RECT first = InClient(main, tabs[0]);
    ExpectScaled(first, 4, 39, -1, 24, dpi, "the first tab");
    RECT second = InClient(main, tabs[1]);
    EXPECT_EQ(second.left, first.right);
    EXPECT_EQ(second.top, first.top);
    EXPECT_EQ(second.bottom, first.bottom);

    std::vector<HWND> bars = Bars(main);
    ASSERT_EQ(bars.size(), 2u);
    const RECT buttonBar = InClient(main, bars[0]);
    ExpectScaled(buttonBar, 1, 6, -1, 25, dpi, "the button bar");
    const RECT crumbs = InClient(main, bars[1]);
    ExpectScaled(RECT{crumbs.left - buttonBar.right, crumbs.top, 0, crumbs.bottom}, 10, 6, -1, 25, dpi,
                 "the breadcrumb bar beside it");
    // The picture buttons first, each 23 high at 96 DPI: Back and Forward with their
    // history arrows 36 wide, Up and History 22, edge to edge from x = 2.
    const struct {
      const wchar_t* hint;
      int left96, width96;
    } pictures[] = {{L"Back", 2, 36}, {L"Forward", 38, 36}, {L"Up", 74, 22}, {L"History", 96, 22}};
    for (const auto& picture : pictures) {
      HWND button = ShownBarButton(main, picture.hint);
      ASSERT_NE(button, nullptr) << Narrow(std::wstring(picture.hint));
      RECT inBar = WindowRectOf(button);
      MapWindowPoints(nullptr, bars[0], reinterpret_cast<POINT*>(&inBar), 2);
      ExpectScaled(inBar, picture.left96, 1, picture.width96, 23, dpi, "the " + Narrow(std::wstring(picture.hint)) + " button");
    }
  }

  // Every shown caption fits its button or tab in the font of that DPI.
  void ExpectNoTextCut(HWND main, int dpi) {
    HFONT font = InterfaceFont(dpi);
    for (HWND bar : Bars(main)) {
      for (HWND button : ChildrenOfClass(bar, L"TQelComboButton")) {
        const std::wstring caption = WindowText(button);
        if (!IsWindowVisible(button) || caption == L"Back" || caption == L"Forward" || caption == L"Up" ||
            caption == L"History")
          continue;
        const RECT r = WindowRectOf(button);
        // The current folder's crumb, too long for the bar, is shortened on purpose to end
        // where the row may end (40 pixels at 96 DPI before the bar's edge).
        if (bar == Bars(main).back() && r.right == WindowRectOf(bar).right - MulDiv(40, dpi, 96)) continue;
        EXPECT_GE(r.right - r.left, TextWidth(font, WithoutMark(caption))) << "\"" << Narrow(caption) << "\" at " << dpi;
      }
    }
    for (HWND tab : TabWindows(main)) {
      const std::wstring caption = WindowText(tab);
      const RECT r = WindowRectOf(tab);
      // The icon's and the close button's rooms come on top of the caption's.
      EXPECT_GE(r.right - r.left, TextWidth(font, caption) + MulDiv(20 + 18, dpi, 96))
          << "\"" << Narrow(caption) << "\" at " << dpi;
    }
    DeleteObject(font);
  }
};

TEST_F(DpiLayout, ThePanelTheStripAndTheBarsAreTheir96DpiBoundsScaled) {
  HWND main = StartWithBars();
  ASSERT_NE(main, nullptr);
  const int dpi = ScreenDpi();
  ExpectLayoutAt(main, dpi);
  ExpectNoTextCut(main, dpi);
}

// Wine has one screen and one DPI: the test sends what Windows sends when the window
// moves to a monitor of twice the DPI, then back.
TEST_F(DpiLayout, ANewDpiTakesTheSuggestedRectangleAndRebuildsThePartsForIt) {
  HWND main = StartWithBars();
  ASSERT_NE(main, nullptr);
  const int dpi = ScreenDpi();
  const RECT before = WindowRectOf(main);
  // What the system would suggest is twice the size; the virtual screen is smaller than
  // that, and a window is never made larger than the screen.
  RECT suggested{20, 10, 1020, 710};
  ASSERT_TRUE(SendDpiChanged(main, dpi * 2, suggested));
  const RECT after = WindowRectOf(main);
  EXPECT_EQ(Text(after), Text(suggested));
  ExpectLayoutAt(main, dpi * 2);
  ExpectNoTextCut(main, dpi * 2);

  ASSERT_TRUE(SendDpiChanged(main, dpi, before));
  EXPECT_EQ(Text(WindowRectOf(main)), Text(before));
  ExpectLayoutAt(main, dpi);
  ExpectNoTextCut(main, dpi);
}

// The controls right below `parent` that stand side by side: a tab control's pages lie
// over it, and a group box frames the controls in it.
std::vector<HWND> SideBySideControls(HWND parent) {
  std::vector<HWND> controls;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring cls = ClassOf(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (cls == L"#32770" || cls == WC_TABCONTROLW) continue;
    if (cls == L"Button" && (style & BS_TYPEMASK) == BS_GROUPBOX) continue;
    controls.push_back(child);
  }
  return controls;
}

std::string Described(HWND control) {
  return Narrow(ClassOf(control)) + " \"" + Narrow(WindowText(control)) + "\" " + Text(WindowRectOf(control));
}

// No control leaves the client area of its parent (the dialog or a page of it), and no
// two overlap.
void ExpectNoOverlaps(HWND parent, const std::string& what) {
  RECT client{};
  GetClientRect(parent, &client);
  MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const std::vector<HWND> controls = SideBySideControls(parent);
  for (size_t i = 0; i < controls.size(); ++i) {
    const RECT a = WindowRectOf(controls[i]);
    RECT inside{};
    IntersectRect(&inside, &a, &client);
    EXPECT_TRUE(EqualRect(&inside, &a)) << what << ": " << Described(controls[i]) << " leaves " << Text(client);
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const RECT b = WindowRectOf(controls[j]);
      RECT both{};
      EXPECT_FALSE(IntersectRect(&both, &a, &b)) << what << ": " << Described(controls[i]) << " overlaps "
                                                 << Described(controls[j]);
    }
  }
}

void ExpectDialogLaidOut(HWND dialog, const std::string& what) {
  ExpectNoOverlaps(dialog, what);
  for (HWND page : ChildrenOfClass(dialog, L"#32770")) ExpectNoOverlaps(page, what + ", a page");
}

TEST_F(DpiLayout, TheDialogsKeepTheirControlsApartAndInside) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  const struct {
    unsigned command;
    const wchar_t* title;
  } dialogs[] = {
      {kCmdOptions, L"Options"},
      {kCmdCustomFilter, L"Custom Filter"},
      {kCmdEditFavorites, L"Edit Favorites"},
      {kCmdAddThisFolder, L"Add Favorite"},  // the naming prompt
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(Narrow(std::wstring(d.title)) + " at " + std::to_string(ScreenDpi()) + " DPI");
    PostMessageW(main, WM_COMMAND, d.command, 0);
    HWND dialog = WaitForDialogTitled(program_->id(), d.title);
    ASSERT_NE(dialog, nullptr);
    ExpectDialogLaidOut(dialog, Narrow(std::wstring(d.title)));
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  }
}

}  // namespace
}  // namespace qel::test
