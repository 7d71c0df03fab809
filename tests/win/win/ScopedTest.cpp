// Scoped guards put back what they changed however the scope ends: a flag its earlier
// value, a window its drawing (and a window that was not shown stays hidden).
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "win/Scoped.h"

namespace qel {
namespace {

TEST(ScopedFlag, PutsBackTheValueItFoundAlsoWhenTheScopeThrows) {
  bool flag = false;
  {
    ScopedFlag outer(flag);
    EXPECT_TRUE(flag);
    {
      // This guard finds true, so its end must write true back. Writing false would clear the flag
      // while the outer scope still runs.
      ScopedFlag inner(flag);
      EXPECT_TRUE(flag);
    }
    EXPECT_TRUE(flag) << "the inner scope found it set and leaves it set";
    {
      ScopedFlag cleared(flag, false);
      EXPECT_FALSE(flag);
    }
    EXPECT_TRUE(flag);
  }
  EXPECT_FALSE(flag);

  // The guard lives inside the try block, so unwinding destroys it before the handler runs, and
  // the check below sees the restored value.
  try {
    ScopedFlag set(flag);
    throw std::runtime_error("operation failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(flag);
}

// Records the WM_SETREDRAW messages a window gets.
class RedrawRecorder {
 public:
  // The window keeps this object's address in its user data until the destructor destroys it, so a
  // recorder must not be copied or moved.
  explicit RedrawRecorder(bool visible) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &RedrawRecorder::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QelScopedRedrawTest";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, 50, 50, nullptr,
                            nullptr, wc.hInstance, this);
  }
  ~RedrawRecorder() { DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }
  bool visible() const { return (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }
  std::vector<WPARAM> redraws;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Messages that arrive before WM_NCCREATE find a null pointer here and go unrecorded, hence
    // the test of self below.
    if (msg == WM_NCCREATE)
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* self = reinterpret_cast<RedrawRecorder*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == WM_SETREDRAW) self->redraws.push_back(wp);
    // WM_SETREDRAW must be passed on too: the default handling clears WS_VISIBLE on FALSE and sets
    // it on TRUE, which visible() reads.
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  HWND hwnd_ = nullptr;
};

TEST(ScopedRedraw, AShownWindowStopsDrawingForTheScopeAndDrawsAgainAfterIt) {
  RedrawRecorder window(true);
  ASSERT_TRUE(window.visible());
  {
    ScopedRedraw frozen(window.hwnd());
    EXPECT_TRUE(frozen.suspended());
    EXPECT_EQ(window.redraws, (std::vector<WPARAM>{FALSE}));
    // Nested: the window draws nothing already, the inner scope changes nothing.
    ScopedRedraw nested(window.hwnd());
    EXPECT_FALSE(nested.suspended());
  }
  // The nested guard ends first and sends nothing. A message from it would show here as an extra
  // entry.
  EXPECT_EQ(window.redraws, (std::vector<WPARAM>{FALSE, TRUE}));
  EXPECT_TRUE(window.visible());
}

TEST(ScopedRedraw, AWindowNotShownYetIsLeftAloneAndStaysHidden) {
  RedrawRecorder window(false);
  try {
    ScopedRedraw frozen(window.hwnd());
    EXPECT_FALSE(frozen.suspended());
    throw std::runtime_error("operation failed");
  } catch (const std::runtime_error&) {
  }
  // A single TRUE sent here would set WS_VISIBLE and show the hidden window.
  EXPECT_TRUE(window.redraws.empty());
  EXPECT_FALSE(window.visible());
  // A null handle is accepted and counts as nothing suspended.
  ScopedRedraw none(nullptr);
  EXPECT_FALSE(none.suspended());
}

}  // namespace
}  // namespace qel
