// The navigation bars in a real top-level window: the row the window builds, fitting
// crumbs, menus opened by clicks, Alt and hovering, and the pixels the bars leave for
// the glass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../support/Wait.h"
#include "chrome/AeroEdit.h"
#include "win/Looks.h"
#include "chrome/ComboHost.h"
#include "win/Handles.h"

namespace qel {
namespace {

constexpr DWORD kTimeoutMs = 5000;

using test::WaitUntil;

// The top-level window of a test: it owns the menus, records which popup menus were shown
// and runs the test's step once each menu waits for input.
class TestFrame {
 public:
  static constexpr wchar_t kClass[] = L"QelNavigationBarTestFrame";
  static constexpr UINT kSentinel = WM_APP + 7;

  TestFrame() {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = &TestFrame::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    hwnd_ = CreateWindowExW(WS_EX_TOPMOST, kClass, L"Navigation bar test", WS_POPUP | WS_VISIBLE, 100, 100, 720, 80,
                            nullptr, nullptr, GetModuleHandleW(nullptr), this);
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(hwnd_);
    // Never leave a test hanging in a menu loop.
    safety_ = SetTimer(nullptr, 0, 4000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
  }
  ~TestFrame() {
    KillTimer(nullptr, safety_);
    DestroyWindow(hwnd_);
  }

  HWND hwnd() const { return hwnd_; }
  const std::vector<HMENU>& shownMenus() const { return shownMenus_; }
  // Runs when a shown menu first waits for input; by default it closes the menu.
  std::function<void(HMENU)> onMenuIdle = [](HMENU) { EndMenu(); };

  // Pumps until every message posted so far (a re-queued press included) is handled.
  bool Settle() {
    bool seen = false;
    sentinelSeen_ = &seen;
    PostMessageW(hwnd_, kSentinel, 0, 0);
    const bool ok = WaitUntil([&] { return seen; });
    sentinelSeen_ = nullptr;
    return ok;
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* self = reinterpret_cast<TestFrame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
      switch (msg) {
        case WM_INITMENUPOPUP:
          self->shownMenus_.push_back(reinterpret_cast<HMENU>(wp));
          self->idleHandled_ = false;
          break;
        case WM_ENTERIDLE:
          if (wp == MSGF_MENU && !self->idleHandled_ && !self->shownMenus_.empty()) {
            self->idleHandled_ = true;
            if (self->onMenuIdle) self->onMenuIdle(self->shownMenus_.back());
          }
          return 0;
        case kSentinel:
          if (self->sentinelSeen_) *self->sentinelSeen_ = true;
          return 0;
        default:
          break;
      }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  HWND hwnd_ = nullptr;
  UINT_PTR safety_ = 0;
  std::vector<HMENU> shownMenus_;
  bool idleHandled_ = false;
  bool* sentinelSeen_ = nullptr;
};

unique_hmenu MenuWith(const wchar_t* item) {
  unique_hmenu menu(CreatePopupMenu());
  AppendMenuW(menu.get(), MF_STRING, 100, item);
  return menu;
}

POINT ScreenCentreOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void PressLeftAt(POINT screen) {
  SetCursorPos(screen.x, screen.y);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
}

void ReleaseLeft() { mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0); }

void MovePointerAway() { SetCursorPos(5, 700); }

std::wstring TextOf(HWND hwnd) {
  wchar_t text[128] = {};
  GetWindowTextW(hwnd, text, 128);
  return text;
}

// The pixels of a control rendered through WM_PRINTCLIENT into a 32-bit DIB that starts
// fully transparent.
class Snapshot {
 public:
  explicit Snapshot(HWND control) {
    RECT r{};
    GetClientRect(control, &r);
    width_ = r.right;
    height_ = r.bottom;
    pixels_ = Render(width_, height_, [control](HDC dc) {
      SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
  }
  Snapshot(int width, int height, const std::function<void(HDC)>& paint)
      : pixels_(Render(width, height, paint)), width_(width), height_(height) {}

  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  static std::vector<uint32_t> Render(int width, int height, const std::function<void(HDC)>& paint) {
    std::vector<uint32_t> result;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
      HGDIOBJ old = SelectObject(dc, bitmap);
      std::fill_n(static_cast<uint32_t*>(bits), width * height, 0u);
      paint(dc);
      GdiFlush();
      result.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + width * height);
      SelectObject(dc, old);
      DeleteObject(bitmap);
    }
    DeleteDC(dc);
    if (result.empty()) result.assign(static_cast<size_t>(std::max(width * height, 1)), 0u);
    return result;
  }

