#include "chrome/Glass.h"

#include "win/Looks.h"

#include "win/Scoped.h"

namespace qel {

// ---- TryAeroObject ----

TryAeroObject::TryAeroObject() = default;

TryAeroObject::~TryAeroObject() = default;

bool TryAeroObject::GlassOn() const { return glassEnabled_ && Active() && CurrentPalette().glassAllowed; }

bool TryAeroObject::Active() const {
  ThemeLibraries& libraries = ThemeLibraries::Instance();
  if (!user_.counted() || !libraries.BothLoaded()) return false;
  if (compositionQuery_) return compositionQuery_();
  auto isCompositionEnabled = libraries.Loaded().DwmIsCompositionEnabled;
  BOOL enabled = FALSE;
  // A missing entry point or a failed call counts as no composition.
  return isCompositionEnabled && SUCCEEDED(isCompositionEnabled(&enabled)) && enabled;
}

void TryAeroObject::SetGlassEnabled(bool enabled) {
  if (glassEnabled_ == enabled) return;
  glassEnabled_ = enabled;
  if (OnGlassEnabledChanged) OnGlassEnabledChanged();
}

void TryAeroObject::ExtendGlass(HWND window, int height) {
  margins_ = MARGINS{};
  margins_.cyTopHeight = height;
  // What the last extension covered goes back to the ordinary face first, so no glass
  // colour stays behind when the band gets lower.
  if (!IsRectEmpty(&glassRect_)) {
    if (HDC dc = GetDC(window)) {
      FillRect(dc, &glassRect_, GetSysColorBrush(COLOR_BTNFACE));
      ReleaseDC(window, dc);
    }
  }
  RECT client{};
  GetClientRect(window, &client);
  // The width is the client width of this moment, so after a resize the rectangle stays as it was
  // until the next extension.
  glassRect_ = RECT{0, 0, client.right, height};
  ExtendFrame(window);
  InvalidateRect(window, nullptr, TRUE);
}

void TryAeroObject::RemoveGlass(HWND window) {
  margins_ = MARGINS{};
  glassRect_ = RECT{};
  ExtendFrame(window);
  InvalidateRect(window, nullptr, TRUE);
}

void TryAeroObject::ExtendFrame(HWND window) {
  if (extender_) {
    extender_(window, margins_);
    return;
  }
  if (!user_.counted()) return;
  if (auto extend = ThemeLibraries::Instance().Loaded().DwmExtendFrameIntoClientArea) extend(window, &margins_);
}

bool TryAeroObject::IsResumeEvent(WPARAM powerEvent) {
  switch (powerEvent) {
    case PBT_APMRESUMECRITICAL:
    case PBT_APMRESUMESUSPEND:
    case PBT_APMRESUMESTANDBY:
    case PBT_APMRESUMEAUTOMATIC: return true;
    default: return false;
  }
}

void TryAeroObject::ReapplyAfterResume(const std::function<void(bool on)>& applyGlass, DWORD pauseMs) {
  if (!glassEnabled_ || resuming_ || !applyGlass) return;
  // The waits below dispatch messages, so another resume can arrive inside this call; the flag
  // makes that nested call return at the check above.
  ScopedFlag resuming(resuming_);
  WaitProcessingMessages(pauseMs);
  applyGlass(false);
  WaitProcessingMessages(pauseMs);
  // Glass goes back on only where the window manager composes again: a system that woke
  // without composition keeps the plain panel.
  applyGlass(GlassOn());
}

void WaitProcessingMessages(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // Left for the loop that owns the thread.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x00000010 gives
    // 0x20, 32 ms.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= milliseconds) return;
    // Sleeps for what is left of the time or until input arrives. The queue is emptied first
    // because this wait wakes for new input, not for messages already looked at.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
  }
}

}  // namespace qel
