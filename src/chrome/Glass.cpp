#include "chrome/Glass.h"

#include <versionhelpers.h>

#include "win/Scoped.h"

namespace qel {
namespace {

class LockScope {
 public:
  explicit LockScope(CRITICAL_SECTION& lock) : lock_(lock) { EnterCriticalSection(&lock_); }
  ~LockScope() { LeaveCriticalSection(&lock_); }
  LockScope(const LockScope&) = delete;
  LockScope& operator=(const LockScope&) = delete;

 private:
  CRITICAL_SECTION& lock_;
};

template <typename Fn>
void Bind(HMODULE module, const char* name, Fn& target) {
  target = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

// ---- ThemeLibraries ----

ThemeLibraries& ThemeLibraries::Instance() {
  // Made on first use, which C++ makes safe across threads; never destroyed, so objects
  // that outlive static destruction can still let go of it.
  static ThemeLibraries* libraries = new ThemeLibraries();
  return *libraries;
}

ThemeLibraries::ThemeLibraries() { InitializeCriticalSection(&lock_); }

void ThemeLibraries::AddUser() {
  LockScope scope(lock_);
  ++users_;
  LoadMissing();
}

void ThemeLibraries::RemoveUser() {
  LockScope scope(lock_);
  if (users_ == 0) return;
  if (--users_ == 0) FreeAll();
}

int ThemeLibraries::Users() const {
  LockScope scope(lock_);
  return users_;
}

ThemeLibraries::Functions ThemeLibraries::Loaded() const {
  LockScope scope(lock_);
  return functions_;
}

bool ThemeLibraries::BothLoaded() const {
  LockScope scope(lock_);
  return dwmapi_ && uxtheme_;
}

void ThemeLibraries::LoadMissing() {
  Functions& f = functions_;
  if (!dwmapi_ && (dwmapi_ = LoadLibraryW(L"dwmapi.dll")) != nullptr) {
    Bind(dwmapi_, "DwmIsCompositionEnabled", f.DwmIsCompositionEnabled);
    Bind(dwmapi_, "DwmExtendFrameIntoClientArea", f.DwmExtendFrameIntoClientArea);
    Bind(dwmapi_, "DwmEnableBlurBehindWindow", f.DwmEnableBlurBehindWindow);
  }
  if (!uxtheme_ && (uxtheme_ = LoadLibraryW(L"uxtheme.dll")) != nullptr) {
    Bind(uxtheme_, "OpenThemeData", f.OpenThemeData);
    Bind(uxtheme_, "CloseThemeData", f.CloseThemeData);
    Bind(uxtheme_, "GetThemeSysFont", f.GetThemeSysFont);
    Bind(uxtheme_, "GetThemeFont", f.GetThemeFont);
    Bind(uxtheme_, "DrawThemeBackground", f.DrawThemeBackground);
    Bind(uxtheme_, "DrawThemeText", f.DrawThemeText);
    Bind(uxtheme_, "DrawThemeTextEx", f.DrawThemeTextEx);
    Bind(uxtheme_, "DrawThemeParentBackground", f.DrawThemeParentBackground);
    Bind(uxtheme_, "DrawThemeParentBackgroundEx", f.DrawThemeParentBackgroundEx);
    Bind(uxtheme_, "SetWindowTheme", f.SetWindowTheme);
  }
}

void ThemeLibraries::FreeAll() {
  functions_ = Functions{};
  if (dwmapi_) FreeLibrary(dwmapi_);
  if (uxtheme_) FreeLibrary(uxtheme_);
  dwmapi_ = uxtheme_ = nullptr;
}

// ---- TryAeroObject ----

TryAeroObject::TryAeroObject() {
  // Before Vista there is neither glass nor anything to load.
  if (IsWindowsVistaOrGreater()) {
    ThemeLibraries::Instance().AddUser();
    user_ = true;
  }
}

TryAeroObject::~TryAeroObject() {
  if (user_) ThemeLibraries::Instance().RemoveUser();
}

bool TryAeroObject::Active() const {
  ThemeLibraries& libraries = ThemeLibraries::Instance();
  if (!user_ || !libraries.BothLoaded()) return false;
  if (compositionQuery_) return compositionQuery_();
  auto isCompositionEnabled = libraries.Loaded().DwmIsCompositionEnabled;
  BOOL enabled = FALSE;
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
  if (!user_) return;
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
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= milliseconds) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
  }
}

}  // namespace qel