  std::vector<uint32_t> pixels_;
  int width_ = 0;
  int height_ = 0;
};

// A premultiplied pixel as GDI+ leaves it: alpha exact, colour channels within 2 (the
// blend rounds, and the buffer's RGB(5, 0, 0) clearing colour shows through a little).
::testing::AssertionResult IsArgb(uint32_t pixel, uint32_t straight) {
  const uint32_t a = straight >> 24;
  auto channel = [](uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
  bool ok = channel(pixel, 24) == static_cast<int>(a);
  for (int shift : {16, 8, 0}) {
    const int expected = static_cast<int>((((straight >> shift) & 0xFF) * a + 127) / 255);
    ok = ok && std::abs(channel(pixel, shift) - expected) <= 2;
  }
  if (ok) return ::testing::AssertionSuccess();
  char text[80];
  snprintf(text, sizeof(text), "pixel 0x%08X is not ARGB 0x%08X (premultiplied)", pixel, straight);
  return ::testing::AssertionFailure() << text;
}

class NavigationBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MovePointerAway();
    frame_ = std::make_unique<TestFrame>();
    ASSERT_TRUE(IsWindow(frame_->hwnd()));
    images_ = ImageList_Create(16, 16, ILC_COLOR32, 0, 22);
    ImageList_SetImageCount(images_, 22);
  }
  void TearDown() override {
    ReleaseLeft();
    bar_.reset();
    crumbs_.reset();
    frame_.reset();
    ImageList_Destroy(images_);
  }

  // The button bar as the main window builds it; `later`: its own window waits too.
  void BuildButtonBar(bool deferWindows = false, bool later = false) {
    bar_ = std::make_unique<TQelComboHost>();
    if (later)
      bar_->CreateLater(frame_->hwnd(), RECT{1, 6, 1, 6});
    else
      ASSERT_TRUE(bar_->Create(frame_->hwnd(), RECT{1, 6, 201, 31}));
    if (deferWindows) bar_->DeferButtonWindows();
    bar_->SetAccelChars(true);
    bar_->SetImages(images_);
    bar_->AddButton(L"&Help", L"", help_.get());
    bar_->AddButton(L"F&avorites", L"", favorites_.get());
    bar_->AddButton(L"&View", L"", view_.get());
    bar_->AddButton(L"&Edit", L"", edit_.get());
    bar_->AddButton(L"&Tabs", L"", tabs_.get());
    bar_->AddButton(L"", L"History", history_.get(), 21);
    bar_->AddButton(L"", L"Up", nullptr, 14, false, [this](TQelComboButton&) { ++upClicks_; });
    bar_->AddButton(L"", L"Forward", nullptr, 13);
    bar_->AddButton(L"", L"Back", nullptr, 12);
    bar_->AutoWidth();
  }

  TQelComboButton* BarButton(const wchar_t* caption) {
    for (int i = 0; i < bar_->ButtonCount(); ++i)
      if (bar_->ButtonAt(i)->Caption() == caption) return bar_->ButtonAt(i);
    return nullptr;
  }

  // Shown buttons of a host by their place on the screen.
  static std::vector<HWND> ShownButtonsLeftToRight(HWND host) {
    std::vector<HWND> shown;
    for (HWND child = GetWindow(host, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[64] = {};
      GetClassNameW(child, name, 64);
      if (std::wstring(name) == TQelComboButton::kClassName && IsWindowVisible(child)) shown.push_back(child);
    }
    std::sort(shown.begin(), shown.end(), [](HWND a, HWND b) {
      RECT ra{}, rb{};
      GetWindowRect(a, &ra);
      GetWindowRect(b, &rb);
      return ra.left < rb.left;
    });
    return shown;
  }

  std::unique_ptr<TestFrame> frame_;
  std::unique_ptr<TQelComboHost> bar_;
  std::unique_ptr<TQelComboHost> crumbs_;
  HIMAGELIST images_ = nullptr;
  unique_hmenu help_ = MenuWith(L"Help topics");
  unique_hmenu favorites_ = MenuWith(L"Organize");
  unique_hmenu view_ = MenuWith(L"Details");
  unique_hmenu edit_ = MenuWith(L"Select all");
  unique_hmenu tabs_ = MenuWith(L"New tab");
  unique_hmenu history_ = MenuWith(L"C:\\");
  int upClicks_ = 0;
};

TEST_F(NavigationBarTest, TheButtonBarReadsLeftToRightInAddingOrderReversed) {
  BuildButtonBar();
  std::vector<std::wstring> texts;
  for (HWND button : ShownButtonsLeftToRight(bar_->hwnd())) texts.push_back(TextOf(button));
  // The icon buttons have no caption: their hints name their windows.
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"Back", L"Forward", L"Up", L"History", L"&Tabs", L"&Edit", L"&View",
                                              L"F&avorites", L"&Help"}));
  std::vector<std::wstring> hints;
  for (int i = 0; i < 4; ++i) hints.push_back(bar_->ButtonAt(i)->Hint());
  EXPECT_EQ(hints, (std::vector<std::wstring>{L"Back", L"Forward", L"Up", L"History"}));

  wchar_t name[64] = {};
  GetClassNameW(bar_->hwnd(), name, 64);
  EXPECT_STREQ(name, L"TQelComboHost");
  // Icon buttons without a caption: 2 plus the icon's 20.
  EXPECT_EQ(bar_->ButtonRect(0).right - bar_->ButtonRect(0).left, 22);
  EXPECT_EQ(bar_->ButtonRect(0).left, 2);
  RECT client{};
  GetClientRect(bar_->hwnd(), &client);
  EXPECT_EQ(client.right, bar_->ButtonRect(8).right + 2);
  EXPECT_EQ(bar_->ButtonAt(9), nullptr);
  EXPECT_EQ(bar_->ButtonAt(-1), nullptr);
  EXPECT_EQ(bar_->NextButton(bar_->ButtonAt(8)), nullptr);
}

