/*
 * Turns window bounds into screen edges and back, and fits bounds into a work area. Sums and
 * differences are taken in 64 bits and then saturated, so extreme stored coordinates end at the
 * 32-bit limits instead of wrapping round.
 */
#include "settings/WindowGeometry.h"

#include <algorithm>
#include <limits>

namespace qel {
namespace {

int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The start of a span of `size` moved the shortest way into [low, high); a span larger
// than the range starts at `low`.
int32_t ClampStart(int32_t start, int32_t size, int32_t low, int32_t high) {
  // With size 832 in a range of 0 to 1920 the latest start is 1088, so 1500 becomes 1088 and -50
  // becomes 0. The check below must come before std::clamp, which needs its lower bound not to
  // exceed its upper.
  int64_t latest = static_cast<int64_t>(high) - size;
  if (latest < low) return low;
  return Saturated(std::clamp<int64_t>(start, low, latest));
}

}  // namespace

ScreenRect EdgesOf(const WindowBounds& b) {
  return {b.left, b.top, Saturated(static_cast<int64_t>(b.left) + b.width),
          Saturated(static_cast<int64_t>(b.top) + b.height)};
}

WindowBounds WithUsableSize(const WindowBounds& bounds) {
  WindowBounds usable = bounds;
  // A width that is too small, zero and negative included, goes to the design width, not to the
  // minimum.
  if (usable.width < kMinimumWindowWidth) usable.width = kDesignWidth;
  if (usable.height < kMinimumWindowHeight) usable.height = kDesignHeight;
  return usable;
}

WindowBounds FitBoundsToWorkArea(const WindowBounds& bounds, const ScreenRect& workArea) {
  WindowBounds fitted = WithUsableSize(bounds);
  int64_t workWidth = static_cast<int64_t>(workArea.right) - workArea.left;
  int64_t workHeight = static_cast<int64_t>(workArea.bottom) - workArea.top;
  // No work area to fit into: the size is all that can be made right.
  if (workWidth <= 0 || workHeight <= 0) return fitted;
  // Sizes are cut before positions, because ClampStart needs the final size. A small work area can
  // bring them below the usual minimum again.
  fitted.width = Saturated(std::min<int64_t>(fitted.width, workWidth));
  fitted.height = Saturated(std::min<int64_t>(fitted.height, workHeight));
  fitted.left = ClampStart(fitted.left, fitted.width, workArea.left, workArea.right);
  fitted.top = ClampStart(fitted.top, fitted.height, workArea.top, workArea.bottom);
  return fitted;
}

WindowBounds NormalBoundsOnScreen(const ScreenRect& normal, const ScreenRect& monitor, const ScreenRect& workArea,
                                  bool toolWindow) {
  // Shifts the position by the work area's offset within its monitor. With the monitor at left 0
  // and its work area at 60, a normal left of 100 becomes 160; a tool window's position is taken
  // as it is.
  int64_t dx = toolWindow ? 0 : static_cast<int64_t>(workArea.left) - monitor.left;
  int64_t dy = toolWindow ? 0 : static_cast<int64_t>(workArea.top) - monitor.top;
  return {Saturated(normal.left + dx), Saturated(normal.top + dy),
          Saturated(static_cast<int64_t>(normal.right) - normal.left),
          Saturated(static_cast<int64_t>(normal.bottom) - normal.top)};
}

}  // namespace qel
