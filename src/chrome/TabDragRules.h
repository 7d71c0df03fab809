#pragma once
// The rules of dragging a tab along the strip: when a press turns into a drag, and where
// the drop arrow stands over the target tab.
#include <optional>

#include "chrome/DpiScale.h"

namespace qel {

struct DragPoint {
  int x = 0;
  int y = 0;
};

// A press arms a drag once the pointer is more than 4 pixels from where the button went
// down, horizontally or vertically.
constexpr int kTabDragArmDistance = 4;
bool BeyondArmDistance(DragPoint origin, DragPoint pointer);
// An armed drag becomes active once the pointer has gone the system's drag distance
// (`cx`, `cy`) further from where it was armed.
bool BeyondDragDistance(DragPoint armed, DragPoint pointer, int cx, int cy);

// The drop arrow's left edge for dropping the selected tab on the target tab, from the
// target's edges in strip coordinates: its right edge less 2 when the selected tab comes
// from the left, its left edge less 2 when from the right (2 at 96 DPI, scaled to the
// strip's); none on the selected tab.
std::optional<int> DropArrowLeft(int selectedIndex, int targetIndex, int targetLeft, int targetRight,
                                 DpiScale scale = DpiScale());

}  // namespace qel
