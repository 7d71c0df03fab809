#pragma once
// TryAeroObject: whether the window manager's glass can be used now (`Active`) and whether
// the user wants it (`GlassEnabled`), and the extension of a window's frame down into its
// client area. Glass is on when both hold.
//
// The window manager (dwmapi.dll) and theme (uxtheme.dll) libraries are loaded at run
// time, so the program starts where they are missing: every TryAeroObject is a user of
// the process's one loader (ThemeLibraries).
#include <windows.h>
#include <uxtheme.h>

#include <functional>

#include "win/ThemeApi.h"

namespace qel {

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
  // Not while the look allows no glass (high contrast).
  bool GlassOn() const;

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

  ThemeLibraries::User user_;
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