TEST_F(NavigationBarTest, ABarWhoseButtonWindowsWaitDrawsTheButtonsAsTheirWindowsLaterDo) {
  BuildButtonBar(/*deferWindows=*/true);
  EXPECT_TRUE(ShownButtonsLeftToRight(bar_->hwnd()).empty());
  // Changed while it has no window: drawn by the bar, disabled once it has one.
  bar_->ButtonAt(1)->SetEnabled(false);
  RECT client{};
  GetClientRect(bar_->hwnd(), &client);
  const Snapshot drawnByTheBar(bar_->hwnd());

  bar_->MakeButtonWindows();
  std::vector<HWND> shown = ShownButtonsLeftToRight(bar_->hwnd());
  std::vector<std::wstring> texts;
  for (HWND button : shown) texts.push_back(TextOf(button));
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"Back", L"Forward", L"Up", L"History", L"&Tabs", L"&Edit", L"&View",
                                              L"F&avorites", L"&Help"}));
  ASSERT_EQ(shown.size(), 9u);
  EXPECT_FALSE(IsWindowEnabled(shown[1]));
  EXPECT_TRUE(IsWindowEnabled(shown[0]));

  // The bar and its button windows together: the same pixels.
  const Snapshot withWindows(client.right, client.bottom, [&](HDC dc) {
    SendMessageW(bar_->hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    for (HWND button : shown) {
      RECT r{};
      GetWindowRect(button, &r);
      MapWindowPoints(nullptr, bar_->hwnd(), reinterpret_cast<POINT*>(&r), 2);
      POINT old{};
      SetViewportOrgEx(dc, r.left, r.top, &old);
      SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
      SetViewportOrgEx(dc, old.x, old.y, nullptr);
    }
  });
  int differing = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) differing += drawnByTheBar.At(x, y) != withWindows.At(x, y);
  EXPECT_EQ(differing, 0);
  // Something was drawn in the buttons' places, not the bare bar.
  const Snapshot bareBar(client.right, client.bottom, [&](HDC dc) {
    SendMessageW(bar_->hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  });
  int buttonPixels = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) buttonPixels += drawnByTheBar.At(x, y) != bareBar.At(x, y);
  EXPECT_GT(buttonPixels, 200);
}

// The main window shows before its bars have windows: the panel draws them, and their
// windows paint the same pixels in the same places once they come.
TEST_F(NavigationBarTest, ABarMadeLaterIsDrawnByItsParentAsItsWindowPaintsItThen) {
  BuildButtonBar(/*deferWindows=*/true, /*later=*/true);
  ASSERT_EQ(bar_->hwnd(), nullptr);
  ASSERT_TRUE(bar_->Exists());
  const RECT bounds = bar_->Bounds();
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  // Fitted to its nine buttons, at the default height.
  EXPECT_EQ(width, bar_->Row().AutoWidth());
  EXPECT_EQ(height, TQelComboHost::kDefaultHeight);
  auto drawnInParent = [&] {
    return Snapshot(width, height, [&](HDC dc) {
      SetViewportOrgEx(dc, -bounds.left, -bounds.top, nullptr);
      bar_->PaintInParent(dc);
    });
  };
  const Snapshot byTheParent = drawnInParent();

  ASSERT_TRUE(bar_->MakeWindow());
  ASSERT_NE(bar_->hwnd(), nullptr);
  const RECT made = bar_->Bounds();
  EXPECT_TRUE(EqualRect(&bounds, &made));
  EXPECT_TRUE(ShownButtonsLeftToRight(bar_->hwnd()).empty());
  const Snapshot byItsWindow(bar_->hwnd());
  ASSERT_EQ(byItsWindow.width(), width);
  int differing = 0, drawn = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      differing += byTheParent.At(x, y) != byItsWindow.At(x, y);
      drawn += byTheParent.At(x, y) != 0;
    }
  EXPECT_EQ(differing, 0);
  // The parent drew the bar, not nothing (the bar leaves some pixels clear).
  EXPECT_GT(drawn, width * height / 2);
  // With its window the bar paints itself: the parent draws nothing more there.
  const Snapshot afterwards = drawnInParent();
  int left = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) left += afterwards.At(x, y) != 0;
  EXPECT_EQ(left, 0);
}

