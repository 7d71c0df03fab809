#pragma once
// TryAeroObject: whether the window manager's glass can be used now (`Active`) and whether
// the user wants it (`GlassEnabled`), and the extension of a window's frame down into its
// client area. Glass is on when both hold.
//
// The window manager (dwmapi.dll) and theme (uxtheme.dll) libraries are loaded at run
// time, so the program starts where they are missing; ThemeLibraries shares one loaded
// copy of each with every TryAeroObject of the process.
#include <windows.h>
#include <uxtheme.h>

#include <functional>

namespace qel {

// The process's run-time copy of the window manager and theme functions. Every
// TryAeroObject made on Windows Vista or later is one user: the first loads the libraries
// that are not loaded yet, the last frees both and clears the pointers. The count and the
// modules change only under one lock, so objects may come and go on any thread; the
// pointers themselves are for the GUI thread. A pointer is null while its library is not
// loaded or lacks the function.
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

class TryAeroObject {
 public:
  TryAeroObject();
  ~TryAeroObject();
  TryAeroObject(const TryAeroObject&) = delete;
  TryAeroObject& operator=(const TryAeroObject&) = delete;

  // Asked on every call: both libraries are loaded and composition is on now.
  bool Active() const;
  // The user's wish (the Glass setting). Setting a new value raises OnGlassEnabledChanged;
  // it extends nothing: whoever changes it switches the window's glass itself.
  bool GlassEnabled() const { return glassEnabled_; }
  void SetGlassEnabled(bool enabled);
  std::function<void()> OnGlassEnabledChanged;
  bool GlassOn() const { return glassEnabled_ && Active(); }

  // Only the top margin is ever set.
  const MARGINS& Margins() const { return margins_; }
  // The client rectangle the last extension covered, (0, 0, client width, height), or empty.
  const RECT& GlassRect() const { return glassRect_; }

  // Extends `window`'s frame `height` pixels into its client area and has its background
  // erased; the area of an earlier extension is first filled with the button-face colour.
  void ExtendGlass(HWND window, int height);
  // Takes the extension away and has the background erased.
  void RemoveGlass(HWND window);

  // The events after which the system has woken from suspend or standby.
  static bool IsResumeEvent(WPARAM powerEvent);
  // After a resume the window manager may have dropped the extension. When glass is
  // enabled: wait, `applyGlass`(false), wait, `applyGlass`(whether glass is on then). The
  // waits keep handling the thread's messages. A resume while one is being handled is
  // ignored. GUI thread only.
  void ReapplyAfterResume(const std::function<void(bool on)>& applyGlass, DWORD pauseMs = 1000);

  // Where there is no composition (Wine), tests ask for the glass way: `query` stands in
  // for DwmIsCompositionEnabled, and `extender` for DwmExtendFrameIntoClientArea. None
  // puts the system's call back.
  void SetCompositionQuery(std::function<bool()> query) { compositionQuery_ = std::move(query); }
  void SetFrameExtender(std::function<HRESULT(HWND, const MARGINS&)> extender) { extender_ = std::move(extender); }

 private:
  void ExtendFrame(HWND window);

  bool user_ = false;  // counted by ThemeLibraries
  bool glassEnabled_ = false;
  bool resuming_ = false;
  MARGINS margins_{};
  RECT glassRect_{};
  std::function<bool()> compositionQuery_;
  std::function<HRESULT(HWND, const MARGINS&)> extender_;
};

// Waits `milliseconds`, measured with the tick counter, while dispatching the thread's
// messages, so that its windows stay responsive.
void WaitProcessingMessages(DWORD milliseconds);

}  // namespace qel
