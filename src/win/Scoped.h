#pragma once
// Guards for one operation that put something back however the operation ends, also when
// it throws part way:
//
//   ScopedFlag quiet(App().quietNavigation);     // true until the scope ends, then as it was
//   ScopedRedraw frozen(strip);                    // no drawing until the scope ends
//   BarUpdate<TQelAeroTabHost> held(&tabStrip_);   // the bar lays out once, at the end
//   HourglassCursor hourglass;                     // the wait cursor until the scope ends
#include <windows.h>

namespace qel {

// Sets a flag for the life of the scope and then puts back the value it found, so that
// nested scopes (and a flag that was already set) stay right.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag, bool value = true) noexcept : flag_(flag), found_(flag) { flag_ = value; }
  ~ScopedFlag() { flag_ = found_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  const bool found_;
};

// Turns a window's drawing off (WM_SETREDRAW FALSE) for the life of the scope, then on
// again and has it redrawn with `redrawFlags` (RedrawWindow; 0 redraws nothing). A window
// without WS_VISIBLE is left alone: turning drawing back on would show it. None, or a
// window gone meanwhile, is no error. GUI thread only.
class ScopedRedraw {
 public:
  static constexpr UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;

  explicit ScopedRedraw(HWND window, UINT redrawFlags = kRedrawAll) noexcept
      : window_(window && (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) ? window : nullptr),
        redrawFlags_(redrawFlags) {
    if (window_) SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
  }
  ~ScopedRedraw() {
    if (!window_ || !IsWindow(window_)) return;
    SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    if (redrawFlags_) RedrawWindow(window_, nullptr, nullptr, redrawFlags_);
  }
  ScopedRedraw(const ScopedRedraw&) = delete;
  ScopedRedraw& operator=(const ScopedRedraw&) = delete;

  // Drawing was turned off (the window was shown).
  bool suspended() const noexcept { return window_ != nullptr; }

 private:
  HWND window_;
  UINT redrawFlags_;
};

// Holds a bar's updates (BeginUpdate) for the life of the scope and ends them
// (EndUpdate) once, so that a bar changed many times lays out and draws once. None
// leaves the bar alone: a caller that must not show its work to the bars passes none.
template <typename Bar>
class BarUpdate {
 public:
  explicit BarUpdate(Bar* bar) : bar_(bar) {
    if (bar_) bar_->BeginUpdate();
  }
  ~BarUpdate() {
    if (bar_) bar_->EndUpdate();
  }
  BarUpdate(const BarUpdate&) = delete;
  BarUpdate& operator=(const BarUpdate&) = delete;

 private:
  Bar* bar_;
};

// Shows the wait cursor for the life of the scope, then the cursor it replaced.
class HourglassCursor {
 public:
  HourglassCursor() : old_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~HourglassCursor() { SetCursor(old_); }
  HourglassCursor(const HourglassCursor&) = delete;
  HourglassCursor& operator=(const HourglassCursor&) = delete;

 private:
  HCURSOR old_;
};

}  // namespace qel