// Placed and filled before its window came (the crumb bar follows the window's width):
// the window comes where the bar was placed last, with a window for each button.
TEST_F(NavigationBarTest, ABarMadeLaterComesWhereItWasPlacedLastWithItsButtons) {
  crumbs_ = std::make_unique<TQelComboHost>();
  crumbs_->CreateLater(frame_->hwnd(), RECT{10, 6, 110, 31});
  crumbs_->AddButton(L"Parent", L"", nullptr, -1, true);
  crumbs_->AddButton(L"Root", L"", nullptr, -1, true);
  const RECT placed{40, 4, 640, 29};
  crumbs_->SetBounds(placed);
  const RECT kept = crumbs_->Bounds();
  EXPECT_TRUE(EqualRect(&placed, &kept));
  EXPECT_EQ(crumbs_->ButtonAt(0)->hwnd(), nullptr);

  ASSERT_TRUE(crumbs_->MakeWindow());
  RECT window{};
  GetWindowRect(crumbs_->hwnd(), &window);
  MapWindowPoints(nullptr, frame_->hwnd(), reinterpret_cast<POINT*>(&window), 2);
  EXPECT_TRUE(EqualRect(&placed, &window));
  std::vector<std::wstring> texts;
  for (HWND button : ShownButtonsLeftToRight(crumbs_->hwnd())) texts.push_back(TextOf(button));
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"Root", L"Parent"}));
}

// A click made on the drawn Up button before its window existed reached the bar; it is
// handled once the windows are made, as a click on Up.
TEST_F(NavigationBarTest, AClickQueuedBeforeTheButtonWindowsCameClicksTheButtonDrawnThere) {
  BuildButtonBar(/*deferWindows=*/true);
  const RECT up = bar_->ButtonRect(2);
  const LPARAM at = MAKELPARAM((up.left + up.right) / 2, (up.top + up.bottom) / 2);
  PostMessageW(bar_->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(bar_->hwnd(), WM_LBUTTONUP, 0, at);
  bar_->MakeButtonWindows();
  EXPECT_TRUE(WaitUntil([&] { return upClicks_ == 1; }));
  // Pressed and released: nothing stays pressed.
  EXPECT_FALSE(bar_->ButtonAt(2)->IsPressed());
}

TEST_F(NavigationBarTest, HiddenToolbarButtonsArePackedAway) {
  BuildButtonBar();
  // ToolbarState 1, 0, 1, 0: Forward and History hidden.
  bar_->SetButtonVisible(1, false);
  bar_->SetButtonVisible(3, false);
  bar_->PackButtons();
  bar_->AutoWidth();
  std::vector<HWND> shown = ShownButtonsLeftToRight(bar_->hwnd());
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown[0], bar_->ButtonAt(0)->hwnd());
  EXPECT_EQ(shown[1], bar_->ButtonAt(2)->hwnd());
  EXPECT_EQ(TextOf(shown[2]), L"&Tabs");
  EXPECT_EQ(bar_->ButtonRect(2).left, 24);
  EXPECT_FALSE(bar_->HasHiddenButtons());
  RECT client{};
  GetClientRect(bar_->hwnd(), &client);
  EXPECT_EQ(client.right, bar_->ButtonRect(8).right + 2);
}

TEST_F(NavigationBarTest, ANarrowBreadcrumbHidesCrumbsNextToTheRootAndShowsThemAgainWhenWidened) {
  crumbs_ = std::make_unique<TQelComboHost>();
  ASSERT_TRUE(crumbs_->Create(frame_->hwnd(), RECT{10, 6, 710, 31}));
  crumbs_->SetComposition(false);
  crumbs_->SetAutoHide(true);
  // Built the way the breadcrumb is: the current folder first, each parent at the left.
  for (const wchar_t* caption : {L"Current", L"Parent", L"Grandparent", L"Users", L"Desktop"})
    crumbs_->AddButton(caption, L"", history_.get(), -1, true);

  auto state = [&] {
    std::string text;
    for (int i = 0; i < crumbs_->ButtonCount(); ++i) {
      const bool windowShown = IsWindowVisible(crumbs_->ButtonAt(i)->hwnd()) != FALSE;
      EXPECT_EQ(windowShown, crumbs_->ButtonAt(i)->Visible()) << i;
      text += windowShown ? 'v' : 'h';
    }
    return text;
  };
  auto width = [&](int i) { return crumbs_->ButtonRect(i).right - crumbs_->ButtonRect(i).left; };
  auto resize = [&](int w) { SetWindowPos(crumbs_->hwnd(), nullptr, 0, 0, w, 25, SWP_NOMOVE | SWP_NOZORDER); };
  // The root's arrow draws the double chevron (its row 2 starts 4 pixels into the arrow
  // part) while crumbs are hidden, the plain arrow (starting at 6) otherwise.
  auto rootShowsChevron = [&] {
    Snapshot root(crumbs_->ButtonAt(0)->hwnd());
    return (root.At(root.width() - TQelComboButton::kArrowPartWidth + 4, -2 + 11 + 2) & 0xFFFFFF) == 0;
  };
  ASSERT_EQ(state(), "vvvvv");
  EXPECT_FALSE(rootShowsChevron());

  // Room for the root, "Parent" and "Current" and the 40 free pixels.
  const int fitting = 2 + width(0) + width(3) + width(4) + 40;
  resize(fitting);
  EXPECT_EQ(state(), "vhhvv");
  EXPECT_EQ(crumbs_->ButtonRect(4).right, fitting - 40);
  EXPECT_EQ(crumbs_->ButtonRect(3).left, crumbs_->ButtonRect(0).right);
  EXPECT_TRUE(crumbs_->HasHiddenButtons());
  EXPECT_TRUE(rootShowsChevron());

  // Widening shows the hidden crumb nearest the current folder first.
  resize(fitting + width(2));
  EXPECT_EQ(state(), "vhvvv");
  resize(700);
  EXPECT_EQ(state(), "vvvvv");
  EXPECT_FALSE(crumbs_->HasHiddenButtons());
  EXPECT_FALSE(rootShowsChevron());
}

