// A control's place in its parent while the control's window waits: what the parent is
// asked to paint again when the place moves, and when the parent counts as having drawn
// the control already. The bars' and the strip's tests show the rest (bounds carried
// over, the same pixels from the parent and from the window).
#include <gtest/gtest.h>

#include <optional>

#include "chrome/DeferredChild.h"
#include "win/Handles.h"

namespace qel {
namespace {

constexpr RECT kPlace{10, 10, 110, 35};

class DeferredChildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QelDeferredChildTestParent";
    RegisterClassW(&wc);
    parent_ = CreateWindowExW(0, wc.lpszClassName, L"Deferred child test", WS_POPUP, 40, 40, 400, 100, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(parent_);
  }
  void TearDown() override { DestroyWindow(parent_); }

  // Shown, with nothing left to paint.
  void ShowParentPainted() {
    ShowWindow(parent_, SW_SHOWNA);
    UpdateWindow(parent_);
    ValidateRect(parent_, nullptr);
  }

  bool ParentPaintsAt(int x, int y) const {
    UniqueResource<detail::GdiTraits<HRGN>> pending(CreateRectRgn(0, 0, 0, 0));
    GetUpdateRgn(parent_, pending.get(), FALSE);
    return PtInRegion(pending.get(), x, y) != FALSE;
  }

  HWND parent_ = nullptr;
  // Never given a window: the control of a bar or strip whose window has not come yet.
  Window control_;
  DeferredChild child_{control_};
};

TEST_F(DeferredChildTest, AMovedPlaceHasTheParentPaintWhereTheControlStoodAndWhereItStandsNow) {
  ShowParentPainted();
  child_.Defer(parent_, kPlace);
  ASSERT_TRUE(child_.Waiting());

  // Set again where it stands: nothing to fit, nothing to paint.
  EXPECT_FALSE(child_.SetBounds(kPlace));
  RECT pending{};
  EXPECT_FALSE(GetUpdateRect(parent_, &pending, FALSE));

  const RECT moved{200, 50, 320, 75};
  EXPECT_TRUE(child_.SetBounds(moved));
  EXPECT_TRUE(ParentPaintsAt(15, 15)) << "the old place keeps a stale copy";
  EXPECT_TRUE(ParentPaintsAt(315, 70)) << "the new place is not drawn";
  EXPECT_FALSE(ParentPaintsAt(150, 60)) << "more than the two places is painted";
  const RECT bounds = child_.Bounds();
  EXPECT_TRUE(EqualRect(&bounds, &moved));
  const RECT area = child_.ClientArea();
  const RECT expectedArea{0, 0, 120, 25};
  EXPECT_TRUE(EqualRect(&area, &expectedArea));
}

// Whether a window made now could start valid: only when the parent is on the screen and
// its paint has reached the place.
TEST_F(DeferredChildTest, TheParentHasDrawnThePlaceOnceItIsShownAndNothingIsLeftToPaintThere) {
  struct Row {
    const char* name;
    bool shown;
    std::optional<RECT> pending;  // left to paint in the parent
    bool drawn;
  };
  const Row rows[] = {
      {"hidden parent", false, std::nullopt, false},
      {"shown and painted", true, std::nullopt, true},
      {"paint pending over the place", true, RECT{100, 30, 200, 60}, false},
      {"paint pending elsewhere", true, RECT{150, 40, 250, 90}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.shown)
      ShowParentPainted();
    else
      ShowWindow(parent_, SW_HIDE);
    if (row.pending) InvalidateRect(parent_, &*row.pending, FALSE);
    child_.Defer(parent_, kPlace);
    EXPECT_EQ(child_.DrawnByParent(), row.drawn);
  }
}

}  // namespace
}  // namespace qel
