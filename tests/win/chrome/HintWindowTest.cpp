// Hints through the system's tooltip: the hint window's set-up and measuring, the native
// tooltip it makes and keeps on the desktop, and hints of navigation-bar buttons shown
// and hidden as the real pointer rests on them and moves on.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../../support/Wait.h"
#include "chrome/ComboHost.h"
#include "chrome/NativeHintWindow.h"

namespace qel {
namespace {

using test::WaitUntil;

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

// The text of the tooltip's one tool.
std::wstring TipText(HWND tip) {
  wchar_t text[256] = {};
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.lpszText = text;
  if (!SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool))) return L"<no tool>";
  tool.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
  return text;
}

bool ShowsTip(const THintWindowFix& hints, const std::wstring& text) {
  HWND tip = hints.NativeTip();
  return tip && IsWindowVisible(tip) && TipText(tip) == text;
}

// The tooltip's client area on the screen: what shows inside its border.
RECT TextArea(HWND tip) {
  RECT rect{};
  GetClientRect(tip, &rect);
  MapWindowPoints(tip, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Restores the system's double-click time, which a test changes.
class DoubleClickTime {
 public:
  DoubleClickTime() : saved_(GetDoubleClickTime()) {}
  ~DoubleClickTime() { SetDoubleClickTime(saved_); }

 private:
  UINT saved_;
};

TEST(THintWindowFix, TakesItsTimingsFromTheDoubleClickTimeAndGivesTheHintEventBack) {
  DoubleClickTime restore;
  HintManager& manager = HintManager::Instance();
  int previousCalls = 0;
  manager.OnHint = [&] { ++previousCalls; };

  ASSERT_TRUE(SetDoubleClickTime(500));
  auto first = std::make_unique<THintWindowFix>();
  EXPECT_EQ(manager.Timings(), (HintTimings{500, 100, 5000}));
  ASSERT_TRUE(SetDoubleClickTime(320));
  auto second = std::make_unique<THintWindowFix>();
  EXPECT_EQ(manager.Timings(), (HintTimings{320, 64, 3200}));

  EXPECT_EQ(THintWindowFix::Instances(), (std::vector<THintWindowFix*>{first.get(), second.get()}));
  EXPECT_EQ(manager.HintWindow(), first.get());
  second.reset();
  first.reset();
  EXPECT_TRUE(THintWindowFix::Instances().empty());
  EXPECT_EQ(manager.HintWindow(), nullptr);
  ASSERT_TRUE(manager.OnHint);
  manager.OnHint();
  EXPECT_EQ(previousCalls, 1) << "the handler from before the hint windows is back";
  manager.OnHint = nullptr;
}

TEST(THintWindowFix, MeasuresEveryLineAndAddsTheirHeights) {
  const RECT one = THintWindowFix::CalcHintRect(L"Back");
  EXPECT_EQ(one.left, 0);
  EXPECT_EQ(one.top, 0);
  EXPECT_GT(one.right, 0);
  EXPECT_GT(one.bottom, 0);

  const RECT longer = THintWindowFix::CalcHintRect(L"Back to the folder before");
  EXPECT_GT(longer.right, one.right);
  EXPECT_EQ(longer.bottom, one.bottom);

  // The widest line gives the width wherever it stands; lines add up without spacing.
  for (const wchar_t* text : {L"Back\r\nBack to the folder before", L"Back to the folder before\r\nBack"}) {
    const RECT two = THintWindowFix::CalcHintRect(text);
    EXPECT_EQ(two.right, longer.right);
    EXPECT_EQ(two.bottom, 2 * one.bottom);
  }
  const RECT three = THintWindowFix::CalcHintRect(L"Folder Group:\r\n\r\n     C:\\a");
  EXPECT_EQ(three.bottom, 3 * one.bottom);
  // A lone line feed is no line break.
  EXPECT_EQ(THintWindowFix::CalcHintRect(L"Back\nBack").bottom, one.bottom);
}

TEST(THintWindowFix, ShowsANativeTooltipKeepsItForTheSameHintAndReplacesItForAnother) {
  THintWindowFix hints;
  hints.ActivateHint(RECT{200, 150, 260, 170}, L"Back");
  HWND tip = hints.NativeTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(ClassOf(tip), L"tooltips_class32");
  EXPECT_TRUE(ShowsTip(hints, L"Back"));
  EXPECT_EQ(hints.HintText(), L"Back");
  EXPECT_FALSE(hints.Activating());
  EXPECT_NE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  // One pixel below the point; Wine lays the tooltip's 1-pixel border around that spot.
  RECT shown{};
  GetWindowRect(tip, &shown);
  EXPECT_NEAR(shown.left, 200, 1);
  EXPECT_NEAR(shown.top, 151, 1);

  hints.ActivateHint(RECT{300, 300, 360, 320}, L"Back");
  EXPECT_EQ(hints.NativeTip(), tip) << "the same hint keeps its tooltip";

  hints.ActivateHint(RECT{200, 150, 260, 170}, L"Forward");
  ASSERT_NE(hints.NativeTip(), nullptr);
  EXPECT_FALSE(IsWindow(tip)) << "the old tooltip is destroyed";
  EXPECT_TRUE(ShowsTip(hints, L"Forward"));

  // Multi-line hints keep their breaks.
  hints.ActivateHint(RECT{200, 150, 260, 170}, L"Folder Group:\r\n     C:\\a");
  ASSERT_NE(hints.NativeTip(), nullptr);
  RECT twoLines{};
  GetWindowRect(hints.NativeTip(), &twoLines);
  EXPECT_GT(twoLines.bottom - twoLines.top, shown.bottom - shown.top);

  tip = hints.NativeTip();
  hints.HideNativeTip();
  EXPECT_EQ(hints.NativeTip(), nullptr);
  EXPECT_FALSE(IsWindow(tip));
  hints.HideNativeTip();  // nothing left to hide

  // A tooltip destroyed behind the hint window's back is forgotten, and the same hint
  // shows again.
  hints.ActivateHint(RECT{200, 150, 260, 170}, L"Up");
  ASSERT_NE(hints.NativeTip(), nullptr);
  DestroyWindow(hints.NativeTip());
  hints.ActivateHint(RECT{200, 150, 260, 170}, L"Up");
  EXPECT_TRUE(ShowsTip(hints, L"Up"));
  DestroyWindow(hints.NativeTip());
  hints.HideNativeTip();
  EXPECT_EQ(hints.NativeTip(), nullptr);
}

TEST(THintWindowFix, TooltipsNearTheEdgesStayOnTheDesktop) {
  THintWindowFix hints;
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int bottom = top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  POINT saved{};
  GetCursorPos(&saved);

  // The pointer near the bottom right corner, the hint asked for just below it.
  const POINT pointer{right - 10, bottom - 8};
  SetCursorPos(pointer.x, pointer.y);
  hints.ActivateHint(RECT{pointer.x, pointer.y + 20, pointer.x + 100, pointer.y + 36}, L"Back to the folder before");
  ASSERT_NE(hints.NativeTip(), nullptr);
  RECT rect = TextArea(hints.NativeTip());
  EXPECT_LE(rect.right, right);
  EXPECT_LE(rect.bottom, pointer.y + 1) << "opens above the pointer";
  EXPECT_GE(rect.left, left);
  EXPECT_GE(rect.top, top);

  // Asked for left of and above the desktop: pulled inside.
  hints.ActivateHint(RECT{left - 50, top - 50, left, top}, L"Forward");
  rect = TextArea(hints.NativeTip());
  EXPECT_NEAR(rect.left, left, 1);
  EXPECT_NEAR(rect.top, top + 1, 1);
  EXPECT_GE(rect.left, left);
  EXPECT_GE(rect.top, top);
  hints.HideNativeTip();
  SetCursorPos(saved.x, saved.y);
}

// A window with a navigation bar of five buttons, left to right: "One" and "Two" (which is
// disabled) with the hint "Back", "Three" with "Forward", "Four" whose hint is not shown,
// "Five" with none.
class BarHints : public testing::Test {
 protected:
  static constexpr wchar_t kClass[] = L"QelHintTestFrame";

  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
    frame_ = CreateWindowExW(WS_EX_TOPMOST, kClass, L"Hint test", WS_POPUP | WS_VISIBLE, 100, 100, 600, 80, nullptr,
                             nullptr, wc.hInstance, nullptr);
    ASSERT_NE(frame_, nullptr);
    SetWindowPos(frame_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(bar_.Create(frame_, RECT{0, 10, 600, 35}));
    bar_.AddButton(L"Five");
    bar_.AddButton(L"Four", L"Not shown");
    bar_.AddButton(L"Three", L"Forward")->SetShowHint(true);
    TQelComboButton* two = bar_.AddButton(L"Two", L"Back");
    two->SetShowHint(true);
    two->SetEnabled(false);
    bar_.AddButton(L"One", L"Back")->SetShowHint(true);
    MovePointerTo(POINT{50, 700});
    hints_ = std::make_unique<THintWindowFix>();
    // Short pauses keep the test quick; the hide pause is long enough not to interfere.
    HintManager::Instance().SetTimings(HintTimings{60, 20, 20000});
    source_.emplace(ButtonHints(bar_));
  }

  void TearDown() override {
    source_.reset();
    hints_.reset();
    bar_.ClearButtons();
    DestroyWindow(frame_);
    SetCursorPos(50, 700);
  }

  HWND Button(const wchar_t* caption) const {
    for (int i = 0; i < bar_.ButtonCount(); ++i)
      if (bar_.ButtonAt(i)->Caption() == caption) return bar_.ButtonAt(i)->hwnd();
    return nullptr;
  }

  void MovePointerTo(POINT screen) { SetCursorPos(screen.x, screen.y); }
  void RestOn(const wchar_t* caption) {
    RECT r{};
    GetWindowRect(Button(caption), &r);
    MovePointerTo(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  bool Settled(const wchar_t* caption) {
    return WaitUntil([&] {
      return HintManager::Instance().HintControl() == Button(caption) && !HintManager::Instance().HintShowPending();
    });
  }

  HWND frame_ = nullptr;
  TQelComboHost bar_;
  std::unique_ptr<THintWindowFix> hints_;
  std::optional<ScopedHintSource> source_;
};

TEST_F(BarHints, RestingOnAButtonShowsItsHintBelowThePointer) {
  RestOn(L"One");
  ASSERT_TRUE(WaitUntil([&] { return ShowsTip(*hints_, L"Back"); }));
  EXPECT_EQ(HintManager::Instance().Hint(), L"Back");
  POINT pointer{};
  GetCursorPos(&pointer);
  RECT tip{};
  GetWindowRect(hints_->NativeTip(), &tip);
  EXPECT_NEAR(tip.left, pointer.x, 1);
  EXPECT_GT(tip.top, pointer.y);
}

TEST_F(BarHints, MovingOnReplacesTheTooltipOnlyForADifferentHint) {
  RestOn(L"One");
  ASSERT_TRUE(WaitUntil([&] { return ShowsTip(*hints_, L"Back"); }));
  HWND first = hints_->NativeTip();

  RestOn(L"Two");
  ASSERT_TRUE(Settled(L"Two"));
  EXPECT_EQ(hints_->NativeTip(), first) << "the same hint keeps its tooltip";
  EXPECT_TRUE(ShowsTip(*hints_, L"Back"));

  RestOn(L"Three");
  ASSERT_TRUE(WaitUntil([&] { return ShowsTip(*hints_, L"Forward"); }));
  EXPECT_FALSE(IsWindow(first));
}

TEST_F(BarHints, ButtonsWithoutAShownHintAndOtherProgramsEndTheHint) {
  for (const wchar_t* quiet : {L"Four", L"Five"}) {
    RestOn(L"Three");
    ASSERT_TRUE(WaitUntil([&] { return ShowsTip(*hints_, L"Forward"); })) << quiet;
    RestOn(quiet);
    EXPECT_TRUE(WaitUntil([&] { return hints_->NativeTip() == nullptr; })) << quiet;
    EXPECT_EQ(HintManager::Instance().Hint(), L"") << quiet;
    EXPECT_EQ(HintManager::Instance().HintControl(), nullptr) << quiet;
  }
  // Leaving the program's windows altogether.
  RestOn(L"Three");
  ASSERT_TRUE(WaitUntil([&] { return ShowsTip(*hints_, L"Forward"); }));
  MovePointerTo(POINT{50, 700});
  EXPECT_TRUE(WaitUntil([&] { return hints_->NativeTip() == nullptr; }));
}

TEST_F(BarHints, AKeyOrTheHidePauseEndsTheHint) {
  RestOn(L"One");
  ASSERT_TRUE(WaitUntil([&] { return ShowsTip(*hints_, L"Back"); }));
  PostMessageW(Button(L"One"), WM_KEYDOWN, VK_SHIFT, 0);
  EXPECT_TRUE(WaitUntil([&] { return hints_->NativeTip() == nullptr; }));

  HintManager::Instance().SetTimings(HintTimings{60, 20, 300});
  RestOn(L"Three");
  ASSERT_TRUE(WaitUntil([&] { return ShowsTip(*hints_, L"Forward"); }));
  EXPECT_TRUE(WaitUntil([&] { return hints_->NativeTip() == nullptr; }));
  EXPECT_EQ(HintManager::Instance().HintControl(), nullptr);
}

}  // namespace
}  // namespace qel