// The breadcrumb is built whole inside BeginUpdate at every navigation: its windows move
// once, at EndUpdate, to where the row says, hidden crumbs hidden.
TEST_F(NavigationBarTest, ARowBuiltInsideAnUpdateIsPlacedWhenTheUpdateEnds) {
  crumbs_ = std::make_unique<TQelComboHost>();
  ASSERT_TRUE(crumbs_->Create(frame_->hwnd(), RECT{10, 6, 310, 31}));
  crumbs_->SetAutoHide(true);
  crumbs_->BeginUpdate();
  for (const wchar_t* caption : {L"Current", L"Parent", L"Grandparent", L"Users", L"Desktop"})
    crumbs_->AddButton(caption, L"", history_.get(), -1, true);
  // Not yet moved: every window still stands where it was made.
  for (int i = 0; i < crumbs_->ButtonCount(); ++i) EXPECT_FALSE(IsWindowVisible(crumbs_->ButtonAt(i)->hwnd())) << i;
  crumbs_->EndUpdate();
  ASSERT_TRUE(crumbs_->HasHiddenButtons());
  for (int i = 0; i < crumbs_->ButtonCount(); ++i) {
    HWND button = crumbs_->ButtonAt(i)->hwnd();
    EXPECT_EQ(IsWindowVisible(button) != FALSE, crumbs_->ButtonAt(i)->Visible()) << i;
    RECT r{};
    GetWindowRect(button, &r);
    MapWindowPoints(nullptr, crumbs_->hwnd(), reinterpret_cast<POINT*>(&r), 2);
    if (crumbs_->ButtonAt(i)->Visible()) {
      EXPECT_EQ(r.left, crumbs_->ButtonRect(i).left) << i;
    }
    EXPECT_EQ(r.right - r.left, crumbs_->ButtonRect(i).right - crumbs_->ButtonRect(i).left) << i;
  }
  // Those next to the root went first.
  std::string state;
  for (int i = 0; i < crumbs_->ButtonCount(); ++i) state += crumbs_->ButtonAt(i)->Visible() ? 'v' : 'h';
  EXPECT_TRUE(state == "vhvvv" || state == "vhhvv" || state == "vhhhv") << state;
  EXPECT_LE(crumbs_->ButtonRect(4).right, 300 - 40);
}

// The breadcrumb is built anew at every navigation: inside an update the new crumbs take
// over the windows of the old ones, each as a new button, and the windows left over go
// when the update ends. Outside an update the windows go at once.
TEST_F(NavigationBarTest, ARowRebuiltInsideAnUpdateTakesOverTheOldWindowsAsNewButtons) {
  crumbs_ = std::make_unique<TQelComboHost>();
  ASSERT_TRUE(crumbs_->Create(frame_->hwnd(), RECT{10, 6, 610, 31}));
  crumbs_->BeginUpdate();
  for (const wchar_t* caption : {L"Four", L"Three", L"Two", L"One"}) crumbs_->AddButton(caption, L"", history_.get());
  crumbs_->EndUpdate();
  std::vector<HWND> old;
  for (int i = 0; i < crumbs_->ButtonCount(); ++i) old.push_back(crumbs_->ButtonAt(i)->hwnd());
  // The windows are taken from the right: these three are reused.
  crumbs_->ButtonAt(3)->SetEnabled(false);
  crumbs_->ButtonAt(2)->SetShowHint(true);
  crumbs_->ButtonAt(1)->Data() = 42;
  int clicked = 0;

  crumbs_->BeginUpdate();
  crumbs_->ClearButtons();
  crumbs_->AddButton(L"Gamma", L"", nullptr, -1, false, [&](TQelComboButton&) { ++clicked; });
  crumbs_->AddButton(L"", L"Beta hint");
  crumbs_->AddButton(L"Alpha", L"", history_.get(), -1, true);
  crumbs_->EndUpdate();

  ASSERT_EQ(crumbs_->ButtonCount(), 3);
  const wchar_t* texts[] = {L"Alpha", L"Beta hint", L"Gamma"};
  for (int i = 0; i < 3; ++i) {
    TQelComboButton* button = crumbs_->ButtonAt(i);
    EXPECT_NE(std::find(old.begin(), old.end(), button->hwnd()), old.end()) << i;
    wchar_t text[64] = {};
    GetWindowTextW(button->hwnd(), text, 64);
    EXPECT_STREQ(text, texts[i]) << i;
    EXPECT_TRUE(button->Enabled()) << i;
    EXPECT_TRUE(IsWindowEnabled(button->hwnd())) << i;
    EXPECT_FALSE(button->ShowHint()) << i;
    EXPECT_FALSE(button->Data().has_value()) << i;
    EXPECT_TRUE(IsWindowVisible(button->hwnd())) << i;
  }
  EXPECT_EQ(crumbs_->ButtonAt(0)->PopupMenu(), history_.get());
  EXPECT_TRUE(crumbs_->ButtonAt(0)->DropDownArrow());
  EXPECT_EQ(crumbs_->ButtonAt(1)->PopupMenu(), nullptr);
  EXPECT_FALSE(crumbs_->ButtonAt(1)->DropDownArrow());
  EXPECT_EQ(std::count_if(old.begin(), old.end(), [](HWND w) { return IsWindow(w) != FALSE; }), 3);
  crumbs_->ButtonAt(2)->Click();
  EXPECT_EQ(clicked, 1);

  HWND last = crumbs_->ButtonAt(0)->hwnd();
  crumbs_->ClearButtons();
  EXPECT_FALSE(IsWindow(last));
}

