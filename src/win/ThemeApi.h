#pragma once
// The one run-time loader of the window manager (dwmapi.dll) and theme (uxtheme.dll)
// libraries. The program imports neither, so it starts where they are missing; every
// painter and the glass object call through the pointers loaded here, never the
// libraries' functions by name (a test checks the program's import table).
//
// Whoever calls through the pointers is a user for as long as it may call: the first
// user loads the libraries that are not loaded yet, the last frees both and clears the
// pointers. Before Windows Vista nothing is loaded and nobody counts.
//
//   class Painter {
//     ThemeLibraries::User themeUser_;  // before the theme handle, so it outlives it
//     unique_htheme theme_;
//   };
#include <windows.h>
#include <uxtheme.h>

#include "win/UniqueResource.h"

namespace qel {

// The count and the modules change only under one lock, so users may come and go on any
// thread; painting with the pointers is for the GUI thread. A pointer is null while its
// library is not loaded or lacks the function.
class ThemeLibraries {
 public:
  using DwmIsCompositionEnabledFn = HRESULT(WINAPI*)(BOOL*);
  using DwmExtendFrameIntoClientAreaFn = HRESULT(WINAPI*)(HWND, const MARGINS*);
  using DwmEnableBlurBehindWindowFn = HRESULT(WINAPI*)(HWND, const void*);
  using OpenThemeDataFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
  using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME);
  using GetThemeSysFontFn = HRESULT(WINAPI*)(HTHEME, int, LOGFONTW*);
  using GetThemeFontFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, int, LOGFONTW*);
  using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
  using DrawThemeTextFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*);
  using DrawThemeTextExFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, LPRECT, const DTTOPTS*);
  using DrawThemeParentBackgroundFn = HRESULT(WINAPI*)(HWND, HDC, const RECT*);
  using DrawThemeParentBackgroundExFn = HRESULT(WINAPI*)(HWND, HDC, DWORD, const RECT*);
  using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  using BufferedPaintInitFn = HRESULT(WINAPI*)();
  using BufferedPaintUnInitFn = HRESULT(WINAPI*)();
  using BeginBufferedPaintFn = HPAINTBUFFER(WINAPI*)(HDC, const RECT*, BP_BUFFERFORMAT, BP_PAINTPARAMS*, HDC*);
  using EndBufferedPaintFn = HRESULT(WINAPI*)(HPAINTBUFFER, BOOL);
  using BufferedPaintSetAlphaFn = HRESULT(WINAPI*)(HPAINTBUFFER, const RECT*, BYTE);
  using GetBufferedPaintBitsFn = HRESULT(WINAPI*)(HPAINTBUFFER, RGBQUAD**, int*);
  using DwmSetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  // Windows 10's dark look for a program's menus and windows: entries of uxtheme.dll that
  // it exports by ordinal only (from build 17763 on), as Windows' own programs use them.
  using SetPreferredAppModeFn = int(WINAPI*)(int mode);
  using AllowDarkModeForWindowFn = bool(WINAPI*)(HWND, bool);
  using FlushMenuThemesFn = void(WINAPI*)();

  struct Functions {
    DwmIsCompositionEnabledFn DwmIsCompositionEnabled = nullptr;
    DwmExtendFrameIntoClientAreaFn DwmExtendFrameIntoClientArea = nullptr;
    DwmEnableBlurBehindWindowFn DwmEnableBlurBehindWindow = nullptr;
    OpenThemeDataFn OpenThemeData = nullptr;
    CloseThemeDataFn CloseThemeData = nullptr;
    GetThemeSysFontFn GetThemeSysFont = nullptr;
    GetThemeFontFn GetThemeFont = nullptr;
    DrawThemeBackgroundFn DrawThemeBackground = nullptr;
    DrawThemeTextFn DrawThemeText = nullptr;
    DrawThemeTextExFn DrawThemeTextEx = nullptr;
    DrawThemeParentBackgroundFn DrawThemeParentBackground = nullptr;
    DrawThemeParentBackgroundExFn DrawThemeParentBackgroundEx = nullptr;
    SetWindowThemeFn SetWindowTheme = nullptr;
    BufferedPaintInitFn BufferedPaintInit = nullptr;
    BufferedPaintUnInitFn BufferedPaintUnInit = nullptr;
    BeginBufferedPaintFn BeginBufferedPaint = nullptr;
    EndBufferedPaintFn EndBufferedPaint = nullptr;
    BufferedPaintSetAlphaFn BufferedPaintSetAlpha = nullptr;
    GetBufferedPaintBitsFn GetBufferedPaintBits = nullptr;
    DwmSetWindowAttributeFn DwmSetWindowAttribute = nullptr;
    SetPreferredAppModeFn SetPreferredAppMode = nullptr;
    AllowDarkModeForWindowFn AllowDarkModeForWindow = nullptr;
    FlushMenuThemesFn FlushMenuThemes = nullptr;
  };

  // One use of the libraries for as long as it lives (AddUser / RemoveUser), made on
  // Windows Vista or later only.
  class User {
   public:
    User();
    ~User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;
    // Counted: the system is Vista or later.
    bool counted() const { return counted_; }

   private:
    bool counted_ = false;
  };

  static ThemeLibraries& Instance();

  void AddUser();
  void RemoveUser();
  int Users() const;
  // A copy of the pointers as they are now.
  Functions Loaded() const;
  // Both libraries are loaded.
  bool BothLoaded() const;

 private:
  ThemeLibraries();
  void LoadMissing();
  void FreeAll();

  mutable CRITICAL_SECTION lock_;
  int users_ = 0;
  HMODULE dwmapi_ = nullptr;
  HMODULE uxtheme_ = nullptr;
  Functions functions_;
};

