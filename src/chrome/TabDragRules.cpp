/*
 * Plain arithmetic on positions, free of window calls: TabDrag passes in the points, the system
 * distances and the tab edges.
 */
#include "chrome/TabDragRules.h"

#include <cstdlib>

namespace qel {

bool BeyondArmDistance(DragPoint origin, DragPoint pointer) {
  return pointer.x < origin.x - kTabDragArmDistance || pointer.x > origin.x + kTabDragArmDistance ||
         pointer.y < origin.y - kTabDragArmDistance || pointer.y > origin.y + kTabDragArmDistance;
}

bool BeyondDragDistance(DragPoint armed, DragPoint pointer, int cx, int cy) {
  return std::abs(pointer.x - armed.x) >= cx || std::abs(pointer.y - armed.y) >= cy;
}

std::optional<int> DropArrowLeft(int selectedIndex, int targetIndex, int targetLeft, int targetRight,
                                 DpiScale scale) {
  // At 96 DPI, target 3 spanning 200 to 300 gives 298 for selected tab 1 and 198 for selected tab
  // 5.
  if (selectedIndex < targetIndex) return targetRight - scale.Size(2);
  if (targetIndex < selectedIndex) return targetLeft - scale.Size(2);
  return std::nullopt;
}

}  // namespace qel