TEST_F(NavigationBarTest, ClickingAMenuButtonOpensItsMenuBelowIt) {
  BuildButtonBar();
  TQelComboButton* view = BarButton(L"&View");
  ASSERT_NE(view, nullptr);
  int popups = 0;
  view->SetOnMenuPopup([&](TQelComboButton& b) {
    ++popups;
    EXPECT_TRUE(b.IsMenuOpen());
  });
  bool idleSeen = false;
  frame_->onMenuIdle = [&](HMENU) {
    idleSeen = view->IsMenuOpen();
    EndMenu();
  };
  PressLeftAt(ScreenCentreOf(view->hwnd()));
  ASSERT_TRUE(WaitUntil([&] { return !frame_->shownMenus().empty() && !view->IsMenuOpen(); }));
  ReleaseLeft();
  ASSERT_TRUE(frame_->Settle());
  EXPECT_EQ(frame_->shownMenus(), std::vector<HMENU>{view_.get()});
  EXPECT_EQ(popups, 1);
  EXPECT_TRUE(idleSeen);
  EXPECT_FALSE(view->IsPressed());
}

TEST_F(NavigationBarTest, ClickingTheOpenMenusButtonClosesItWithoutReopening) {
  BuildButtonBar();
  TQelComboButton* view = BarButton(L"&View");
  ASSERT_NE(view, nullptr);
  // The menu waits; the user presses "&View" again.
  frame_->onMenuIdle = [&](HMENU) { mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0); };
  PressLeftAt(ScreenCentreOf(view->hwnd()));
  ASSERT_TRUE(WaitUntil([&] { return !frame_->shownMenus().empty() && !view->IsMenuOpen(); }));
  frame_->onMenuIdle = [](HMENU) { EndMenu(); };
  ReleaseLeft();
  ASSERT_TRUE(frame_->Settle());
  EXPECT_EQ(frame_->shownMenus().size(), 1u);
  EXPECT_FALSE(view->IsMenuOpen());
}

TEST_F(NavigationBarTest, RestingOnAnotherMenuButtonSwitchesMenus) {
  BuildButtonBar();
  TQelComboButton* view = BarButton(L"&View");
  TQelComboButton* edit = BarButton(L"&Edit");
  ASSERT_TRUE(view && edit);
  frame_->onMenuIdle = [&](HMENU menu) {
    if (menu == view_.get()) {
      // The pointer moves onto "&Edit" and rests there; the bar's timer does the rest.
      const POINT target = ScreenCentreOf(edit->hwnd());
      SetCursorPos(target.x, target.y);
    } else {
      EndMenu();
    }
  };
  PressLeftAt(ScreenCentreOf(view->hwnd()));
  ASSERT_TRUE(WaitUntil([&] { return frame_->shownMenus().size() >= 2 && !edit->IsMenuOpen(); }))
      << frame_->shownMenus().size() << " menus shown";
  ReleaseLeft();
  ASSERT_TRUE(frame_->Settle());
  EXPECT_EQ(frame_->shownMenus(), (std::vector<HMENU>{view_.get(), edit_.get()}));
  EXPECT_FALSE(view->IsMenuOpen());
}

TEST_F(NavigationBarTest, AltShowsUnderlinesAndAltLetterOpensThatMenu) {
  BuildButtonBar();
  MSG alt{bar_->hwnd(), WM_SYSKEYDOWN, VK_MENU, 0};
  EXPECT_FALSE(bar_->PreTranslateMessage(alt));
  for (int i = 0; i < bar_->ButtonCount(); ++i) EXPECT_TRUE(bar_->ButtonAt(i)->ShowsUnderlines()) << i;

  MSG altV{bar_->hwnd(), WM_SYSCHAR, L'v', 0};
  EXPECT_TRUE(bar_->PreTranslateMessage(altV));
  EXPECT_EQ(frame_->shownMenus(), std::vector<HMENU>{view_.get()});
  for (int i = 0; i < bar_->ButtonCount(); ++i) EXPECT_FALSE(bar_->ButtonAt(i)->ShowsUnderlines()) << i;

  MSG altZ{bar_->hwnd(), WM_SYSCHAR, L'z', 0};
  EXPECT_FALSE(bar_->PreTranslateMessage(altZ));
  // A hidden button does not take its key.
  bar_->SetButtonVisible(BarButton(L"&Help"), false);
  EXPECT_FALSE(bar_->HandleAccelChar(L'H'));
  EXPECT_EQ(frame_->shownMenus().size(), 1u);
}

