/*
 * Answers for a control from its window once there is one, and until then from the parent and
 * place that Defer stored. Without either, bounds come back empty and moves or repaints do
 * nothing. Each call tests the window first, so a stored place goes stale harmlessly once the
 * window exists.
 */
#include "chrome/DeferredChild.h"

namespace qel {

void DeferredChild::Defer(HWND parent, const RECT& place) {
  parent_ = parent;
  place_ = place;
}

HWND DeferredChild::Parent() const { return control_.hwnd() ? GetParent(control_.hwnd()) : parent_; }

RECT DeferredChild::Bounds() const {
  if (control_.hwnd()) return BoundsInParent(control_.hwnd());
  return parent_ ? place_ : RECT{};
}

RECT DeferredChild::ClientArea() const {
  RECT area{};
  if (control_.hwnd())
    GetClientRect(control_.hwnd(), &area);
  else if (parent_)
    area = RECT{0, 0, place_.right - place_.left, place_.bottom - place_.top};
  return area;
}

bool DeferredChild::SetBounds(const RECT& bounds) {
  if (control_.hwnd()) {
    MoveTo(control_.hwnd(), bounds);
    return false;
  }
  if (!parent_ || EqualRect(&bounds, &place_)) return false;
  InvalidateRect(parent_, &place_, TRUE);
  place_ = bounds;
  InvalidateRect(parent_, &place_, TRUE);
  return true;
}

void DeferredChild::Invalidate() const {
  if (control_.hwnd())
    InvalidateRect(control_.hwnd(), nullptr, FALSE);
  else if (parent_)
    InvalidateRect(parent_, &place_, FALSE);
}

void DeferredChild::PaintInParent(HDC parentDc, const ParentPainter& paint) const {
  if (Waiting()) paint(parentDc, place_.left, place_.top);
}

bool DeferredChild::DrawnByParent() const {
  if (!Waiting() || !IsWindowVisible(parent_)) return false;
  RECT pending{}, overlap{};
  // GetUpdateRect returns zero when nothing is pending. Otherwise it gives only the bounding box
  // of the update region, so a place already drawn can still yield false.
  return !GetUpdateRect(parent_, &pending, FALSE) || !IntersectRect(&overlap, &pending, &place_);
}

}  // namespace qel
