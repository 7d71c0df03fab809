#include "win/ThemeApi.h"

#include <versionhelpers.h>

#include <algorithm>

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

// GetProcAddress answers null for a function the library does not export, and callers test for
// that. The step through void* avoids compiler warnings about casting between unlike function
// types.
template <typename Fn>
void Bind(HMODULE module, const char* name, Fn& target) {
  target = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

ThemeLibraries::Functions LoadedFunctions() { return ThemeLibraries::Instance().Loaded(); }

// The build number Windows reports to any program, manifest or not.
DWORD WindowsBuild() {
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  auto rtlGetVersion =
      ntdll ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
            : nullptr;
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!rtlGetVersion || rtlGetVersion(&info) != 0 || info.dwMajorVersion < 10) return 0;
  return info.dwBuildNumber;
}

// Ordinals 133, 135 and 136 mean these entries from build 17763 on (135 was
// AllowDarkModeForApp(bool) until 18362, which takes the same argument for the same
// effect); before that they are other functions or none.
constexpr DWORD kDarkModeEntriesBuild = 17763;

}  // namespace

// ---- ThemeLibraries ----

ThemeLibraries& ThemeLibraries::Instance() {
  // Made on first use, which C++ makes safe across threads; never destroyed, so users
  // that outlive static destruction can still let go of it.
  static ThemeLibraries* libraries = new ThemeLibraries();
  return *libraries;
}

ThemeLibraries::ThemeLibraries() { InitializeCriticalSection(&lock_); }

ThemeLibraries::User::User() {
  // Before Vista there is neither glass nor anything to load.
  if (!IsWindowsVistaOrGreater()) return;
  Instance().AddUser();
  counted_ = true;
}

ThemeLibraries::User::~User() {
  if (counted_) Instance().RemoveUser();
}

void ThemeLibraries::AddUser() {
  LockScope scope(lock_);
  ++users_;
  LoadMissing();
}

void ThemeLibraries::RemoveUser() {
  LockScope scope(lock_);
  if (users_ == 0) return;
  // With two users the count goes from 2 to 1 and the libraries stay; from 1 to 0 frees them, and
  // the next AddUser loads them again.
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
    Bind(dwmapi_, "DwmSetWindowAttribute", f.DwmSetWindowAttribute);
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
    Bind(uxtheme_, "BufferedPaintInit", f.BufferedPaintInit);
    Bind(uxtheme_, "BufferedPaintUnInit", f.BufferedPaintUnInit);
    Bind(uxtheme_, "BeginBufferedPaint", f.BeginBufferedPaint);
    Bind(uxtheme_, "EndBufferedPaint", f.EndBufferedPaint);
    Bind(uxtheme_, "BufferedPaintSetAlpha", f.BufferedPaintSetAlpha);
    Bind(uxtheme_, "GetBufferedPaintBits", f.GetBufferedPaintBits);
    if (WindowsBuild() >= kDarkModeEntriesBuild) {
      Bind(uxtheme_, MAKEINTRESOURCEA(135), f.SetPreferredAppMode);
      if (f.SetPreferredAppMode) {
        Bind(uxtheme_, MAKEINTRESOURCEA(133), f.AllowDarkModeForWindow);
        Bind(uxtheme_, MAKEINTRESOURCEA(136), f.FlushMenuThemes);
      }
    }
  }
}

// Runs with lock_ held by RemoveUser, so Loaded cannot copy pointers into code that is being
// freed. The null module handles let LoadMissing start afresh.
void ThemeLibraries::FreeAll() {
  functions_ = Functions{};
  if (dwmapi_) FreeLibrary(dwmapi_);
  if (uxtheme_) FreeLibrary(uxtheme_);
  dwmapi_ = uxtheme_ = nullptr;
}

// ---- The controls' calls ----