TEST_F(NavigationBarTest, EnteringAButtonRemovesTheUnderlines) {
  BuildButtonBar();
  bar_->ShowUnderlines();
  TQelComboButton* tabs = BarButton(L"&Tabs");
  const POINT centre = ScreenCentreOf(tabs->hwnd());
  SetCursorPos(centre.x, centre.y);
  ASSERT_TRUE(WaitUntil([&] { return tabs->IsHot(); }));
  for (int i = 0; i < bar_->ButtonCount(); ++i) EXPECT_FALSE(bar_->ButtonAt(i)->ShowsUnderlines()) << i;
  EXPECT_TRUE(bar_->MouseIn());
  MovePointerAway();
  EXPECT_TRUE(WaitUntil([&] { return !tabs->IsHot() && !bar_->MouseIn(); }));
}

TEST_F(NavigationBarTest, ASplitCrumbClicksOnItsMainPartAndOpensItsMenuOnItsArrow) {
  crumbs_ = std::make_unique<TQelComboHost>();
  ASSERT_TRUE(crumbs_->Create(frame_->hwnd(), RECT{200, 6, 700, 31}));
  crumbs_->SetAutoHide(true);
  int clicks = 0;
  TQelComboButton* crumb =
      crumbs_->AddButton(L"Docs & Notes", L"", history_.get(), -1, true, [&](TQelComboButton&) { ++clicks; });
  ASSERT_NE(crumb, nullptr);
  RECT r{};
  GetClientRect(crumb->hwnd(), &r);
  const LPARAM mainPart = MAKELPARAM(5, 10);
  const LPARAM arrowPart = MAKELPARAM(r.right - 5, 10);

  PostMessageW(crumb->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, mainPart);
  PostMessageW(crumb->hwnd(), WM_LBUTTONUP, 0, mainPart);
  ASSERT_TRUE(frame_->Settle());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(frame_->shownMenus().empty());

  PostMessageW(crumb->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, arrowPart);
  ASSERT_TRUE(WaitUntil([&] { return !frame_->shownMenus().empty() && !crumb->IsMenuOpen(); }));
  PostMessageW(crumb->hwnd(), WM_LBUTTONUP, 0, arrowPart);
  ASSERT_TRUE(frame_->Settle());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(frame_->shownMenus(), std::vector<HMENU>{history_.get()});

  // Disabled: presses do nothing.
  crumb->SetEnabled(false);
  PostMessageW(crumb->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, arrowPart);
  PostMessageW(crumb->hwnd(), WM_LBUTTONUP, 0, mainPart);
  ASSERT_TRUE(frame_->Settle());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(frame_->shownMenus().size(), 1u);
}

TEST_F(NavigationBarTest, ACrumbRemovedWhileItsMenuIsAboutToShowIsDestroyedAfterwards) {
  crumbs_ = std::make_unique<TQelComboHost>();
  ASSERT_TRUE(crumbs_->Create(frame_->hwnd(), RECT{200, 6, 700, 31}));
  TQelComboButton* crumb = crumbs_->AddButton(L"Docs", L"", history_.get(), -1, true);
  const HWND window = crumb->hwnd();
  crumb->SetOnMenuPopup([&](TQelComboButton&) { crumbs_->ClearButtons(); });
  RECT r{};
  GetClientRect(window, &r);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right - 5, 10));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(window); }));
  EXPECT_EQ(crumbs_->ButtonCount(), 0);
  EXPECT_TRUE(frame_->shownMenus().empty());
}

