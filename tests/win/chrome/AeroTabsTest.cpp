/*
 * Drives a tab strip as the system would, by window messages, direct calls and one injected mouse
 * click, then checks window texts, positions, raised events and single pixels. The fixture makes a
 * hidden frame and a font for each test, and a test puts one strip into that frame, either with a
 * window at once or with the window made later. Painting is judged by having the strip or its
 * parent draw into a memory bitmap and reading colours back at points worked out from the tab
 * rectangles. A strip must be gone before its frame, font or image list is destroyed, and teardown
 * keeps to that order even after a failed assertion has left a test early.
 */
#include "../../support/Wait.h"
#include "chrome/AeroTabs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "chrome/ArgbCanvas.h"
#include "win/Text.h"

namespace qel {
namespace {

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// A RECT is laid out as two POINTs, so one call with a count of 2 maps both corners. The null
// source window stands for the screen.
RECT RectInParent(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Reads the window's own style bit because IsWindowVisible also needs all ancestors to be visible,
// and most tests never show the frame.
bool Visible(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

using test::WaitUntil;

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// A 32-bit top-down DIB the strip renders into through WM_PRINTCLIENT.
class Snapshot {
 public:
  // PRF_CHILDREN matters here: the tabs and close buttons are windows of their own and would be
  // left out of the picture without it. SendMessageW returns only when the drawing is done, so the
  // bitmap is complete when the constructor ends.
  Snapshot(HWND strip, int width, int height)
      : Snapshot(width, height, [strip](HDC dc) {
          SendMessageW(strip, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_CHILDREN);
        }) {}
  // What `draw` leaves on pixels first set to 0xDEADBEEF.
  Snapshot(int width, int height, const std::function<void(HDC)>& draw) : width_(width) {
    BITMAPINFO info{};
    // The negative height makes row 0 the top row, and 32-bit rows need no padding, so pixel (x,
    // y) is simply at y * width + x.
    info.bmiHeader = {sizeof(info.bmiHeader), width, -height, 1, 32, BI_RGB};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    // The DC's first bitmap is kept so that the destructor can put it back: a bitmap cannot be
    // deleted while it is selected into a DC.
    old_ = SelectObject(dc_, bitmap_);
    std::fill(bits_, bits_ + width * height, kUntouched);
    draw(dc_);
    // GDI may batch its calls, and bits_ is read directly rather than through GDI, so the batch
    // has to be flushed before the first read.
    GdiFlush();
  }
  // No properly premultiplied colour can equal this value, because its blue 0xEF is larger than
  // its alpha 0xDE. A pixel that still holds it was therefore not painted.
  static constexpr uint32_t kUntouched = 0xDEADBEEFu;
  ~Snapshot() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // There is no bounds check, so x and y must lie within the size given to the constructor.
  uint32_t operator()(int x, int y) const { return bits_[y * width_ + x]; }

 private:
  int width_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

std::string Hex(uint32_t value) {
  char text[16];
  snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(value));
  return text;
}

// A colour stated as straight ARGB reads back premultiplied from the DIB; the cleared
// RGB(5, 0, 0) under a translucent fill may add a few units of red.
testing::AssertionResult ArgbNear(uint32_t pixel, uint32_t straightArgb) {
  // For example, 0xA0FFFFFF is expected in the bitmap as 0xA0A0A0A0, white scaled by alpha 160 of
  // 255.
  uint32_t expected = Premultiply(straightArgb);
  for (int shift = 0; shift < 32; shift += 8) {
    int a = (pixel >> shift) & 0xFF, b = (expected >> shift) & 0xFF;
    // Shift 24 is the alpha byte and must match exactly; red, green and blue may be off by up to
    // 3.
    if (std::abs(a - b) > (shift == 24 ? 0 : 3))
      return testing::AssertionFailure() << "pixel " << Hex(pixel) << ", expected about " << Hex(expected) << " ("
                                         << Hex(straightArgb) << " premultiplied)";
  }
  return testing::AssertionSuccess();
}

// Drops the alpha byte for comparisons where only the colour counts, such as pixels copied from
// the screen or painted the plain way.
uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }
// A COLORREF keeps red in its lowest byte while a DIB pixel keeps blue there, so the channels are
// swapped: RGB(251, 197, 148) becomes 0xFBC594.
uint32_t RgbOf(COLORREF c) { return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }

class AeroTabsTest : public ::testing::Test {
 protected:
  // The frame draws the strip in its place until the strip has a window, as the program's
  // panel does.
  static inline TQelAeroTabHost* stripDrawnByFrame_ = nullptr;
  // A window procedure has no fixture object to work with, which is why the strip it draws is held
  // in a static pointer. While that pointer is null, painting falls through to the default
  // procedure and the class's white brush.
  static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT && stripDrawnByFrame_) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // The background goes down first, since the strip is then drawn over it in the same DC.
      FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      stripDrawnByFrame_->PaintInParent(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &FrameProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QelTabStripTestFrame";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // The result is not checked: after the first test in a process the class already exists and
    // registering it again fails without harm. What counts is whether the window below can be
    // made.
    RegisterClassW(&wc);
    // A popup without a border has a client area as large as the window, 900 by 80, and it stays
    // hidden until a test shows it.
    frame_ = CreateWindowExW(0, L"QelTabStripTestFrame", L"Tab strip test", WS_POPUP | WS_CLIPCHILDREN, 40, 40, 900,
                             80, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(frame_);
    font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  }

  void TearDown() override {
    // A failed ASSERT returns from the test body before its own reset of this pointer, so it is
    // cleared here before the strip it points to is destroyed.
    stripDrawnByFrame_ = nullptr;
    // The strip's windows are children of the frame and use the font, so the strip goes first and
    // the font last.
    strip_.reset();
    if (frame_) DestroyWindow(frame_);
    if (font_) DeleteObject(font_);
  }

  // Puts the strip at the frame's top left corner, 24 pixels high, so strip and frame coordinates
  // agree. The fixture owns the strip, and the returned reference ends with the next MakeStrip
  // call or strip_.reset().
  TQelAeroTabHost& MakeStrip(int width, Composition composition = Composition::kOff) {
    strip_ = std::make_unique<TQelAeroTabHost>();
    EXPECT_TRUE(strip_->Create(frame_, RECT{0, 0, width, 24}, composition));
    strip_->SetFont(font_);
    return *strip_;
  }

  static std::vector<HWND> TabWindows(HWND strip) {
    std::vector<HWND> tabs;
    for (HWND child = GetWindow(strip, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (ClassOf(child) == L"TQelAeroTab") tabs.push_back(child);
    // Child windows are listed in z-order, which need not be the order of the tabs, so they are
    // sorted by their left edges.
    std::sort(tabs.begin(), tabs.end(), [](HWND a, HWND b) { return RectInParent(a).left < RectInParent(b).left; });
    return tabs;
  }

  // Works out the width of an uncut tab from the text measured in the strip's own font, plus 12
  // pixels of padding and 18 for the close button. A caption measuring 50 pixels needs a tab of
  // 80.
  int FullWidth(const std::wstring& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx + 12 + 18;  // no icon; close buttons shown
  }

  HWND frame_ = nullptr;
  HFONT font_ = nullptr;
  std::unique_ptr<TQelAeroTabHost> strip_;
};

TEST_F(AeroTabsTest, WindowsCarryTheirClassNamesAndTabTextsFollowCaptions) {
  TQelAeroTabHost& strip = MakeStrip(600);
  strip.AddTab(u"Documents");
  TQelAeroTab* music = strip.AddTab(u"Music & Video");
  EXPECT_EQ(ClassOf(strip.hwnd()), L"TQelAeroTabHost");

  std::vector<HWND> tabs = TabWindows(strip.hwnd());
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(TextOf(tabs[0]), L"Documents");
  EXPECT_EQ(TextOf(tabs[1]), L"Music & Video");
  EXPECT_EQ(tabs[1], music->hwnd());
  for (HWND tab : tabs) {
    HWND button = GetWindow(tab, GW_CHILD);
    ASSERT_TRUE(button);
    EXPECT_EQ(ClassOf(button), L"TQelCloseBtn");
    EXPECT_TRUE(Visible(button));
  }

  music->SetCaption(u"Pictures");
  EXPECT_EQ(TextOf(tabs[1]), L"Pictures");
  // A gapless row, each tab as wide as its caption needs.
  EXPECT_EQ(RectInParent(tabs[0]).left, 0);
  EXPECT_EQ(RectInParent(tabs[1]).left, RectInParent(tabs[0]).right);
  // The new caption must have changed the layout as well as the window text, with no further call
  // from the owner.
  EXPECT_EQ(RectInParent(tabs[1]).right - RectInParent(tabs[1]).left, FullWidth(L"Pictures"));
  EXPECT_EQ(RectInParent(tabs[1]).bottom, 24);
}

// The main window shows before its strip has a window: the panel draws the empty strip,
// and the window paints the same pixels in the same place once it comes.
TEST_F(AeroTabsTest, AStripMadeLaterIsDrawnByItsParentAsItsWindowPaintsItThen) {
  for (Composition composition : {Composition::kOff, Composition::kOn}) {
    SCOPED_TRACE(composition == Composition::kOn ? "glass way" : "plain way");
    strip_ = std::make_unique<TQelAeroTabHost>();
    TQelAeroTabHost& strip = *strip_;
    strip.CreateLater(frame_, RECT{10, 30, 610, 54}, composition);
    // The answer is fixed so that the glass way does not depend on whether the desktop running the
    // test has composition on.
    strip.SetCompositionActiveQuery([] { return true; });
    strip.SetGlassEnabled(composition == Composition::kOn);
    strip.SetFont(font_);
    ASSERT_EQ(strip.hwnd(), nullptr);
    ASSERT_TRUE(strip.Exists());
    // Resized as the window's width changes before the strip has a window.
    const RECT bounds{10, 40, 510, 64};
    strip.SetBounds(bounds);
    const RECT placed = strip.Bounds();
    EXPECT_TRUE(EqualRect(&placed, &bounds));
    auto drawnInParent = [&] {
      return Snapshot(500, 24, [&](HDC dc) {
        // Moves the parent's point (10, 40) to pixel (0, 0). The strip draws in parent
        // coordinates, and the snapshot is only as large as the strip.
        SetViewportOrgEx(dc, -bounds.left, -bounds.top, nullptr);
        strip.PaintInParent(dc);
      });
    };
    const Snapshot byTheParent = drawnInParent();

    ASSERT_TRUE(strip.MakeWindow());
    ASSERT_NE(strip.hwnd(), nullptr);
    const RECT made = RectInParent(strip.hwnd());
    EXPECT_TRUE(EqualRect(&made, &bounds));
    const Snapshot byItsWindow(strip.hwnd(), 500, 24);
    // Two blank pictures would also be equal, so pixels left unpainted are counted separately from
    // pixels that differ.
    int differing = 0, untouched = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 500; ++x) {
        differing += byTheParent(x, y) != byItsWindow(x, y);
        untouched += byTheParent(x, y) == Snapshot::kUntouched;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(untouched, 0);
    // The plain way continues the row's bottom line across the empty strip; glass shows
    // through the glass way's.
    if (composition == Composition::kOff)
      EXPECT_EQ(Rgb(byTheParent(250, 23)), RgbOf(strip.BorderColor()));
    else
      EXPECT_EQ(byTheParent(250, 23) >> 24, 0u);
    // With its window the strip paints itself: the parent draws nothing more there.
    const Snapshot afterwards = drawnInParent();
    int drawn = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 500; ++x) drawn += afterwards(x, y) != Snapshot::kUntouched;
    EXPECT_EQ(drawn, 0);
    // Tabs go into the window made.
    strip.AddTab(u"Documents");
    EXPECT_EQ(TabWindows(strip.hwnd()).size(), 1u);
  }
}

// What the screen shows in the strip's place once its window is made over a shown parent:
// the strip, whether the parent had drawn it there already (the window then starts valid)
// or had not painted yet (the window paints itself).
TEST_F(AeroTabsTest, AStripMadeOverAShownParentShowsOnTheScreenWhetherTheParentHadDrawnIt) {
  const RECT bounds{10, 30, 510, 54};
  for (bool parentPainted : {true, false}) {
    SCOPED_TRACE(parentPainted ? "parent painted" : "parent not painted yet");
    strip_ = std::make_unique<TQelAeroTabHost>();
    TQelAeroTabHost& strip = *strip_;
    strip.CreateLater(frame_, bounds, Composition::kOff);
    strip.SetFont(font_);
    stripDrawnByFrame_ = &strip;
    ShowWindow(frame_, SW_SHOWNA);
    // With RDW_UPDATENOW the frame paints before the call returns; without it the area stays
    // invalid, as in a window that has just been shown.
    RedrawWindow(frame_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | (parentPainted ? RDW_UPDATENOW : 0));
    RECT pending{};
    // Makes sure the round really starts in the state it is named after: an update area is pending
    // exactly when the parent has not painted.
    ASSERT_EQ(GetUpdateRect(frame_, &pending, FALSE) != FALSE, !parentPainted);

    ASSERT_TRUE(strip.MakeWindow());
    UpdateWindow(frame_);
    const Snapshot itsPixels(strip.hwnd(), 500, 24);
    // Copies from the frame's window DC, so this is what was really painted there, while itsPixels
    // is a fresh rendering asked of the strip.
    const Snapshot onTheScreen(500, 24, [&](HDC dc) {
      HDC window = GetDC(frame_);
      BitBlt(dc, 0, 0, 500, 24, window, bounds.left, bounds.top, SRCCOPY);
      ReleaseDC(frame_, window);
    });
    int differing = 0;
    // Alpha is left out because screen pixels carry no useful alpha byte.
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 500; ++x) differing += Rgb(onTheScreen(x, y)) != Rgb(itsPixels(x, y));
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(GetUpdateRect(strip.hwnd(), &pending, FALSE));
    stripDrawnByFrame_ = nullptr;
    ShowWindow(frame_, SW_HIDE);
  }
}

TEST_F(AeroTabsTest, AddingATabRaisesOnChangeOnceBeforeTheOwnerLinksItsHost) {
  TQelAeroTabHost& strip = MakeStrip(600);
  strip.AddTab(u"First");
  std::vector<std::pair<TQelAeroTab*, void*>> changes;
  // The host is read inside the handler, at the moment of the event. Reading it after
  // SetExplorerHost would show the link and prove nothing about the order.
  strip.OnChange = [&](TQelAeroTab& tab) { changes.push_back({&tab, tab.ExplorerHost()}); };
  TQelAeroTab* tab = strip.AddTab(u"Second");
  // Only the address of this variable is used, as a unique key that the strip can be asked about.
  int host = 0;
  tab->SetExplorerHost(&host);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, tab);
  EXPECT_EQ(changes[0].second, nullptr);
  EXPECT_EQ(strip.TabOfExplorerHost(&host), tab);
  EXPECT_EQ(strip.SelectedTab(), tab);
}

TEST_F(AeroTabsTest, CaptionsAreShortenedWithARealFontAndComeBackWhenThereIsRoom) {
  TQelAeroTabHost& strip = MakeStrip(505);  // room 500
  const std::u16string longCaption = u"A rather long folder name for a tab";
  for (int i = 0; i < 5; ++i) strip.AddTab(longCaption);
  strip.AddTab(u"Short");

  // Six tabs in 500 pixels get 83 each.
  const int share = 500 / 6;
  std::vector<HWND> tabs = TabWindows(strip.hwnd());
  ASSERT_EQ(tabs.size(), 6u);
  int spare = share - FullWidth(L"Short");
  // What the short tab leaves over is divided among the five long ones. If "Short" took 58 pixels,
  // 25 would be spare and each long tab could grow to 88.
  int limit = share + spare / 5;
  for (int i = 0; i < 5; ++i) {
    std::wstring text = TextOf(tabs[i]);
    // More than three characters means that some of the caption is left before the dots, and it
    // keeps the substr calls below within range.
    ASSERT_GT(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), L"...");
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the
    // shortened text is a true prefix of the caption.
    EXPECT_EQ(ToWide(longCaption).rfind(text.substr(0, text.size() - 3), 0), 0u) << "not a prefix: " << text.c_str();
    RECT r = RectInParent(tabs[i]);
    EXPECT_EQ(r.right - r.left, FullWidth(text));
    EXPECT_LE(r.right - r.left, limit);
    EXPECT_EQ(ToWide(strip.TabAt(i)->OriginalCaption()), ToWide(longCaption));
  }
  EXPECT_EQ(TextOf(tabs[5]), L"Short");