namespace glass {

bool CompositionEnabled() {
  auto isCompositionEnabled = LoadedFunctions().DwmIsCompositionEnabled;
  BOOL enabled = FALSE;
  return isCompositionEnabled && SUCCEEDED(isCompositionEnabled(&enabled)) && enabled;
}

HTHEME OpenTheme(HWND window, const wchar_t* classList) {
  auto openThemeData = LoadedFunctions().OpenThemeData;
  return openThemeData ? openThemeData(window, classList) : nullptr;
}

void CloseTheme(HTHEME theme) {
  if (!theme) return;
  if (auto closeThemeData = LoadedFunctions().CloseThemeData) closeThemeData(theme);
}

bool DrawBackground(HTHEME theme, HDC dc, int part, int state, const RECT& rect) {
  auto drawThemeBackground = LoadedFunctions().DrawThemeBackground;
  return theme && drawThemeBackground && SUCCEEDED(drawThemeBackground(theme, dc, part, state, &rect, nullptr));
}

bool DrawCompositedText(HTHEME theme, HDC dc, int part, int state, const wchar_t* text, int length, DWORD format,
                        RECT& rect, COLORREF color) {
  auto drawThemeTextEx = LoadedFunctions().DrawThemeTextEx;
  if (!theme || !drawThemeTextEx) return false;
  DTTOPTS options{};
  options.dwSize = sizeof(options);
  // The flags name the fields that count: without DTT_TEXTCOLOR, crText would be ignored.
  options.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR;
  options.crText = color;
  return SUCCEEDED(drawThemeTextEx(theme, dc, part, state, text, length, format, &rect, &options));
}

}  // namespace glass

// ---- Buffered painting ----

BufferedPaint::BufferedPaint(HDC target, const RECT& area, BP_BUFFERFORMAT format)
    : functions_(LoadedFunctions()), area_(area) {
  // Both functions are required up front, since a begun paint has to be ended; the destructor
  // relies on this and calls EndBufferedPaint without testing it.
  if (!functions_.BeginBufferedPaint || !functions_.EndBufferedPaint) return;
  BP_PAINTPARAMS params{};
  params.cbSize = sizeof(params);
  paint_ = functions_.BeginBufferedPaint(target, &area_, format, &params, &dc_);
  if (!paint_) dc_ = nullptr;
}

BufferedPaint::~BufferedPaint() {
  if (paint_) functions_.EndBufferedPaint(paint_, TRUE);
}

void BufferedPaint::MakeOpaque() {
  if (!paint_) return;
  if (functions_.BufferedPaintSetAlpha && SUCCEEDED(functions_.BufferedPaintSetAlpha(paint_, nullptr, 255))) return;
  // Not implemented everywhere: set the alpha bytes by hand.
  RGBQUAD* bits = nullptr;
  int rowWidth = 0;
  // GDI may still hold batched drawing, which has to reach the bitmap before its memory is written
  // directly.
  GdiFlush();
  if (!functions_.GetBufferedPaintBits || FAILED(functions_.GetBufferedPaintBits(paint_, &bits, &rowWidth)) || !bits)
    return;
  // rowWidth counts pixels, not bytes, and can exceed the area's width. With a rowWidth of 128,
  // pixel x = 3 in row y = 2 is bits[2 * 128 + 3], or bits[259].
  const int width = std::min<int>(area_.right - area_.left, rowWidth);
  for (int y = 0; y < area_.bottom - area_.top; ++y)
    for (int x = 0; x < width; ++x) bits[static_cast<size_t>(y) * rowWidth + x].rgbReserved = 255;
}

BufferedPaintSession::BufferedPaintSession() {
  auto init = LoadedFunctions().BufferedPaintInit;
  ready_ = init && SUCCEEDED(init());
}

// The user_ member is destroyed after this body, so its hold on the libraries still stands when
// BufferedPaintUnInit runs. An init that failed is not undone.
BufferedPaintSession::~BufferedPaintSession() {
  if (!ready_) return;
  if (auto uninit = LoadedFunctions().BufferedPaintUnInit) uninit();
}

}  // namespace qel