TEST_F(NavigationBarTest, OnGlassTheBarIsTranslucentWhiteWithABlueBorderAndOpaqueUnderThePointer) {
  crumbs_ = std::make_unique<TQelComboHost>();
  ASSERT_TRUE(crumbs_->Create(frame_->hwnd(), RECT{10, 6, 410, 31}));
  crumbs_->SetComposition(true);
  crumbs_->SetGlassQuery([] { return true; });
  TQelComboButton* crumb = crumbs_->AddButton(L"Documents", L"", history_.get(), -1, true);
  ASSERT_NE(crumb, nullptr);

  {
    Snapshot host(crumbs_->hwnd());
    EXPECT_EQ(host.At(0, 0), CurrentPalette().barBorder);
    EXPECT_EQ(host.At(host.width() - 1, 12), CurrentPalette().barBorder);
    EXPECT_EQ(host.At(200, host.height() - 1), CurrentPalette().barBorder);
    EXPECT_TRUE(IsArgb(host.At(1, 12), CurrentPalette().barGlass));
    EXPECT_TRUE(IsArgb(host.At(300, 12), CurrentPalette().barGlass));
    Snapshot button(crumb->hwnd());
    // The face at rest is the bar's colour; the arrow glyph is opaque black.
    EXPECT_TRUE(IsArgb(button.At(1, 1), CurrentPalette().barGlass));
    const int arrowLeft = button.width() - TQelComboButton::kArrowPartWidth;
    EXPECT_EQ(button.At(arrowLeft + 6, -2 + 11 + 3), 0xFF000000u);
    EXPECT_TRUE(IsArgb(button.At(arrowLeft + 1, 1), CurrentPalette().barGlass));
    // The caption is drawn over the face. (Which alpha its pixels get is the theme's
    // business: Wine's composited text drawing leaves 0 where Windows writes the text's.)
    int captionPixels = 0;
    for (int y = 0; y < button.height(); ++y)
      for (int x = 0; x < arrowLeft; ++x) captionPixels += (button.At(x, y) >> 24) != 0xA0;
    EXPECT_GT(captionPixels, 20);
  }

  // The pointer over the bar's empty part: the whole bar turns opaque light blue.
  POINT empty{300, 12};
  ClientToScreen(crumbs_->hwnd(), &empty);
  SetCursorPos(empty.x, empty.y);
  ASSERT_TRUE(WaitUntil([&] { return crumbs_->MouseIn(); }));
  {
    Snapshot host(crumbs_->hwnd());
    EXPECT_EQ(host.At(1, 12), CurrentPalette().barOpaque);
    EXPECT_EQ(host.At(300, 12), CurrentPalette().barOpaque);
    EXPECT_EQ(host.At(0, 0), CurrentPalette().barBorder);
    EXPECT_EQ(Snapshot(crumb->hwnd()).At(1, 1), CurrentPalette().barOpaque);
  }

  MovePointerAway();
  ASSERT_TRUE(WaitUntil([&] { return !crumbs_->MouseIn(); }));
  EXPECT_TRUE(IsArgb(Snapshot(crumbs_->hwnd()).At(1, 12), CurrentPalette().barGlass));

  // The open address box holds the opaque look.
  crumbs_->SetEditMode(true);
  EXPECT_EQ(Snapshot(crumbs_->hwnd()).At(1, 12), CurrentPalette().barOpaque);
  crumbs_->SetEditMode(false);
  // Glass switched off: opaque as well.
  crumbs_->SetGlassQuery([] { return false; });
  EXPECT_EQ(Snapshot(crumbs_->hwnd()).At(1, 12), CurrentPalette().barOpaque);
}

TEST_F(NavigationBarTest, WithoutCompositionButtonsPaintPlainLightBlue) {
  crumbs_ = std::make_unique<TQelComboHost>();
  ASSERT_TRUE(crumbs_->Create(frame_->hwnd(), RECT{10, 6, 410, 31}));
  crumbs_->SetComposition(false);
  crumbs_->SetGlassQuery([] { return false; });
  TQelComboButton* crumb = crumbs_->AddButton(L"Documents", L"", history_.get(), -1, true);
  Snapshot button(crumb->hwnd());
  EXPECT_EQ(button.At(1, 1) & 0xFFFFFF, 0xE9F0F8u);
  const int arrowLeft = button.width() - TQelComboButton::kArrowPartWidth;
  EXPECT_EQ(button.At(arrowLeft + 1, 1) & 0xFFFFFF, 0xE9F0F8u);
  EXPECT_EQ(button.At(arrowLeft + 6, -2 + 11 + 3) & 0xFFFFFF, 0u);
}

TEST_F(NavigationBarTest, TheAddressBoxPaintsOpaque) {
  crumbs_ = std::make_unique<TQelComboHost>();
  ASSERT_TRUE(crumbs_->Create(frame_->hwnd(), RECT{10, 6, 410, 31}));
  TQelAeroEdit edit;
  ASSERT_TRUE(edit.Create(crumbs_->hwnd(), RECT{27, 5, 392, 24}, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL));
  wchar_t name[64] = {};
  GetClassNameW(edit.hwnd(), name, 64);
  EXPECT_STREQ(name, L"TQelAeroEdit");
  EXPECT_EQ(TQelAeroEdit::FromHandle(edit.hwnd()), &edit);
  SetWindowTextW(edit.hwnd(), L"C:\\Users");
  EXPECT_EQ(TextOf(edit.hwnd()), L"C:\\Users");

  RECT client{};
  GetClientRect(edit.hwnd(), &client);
  Snapshot shot(client.right, client.bottom, [&](HDC dc) { edit.PaintTo(dc, client); });
  int transparent = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) transparent += (shot.At(x, y) >> 24) != 0xFF;
  EXPECT_EQ(transparent, 0);
  EXPECT_EQ(shot.At(shot.width() - 2, shot.height() / 2), 0xFFE9F0F8u);
}

}  // namespace
}  // namespace qel
