/*
 * Finds the DPI a window draws at in falling steps: the value recorded as a property on its root
 * window, then the system's per-window call, then the system DPI. The newer user32 functions are
 * looked up at run time, so the program still starts where they are missing.
 */
#include "win/Dpi.h"

namespace qel {
namespace {

constexpr wchar_t kDpiProperty[] = L"QelWindowDpi";

template <typename Function>
Function UserCall(const char* name) {
  static HMODULE user = GetModuleHandleW(L"user32.dll");
  return user ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user, name))) : nullptr;
}

}  // namespace

int SystemDpi() {
  using GetDpiForSystemFn = UINT(WINAPI*)();
  static const auto getDpiForSystem = UserCall<GetDpiForSystemFn>("GetDpiForSystem");
  if (getDpiForSystem) return static_cast<int>(getDpiForSystem());
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kBaseDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kBaseDpi;
}

int DpiOfWindow(HWND window) {
  HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
  if (root) {
    const auto recorded = reinterpret_cast<INT_PTR>(GetPropW(root, kDpiProperty));
    // A missing property reads as null, so 0 here means that nothing was recorded.
    if (recorded > 0) return static_cast<int>(recorded);
  }
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = UserCall<GetDpiForWindowFn>("GetDpiForWindow");
  if (window && getDpiForWindow) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

void RecordWindowDpi(HWND topLevel, int dpi) {
  // The property must sit on the root window, because DpiOfWindow looks nowhere else.
  if (topLevel && dpi > 0) SetPropW(topLevel, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
}

void ForgetWindowDpi(HWND topLevel) {
  if (topLevel) RemovePropW(topLevel, kDpiProperty);
}

int SystemMetricForDpi(int index, int dpi) {
  using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
  static const auto forDpi = UserCall<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
  if (forDpi && dpi > 0) return forDpi(index, static_cast<UINT>(dpi));
  // The plain metric belongs to the system DPI: 17 at 96 becomes 34 for 192.
  return MulDiv(GetSystemMetrics(index), dpi > 0 ? dpi : kBaseDpi, SystemDpi());
}

}  // namespace qel
