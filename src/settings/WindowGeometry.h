#pragma once
// Where the main window opens and what it keeps of its place: stored bounds made usable
// on a monitor, and the normal bounds of a window placement turned into screen
// coordinates. Pure geometry; the caller asks the platform for the monitors.
#include <cstdint>

#include "settings/Settings.h"

namespace qel {

// A rectangle by its edges, as the platform reports monitors and work areas.
struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// A window narrower or lower than this cannot be used: its title bar buttons and the
// navigation panel no longer fit. A stored width or height below it gives way to the
// design width or height.
inline constexpr int32_t kMinimumWindowWidth = 200;
inline constexpr int32_t kMinimumWindowHeight = 150;

// The edges of bounds, kept within 32 bits: a far-off left plus a width may not fit.
ScreenRect EdgesOf(const WindowBounds& bounds);

// The design width or height in place of one below the minimum; the position stays.
// Example: {10, 20, 0, 400} -> {10, 20, 832, 400}.
WindowBounds WithUsableSize(const WindowBounds& bounds);

// Bounds that open wholly inside `workArea` (the work area of the monitor nearest to the
// bounds with a usable size): the size made usable, then no larger than the work area,
// then the window moved the shortest way into it. Bounds already inside stay as they are.
// Example, work area {0, 0, 1280, 760}: {5000, 5000, 832, 582} -> {448, 178, 832, 582}.
WindowBounds FitBoundsToWorkArea(const WindowBounds& bounds, const ScreenRect& workArea);

// A window placement gives the normal bounds of a window that is not a tool window in
// workspace coordinates, which start at the work area's corner (beside a task bar at the
// left or top, not at the monitor's). Returns them in screen coordinates.
// Example, task bar of 40 at the top: normal {100, 60, 900, 660}, monitor {0, 0, 1280,
// 800}, work area {0, 40, 1280, 800} -> {100, 100, 800, 600}.
WindowBounds NormalBoundsOnScreen(const ScreenRect& normal, const ScreenRect& monitor, const ScreenRect& workArea,
                                  bool toolWindow);

}  // namespace qel
