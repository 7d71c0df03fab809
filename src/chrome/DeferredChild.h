#pragma once
// A child control whose window may come after its parent shows (the main window shows its
// bars and strip before making their windows): until the window is made the parent paints
// the control's pixels at the place kept here, the same pixels the window paints later,
// and bounds set meanwhile carry over to the window. With the window, everything here
// goes to the window. GUI thread only.
#include <windows.h>

#include <functional>

#include "win/Window.h"

namespace qel {

class DeferredChild {
 public:
  // Paints the control into the parent's context with the control's top-left corner at
  // (x, y).
  using ParentPainter = std::function<void(HDC parentDc, int x, int y)>;

  explicit DeferredChild(const Window& control) : control_(control) {}

  // The control's window is to be made later, at `place` in `parent`'s client area.
  void Defer(HWND parent, const RECT& place);
  // The window has been made where the control stood: the parent draws it no more. Until
  // then, also after a failed attempt, the control keeps waiting.
  void WindowMade() { parent_ = nullptr; }

  // No window yet, and one is to come.
  bool Waiting() const { return control_.hwnd() == nullptr && parent_ != nullptr; }
  // Has its window, or waits for it.
  bool Exists() const { return control_.hwnd() != nullptr || parent_ != nullptr; }
  // The parent the window is or will be in; none for a control never created.
  HWND Parent() const;
  // In the parent's client coordinates, with or without the window; empty for neither.
  RECT Bounds() const;
  // (0, 0, width, height), with or without the window.
  RECT ClientArea() const;

  // Moves the window, or the waiting place: the parent paints where the control stood and
  // where it stands now. True when a waiting place changed, after which the control fits
  // itself to it as its window would at WM_SIZE.
  bool SetBounds(const RECT& bounds);
  // Has the control painted again: its window, or its place in the parent.
  void Invalidate() const;
  // For the parent's paint: `paint` draws the control at its place while it waits;
  // nothing happens once the window exists.
  void PaintInParent(HDC parentDc, const ParentPainter& paint) const;
  // While waiting: the parent is shown and has nothing left to paint in the place, so it
  // has drawn the control there already. A window made then over an empty control starts
  // valid instead of painting the same pixels again.
  bool DrawnByParent() const;

 private:
  const Window& control_;
  // Set by Defer until the window is made.
  HWND parent_ = nullptr;
  RECT place_{};
};

}  // namespace qel