  // Resizes the window directly, not through the strip's own methods, so the strip has to notice
  // the new size and restore the captions from the originals it kept.
  MoveWindow(strip.hwnd(), 0, 0, 3000, 24, TRUE);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TextOf(tabs[i]), ToWide(longCaption));
}

TEST_F(AeroTabsTest, ClickSelectsMiddleButtonAndCloseButtonRequestCloseDoubleClicksAreReported) {
  TQelAeroTabHost& strip = MakeStrip(600);
  TQelAeroTab* first = strip.AddTab(u"One");
  TQelAeroTab* second = strip.AddTab(u"Two");
  std::vector<std::string> events;
  // The index is looked up when the event comes, so the log names tabs by their position at that
  // time.
  auto name = [&](TQelAeroTab& tab) { return std::to_string(strip.IndexOfTab(&tab)); };
  strip.OnChange = [&](TQelAeroTab& tab) { events.push_back("change " + name(tab)); };
  strip.OnTabClick = [&](TQelAeroTab& tab) { events.push_back("click " + name(tab)); };
  strip.OnTabDblClick = [&](TQelAeroTab& tab) { events.push_back("dblclick " + name(tab)); };
  strip.OnContextPopup = [&](TQelAeroTab& tab, POINT) { events.push_back("popup " + name(tab)); };
  strip.OnBackgroundDblClick = [&] { events.push_back("background dblclick"); };
  // This handler only records the request. Both tabs stay, which is why the later messages still
  // find their windows.
  strip.OnCloseRequest = [&](TQelAeroTab& tab, CloseRequestSource source) {
    events.push_back((source == CloseRequestSource::kMiddleButton ? "middle close " : "button close ") + name(tab));
  };

  SendMessageW(first->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageW(first->hwnd(), WM_LBUTTONUP, 0, At(5, 5));
  SendMessageW(second->hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, At(5, 5));
  SendMessageW(second->hwnd(), WM_MBUTTONDOWN, MK_MBUTTON, At(5, 5));
  SendMessageW(first->hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(5, 5));
  // At x = 590 the point lies to the right of the two short tabs, on the strip's own background.
  SendMessageW(strip.hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(590, 5));
  HWND button = second->CloseButton().hwnd();
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, At(4, 4));
  SendMessageW(button, WM_LBUTTONUP, 0, At(4, 4));
  // The selection changes on the press and the click comes on the release. The double click raises
  // "change 0" again although tab 0 was selected by the first press, while the right and middle
  // buttons raise no change.
  EXPECT_EQ(events, (std::vector<std::string>{"change 0", "click 0", "popup 1", "middle close 1", "change 0",
                                              "dblclick 0", "background dblclick", "button close 1"}));
  EXPECT_EQ(strip.SelectedTab(), first);
}