// The calls the glass-aware controls make, through the loader; each does nothing (or
// answers false / none) while the libraries are not loaded.
namespace glass {
// Desktop composition is on now (DwmIsCompositionEnabled).
bool CompositionEnabled();
HTHEME OpenTheme(HWND window, const wchar_t* classList);
void CloseTheme(HTHEME theme);
// DrawThemeBackground; false when there is no theme or the call failed.
bool DrawBackground(HTHEME theme, HDC dc, int part, int state, const RECT& rect);
// DrawThemeTextEx with composited drawing and an explicit colour; false when there is no
// theme or the call failed, so the caller can draw the text another way.
bool DrawCompositedText(HTHEME theme, HDC dc, int part, int state, const wchar_t* text, int length, DWORD format,
                        RECT& rect, COLORREF color);

struct ThemeTraits {
  using Type = HTHEME;
  static Type Invalid() { return nullptr; }
  static void Close(Type theme) { CloseTheme(theme); }
};
}  // namespace glass

// A theme handle of a control (glass::OpenTheme), closed when the control lets go of it.
using unique_htheme = UniqueResource<glass::ThemeTraits>;

// One buffered paint of a target rectangle (BeginBufferedPaint .. EndBufferedPaint, which
// copies the buffer to the target). Empty (no dc) when buffered painting is not to be
// had: the caller paints to the target directly.
class BufferedPaint {
 public:
  BufferedPaint(HDC target, const RECT& area, BP_BUFFERFORMAT format);
  ~BufferedPaint();
  BufferedPaint(const BufferedPaint&) = delete;
  BufferedPaint& operator=(const BufferedPaint&) = delete;

  HDC dc() const { return dc_; }
  explicit operator bool() const { return paint_ != nullptr; }
  // Every alpha byte of the buffer set to 255 (by hand where BufferedPaintSetAlpha is not
  // implemented).
  void MakeOpaque();

 private:
  ThemeLibraries::Functions functions_;
  RECT area_;
  HPAINTBUFFER paint_ = nullptr;
  HDC dc_ = nullptr;
};

// BufferedPaintInit for as long as this lives, when the library offers it; a control
// that paints buffered holds one.
class BufferedPaintSession {
 public:
  BufferedPaintSession();
  ~BufferedPaintSession();
  BufferedPaintSession(const BufferedPaintSession&) = delete;
  BufferedPaintSession& operator=(const BufferedPaintSession&) = delete;
  bool ready() const { return ready_; }

 private:
  ThemeLibraries::User user_;
  bool ready_ = false;
};

}  // namespace qel