// An owner that keeps the selection itself hears of the press and decides: the strip
// selects only what the owner then tells it, and the press still starts a click.
TEST_F(AeroTabsTest, WithAnOwnerThatSelectsAPressAsksInsteadOfSelecting) {
  TQelAeroTabHost& strip = MakeStrip(600);
  TQelAeroTab* first = strip.AddTab(u"One");
  TQelAeroTab* second = strip.AddTab(u"Two");
  std::vector<std::string> events;
  auto name = [&](TQelAeroTab& tab) { return std::to_string(strip.IndexOfTab(&tab)); };
  strip.OnChange = [&](TQelAeroTab& tab) { events.push_back("change " + name(tab)); };
  strip.OnTabClick = [&](TQelAeroTab& tab) { events.push_back("click " + name(tab)); };
  bool ownerAgrees = false;
  // The strip's own selection stays as it was unless this handler calls SetSelectedIndex. When it
  // does, OnChange is raised within the request, which gives "request 0", "change 0", "click 0"
  // for the second press.
  strip.OnSelectRequest = [&](TQelAeroTab& tab) {
    events.push_back("request " + name(tab));
    if (ownerAgrees) strip.SetSelectedIndex(strip.IndexOfTab(&tab));
  };

  SendMessageW(first->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageW(first->hwnd(), WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(strip.SelectedTab(), second) << "the owner did not select the pressed tab";
  ownerAgrees = true;
  SendMessageW(first->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageW(first->hwnd(), WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(strip.SelectedTab(), first);
  EXPECT_EQ(events, (std::vector<std::string>{"request 0", "click 0", "request 0", "change 0", "click 0"}));
}

TEST_F(AeroTabsTest, CloseButtonCyclesItsImagesAndLetsTheOwnerCloseTheTab) {
  TQelAeroTabHost& strip = MakeStrip(600);
  TQelAeroTab* first = strip.AddTab(u"One");
  // One tab: no close button; its window comes when a second tab shows it.
  EXPECT_EQ(first->CloseButton().hwnd(), nullptr);
  EXPECT_EQ(GetWindow(first->hwnd(), GW_CHILD), nullptr);
  int requests = 0;
  strip.OnCloseRequest = [&](TQelAeroTab& tab, CloseRequestSource) {
    ++requests;
    // The button's window is destroyed while its own WM_LBUTTONUP is still being handled, so the
    // strip has to cope with losing the tab in the middle of this call.
    strip.DeleteTab(strip.IndexOfTab(&tab));  // closes the tab from inside its button's click
  };

  TQelAeroTab* second = strip.AddTab(u"Two");
  EXPECT_TRUE(Visible(first->CloseButton().hwnd()));
  EXPECT_EQ(first->CloseButton().ImageIndex(), 0);  // rest on a tab that is not selected
  TQelCloseBtn& button = second->CloseButton();
  // The handle is saved now because the tab is gone after the click below, and from then on only
  // the handle is looked at.
  HWND buttonWindow = button.hwnd();
  SendMessageW(buttonWindow, WM_MOUSEMOVE, 0, At(4, 4));
  // Image 2 is shown under the pointer and image 3 while pressed; 0 and 1 are the resting images
  // on an unselected and a selected tab.
  EXPECT_EQ(button.ImageIndex(), 2);
  SendMessageW(buttonWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(4, 4));
  EXPECT_EQ(button.ImageIndex(), 3);
  SendMessageW(buttonWindow, WM_LBUTTONUP, 0, At(4, 4));
  EXPECT_EQ(requests, 1);
  EXPECT_FALSE(IsWindow(buttonWindow));
  ASSERT_EQ(strip.TabCount(), 1);
  EXPECT_EQ(strip.SelectedTab(), first);
  // The lone tab's button hides, and a press that still reaches it is ignored.
  TQelCloseBtn& onlyButton = first->CloseButton();
  ASSERT_TRUE(onlyButton.hwnd());
  EXPECT_FALSE(Visible(onlyButton.hwnd()));
  EXPECT_EQ(onlyButton.ImageIndex(), 1);  // rest on the selected tab
  // A message sent directly reaches a hidden window too, which real mouse input would not, so the
  // button itself has to refuse the press.
  SendMessageW(onlyButton.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(4, 4));
  SendMessageW(onlyButton.hwnd(), WM_LBUTTONUP, 0, At(4, 4));
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(strip.TabCount(), 1);
}

TEST_F(AeroTabsTest, HidingIconsAndCloseButtonsNarrowsTabs) {
  TQelAeroTabHost& strip = MakeStrip(800);
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  // The image is never drawn into, since this test looks only at widths.
  ImageList_SetImageCount(images, 1);
  strip.SetImages(images);
  TQelAeroTab* withIcon = strip.AddTab(u"Folder", 0);
  TQelAeroTab* plain = strip.AddTab(u"Folder");
  auto width = [](TQelAeroTab* tab) {
    RECT r;
    GetClientRect(tab->hwnd(), &r);
    return static_cast<int>(r.right);
  };
  // A 16-pixel icon widens its tab by 20 pixels.
  EXPECT_EQ(width(withIcon), width(plain) + 20);

  strip.SetShowIcons(false);
  EXPECT_EQ(width(withIcon), width(plain));
  EXPECT_FALSE(withIcon->ShowsIcon());
  int before = width(plain);
  strip.SetShowCloseButtons(false);
  EXPECT_EQ(width(plain), before - 18);
  EXPECT_FALSE(Visible(plain->CloseButton().hwnd()));
  // The strip was given this image list, so it is destroyed before the list is.
  strip_.reset();
  ImageList_Destroy(images);
}

TEST_F(AeroTabsTest, GlassWayPaintsTheStatedArgbValues) {
  TQelAeroTabHost& strip = MakeStrip(600, Composition::kOn);
  strip.SetCompositionActiveQuery([] { return true; });
  strip.SetGlassEnabled(true);
  TQelAeroTab* normal = strip.AddTab(u"Normal");
  TQelAeroTab* filtered = strip.AddTab(u"Filtered");
  TQelAeroTab* hot = strip.AddTab(u"Hot");
  TQelAeroTab* selected = strip.AddTab(u"Selected");
  filtered->SetFiltered(true);
  // The hot state comes from a mouse message sent to the tab, so the real pointer can be
  // elsewhere.
  SendMessageW(hot->hwnd(), WM_MOUSEMOVE, 0, At(3, 12));
  ASSERT_TRUE(hot->Hot());
  auto left = [&](TQelAeroTab* tab) { return static_cast<int>(strip.TabRect(strip.IndexOfTab(tab)).left); };
  auto right = [&](TQelAeroTab* tab) { return static_cast<int>(strip.TabRect(strip.IndexOfTab(tab)).right); };
  const int row = strip.Model().RowWidth();
  {
    Snapshot pixels(strip.hwnd(), 600, 24);
    // Bodies, sampled clear of caption and close button.
    EXPECT_TRUE(ArgbNear(pixels(left(normal) + 2, 6), 0xA0FFFFFF));
    EXPECT_TRUE(ArgbNear(pixels(left(filtered) + 2, 6), 0xC0FFB366));
    EXPECT_TRUE(ArgbNear(pixels(left(hot) + 2, 6), 0xD0FFFFFF));
    // The selected tab's body is opaque, so it can be compared exactly, without the tolerance that
    // translucent fills need.
    EXPECT_EQ(pixels(left(selected) + 2, 3), 0xFFFFFFFFu);
    // The outline on the left, top and right; the selected tab stands 3 pixels taller.
    EXPECT_EQ(pixels(left(normal), 12), 0xFF3C7FB1u);
    EXPECT_EQ(pixels(left(normal) + 2, 4), 0xFF3C7FB1u);
    EXPECT_EQ(pixels(right(normal) - 1, 12), 0xFF3C7FB1u);
    EXPECT_EQ(pixels(left(selected) + 2, 1), 0xFF3C7FB1u);
    // At the lowest row the alpha is still that of the body; an outline pixel would have 0xFF
    // there.
    EXPECT_EQ(pixels(left(normal) + 2, 23) >> 24, 0xA0u);  // no bottom line
    // Glass shows above the tabs and right of the row, without a bottom line.
    EXPECT_EQ(pixels(left(normal) + 2, 2) >> 24, 0u);
    EXPECT_EQ(pixels(left(selected) + 2, 0) >> 24, 0u);
    // Five pixels past the end of the row no tab covers the strip, and an alpha of 0 lets the
    // glass through.
    EXPECT_EQ(pixels(row + 5, 10) >> 24, 0u);
    EXPECT_EQ(pixels(row + 5, 23) >> 24, 0u);
    // A close button takes its tab's body colour.
    EXPECT_TRUE(ArgbNear(pixels(right(filtered) - 14, 10), 0xC0FFB366));
  }

  selected->SetFiltered(true);
  {
    Snapshot pixels(strip.hwnd(), 600, 24);
    // Filtering combines with the other states, each with its own alpha: 0xC0 at rest, 0xD8 when
    // hot and 0xF0 when selected, all over the same 0xFFB366.
    EXPECT_TRUE(ArgbNear(pixels(left(selected) + 2, 3), 0xF0FFB366));
    hot->SetFiltered(true);
    ASSERT_TRUE(hot->Hot());
    Snapshot hotFiltered(strip.hwnd(), 600, 24);
    EXPECT_TRUE(ArgbNear(hotFiltered(left(hot) + 2, 6), 0xD8FFB366));
  }

  // Composition on but the Glass setting off: opaque white bodies, no tint, bottom line.
  strip.SetGlassEnabled(false);
  Snapshot opaque(strip.hwnd(), 600, 24);
  EXPECT_EQ(opaque(left(normal) + 2, 6), 0xFFFFFFFFu);
  // This tab is still filtered, so plain white shows that the tint is dropped here and not just
  // that no filter is set.
  EXPECT_EQ(opaque(left(filtered) + 2, 6), 0xFFFFFFFFu);
  EXPECT_EQ(opaque(row + 5, 10), 0xFFFFFFFFu);
  EXPECT_EQ(Rgb(opaque(row + 5, 23)), RgbOf(strip.BorderColor()));
}

TEST_F(AeroTabsTest, PlainWayTintsFilteredTabsAndSharesBorders) {
  TQelAeroTabHost& strip = MakeStrip(600, Composition::kOff);
  TQelAeroTab* normal = strip.AddTab(u"Normal");
  TQelAeroTab* filtered = strip.AddTab(u"Filtered");
  TQelAeroTab* selected = strip.AddTab(u"Selected");
  filtered->SetFiltered(true);
  // The rectangles are copies, taken after the last change to the tabs so that they match the
  // picture below.
  RECT n = strip.TabRect(strip.IndexOfTab(normal));
  RECT f = strip.TabRect(strip.IndexOfTab(filtered));
  RECT s = strip.TabRect(strip.IndexOfTab(selected));
  Snapshot pixels(strip.hwnd(), 600, 24);
  const uint32_t border = RgbOf(strip.BorderColor());
  EXPECT_EQ(Rgb(pixels(f.left + 2, 4)), 0xFBC594u);  // RGB(251, 197, 148)
  EXPECT_EQ(Rgb(pixels(n.left + 2, 4)), RgbOf(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(Rgb(pixels(s.left + 2, 4)), RgbOf(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(Rgb(pixels(n.left + 2, 2)), border);   // top line of a tab that is not selected
  EXPECT_EQ(Rgb(pixels(n.left + 2, 23)), border);  // its bottom line
  EXPECT_EQ(Rgb(pixels(s.left + 2, 23)), RgbOf(GetSysColor(COLOR_BTNFACE)));  // the selected tab opens
  // Neighbours share one line: the right tab's left edge.
  EXPECT_EQ(Rgb(pixels(n.right - 1, 12)), RgbOf(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(Rgb(pixels(f.left, 12)), border);
  EXPECT_EQ(Rgb(pixels(s.right - 1, 12)), border);  // the last tab closes the row
  EXPECT_EQ(Rgb(pixels(s.right + 5, 23)), border);  // the strip's line continues
}

TEST_F(AeroTabsTest, UpdatesNestAndPaintingResumesAtTheEnd) {
  TQelAeroTabHost& strip = MakeStrip(600);
  ShowWindow(frame_, SW_SHOWNOACTIVATE);
  strip.BeginUpdate();
  strip.BeginUpdate();
  strip.AddTab(u"One");
  strip.EndUpdate();
  // Two BeginUpdate calls need two EndUpdate calls; after the first one the count is still 1.
  EXPECT_EQ(strip.UpdateRef(), 1);
  strip.EndUpdate();
  EXPECT_EQ(strip.UpdateRef(), 0);
  // The frame is shown in this test so that this call, which also looks at the parents, can tell
  // whether the strip itself is visible again.
  EXPECT_TRUE(IsWindowVisible(strip.hwnd()));
  EXPECT_EQ(TextOf(strip.TabAt(0)->hwnd()), L"One");
  ShowWindow(frame_, SW_HIDE);
}

TEST_F(AeroTabsTest, ARealClickSelectsTheTabUnderThePointer) {
  TQelAeroTabHost& strip = MakeStrip(600);
  TQelAeroTab* first = strip.AddTab(u"First");
  strip.AddTab(u"Second");
  ShowWindow(frame_, SW_SHOW);
  // The click goes to whatever window is on top under the pointer, so the frame is raised before
  // the pointer is moved.
  SetWindowPos(frame_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(frame_);
  UpdateWindow(frame_);
  int changes = 0;
  strip.OnChange = [&](TQelAeroTab&) { ++changes; };

  RECT r;
  GetWindowRect(first->hwnd(), &r);
  // Aims at the middle of the tab, away from the close button at its right end. GetWindowRect and
  // SetCursorPos both use screen coordinates.
  POINT target{(r.left + r.right) / 2, r.top + 6};
  SetCursorPos(target.x, target.y);
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  // With no move flag and zero offsets, the press and release happen where the pointer already is.
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
  // Injected input arrives through the message queue after SendInput has returned, so the
  // selection has to be waited for and cannot be checked at once.
  EXPECT_TRUE(WaitUntil([&] { return strip.SelectedTab() == first; }));
  EXPECT_EQ(changes, 1);
  ShowWindow(frame_, SW_HIDE);
}

}  // namespace
}  // namespace qel
