#include "settings/WindowGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace qel {

void PrintTo(const WindowBounds& b, std::ostream* os) {
  *os << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// A 1280 x 800 monitor with a task bar of 40 pixels along its bottom.
constexpr ScreenRect kWork{0, 0, 1280, 760};

struct FitCase {
  const char* what;
  WindowBounds stored;
  ScreenRect workArea;
  WindowBounds expected;
};

class FitBounds : public testing::TestWithParam<FitCase> {};

TEST_P(FitBounds, OpensInsideTheWorkAreaWithAUsableSize) {
  const FitCase& c = GetParam();
  EXPECT_EQ(FitBoundsToWorkArea(c.stored, c.workArea), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitBounds,
    testing::Values(
        // Inside: unchanged, also touching every edge.
        FitCase{"inside", {100, 50, 832, 582}, kWork, {100, 50, 832, 582}},
        FitCase{"filling", {0, 0, 1280, 760}, kWork, {0, 0, 1280, 760}},
        FitCase{"smallest_usable", {10, 10, 200, 150}, kWork, {10, 10, 200, 150}},
        // Off every edge: moved the shortest way in, the size kept.
        FitCase{"far_right", {32767, 50, 832, 582}, kWork, {448, 50, 832, 582}},
        FitCase{"far_below_right", {5000, 5000, 832, 582}, kWork, {448, 178, 832, 582}},
        FitCase{"far_above_left", {-32768, -32768, 832, 582}, kWork, {0, 0, 832, 582}},
        FitCase{"partly_off_left", {-8, 40, 1000, 700}, kWork, {0, 40, 1000, 700}},
        FitCase{"under_the_task_bar", {100, 300, 832, 582}, kWork, {100, 178, 832, 582}},
        FitCase{"extreme_left_edge", {kMax, kMin, 832, 582}, kWork, {448, 0, 832, 582}},
        // Too small: the design size in that direction only.
        FitCase{"zero_size", {100, 50, 0, 0}, kWork, {100, 50, 832, 582}},
        FitCase{"negative_size", {100, 50, -832, -582}, kWork, {100, 50, 832, 582}},
        FitCase{"narrow", {100, 50, 199, 400}, kWork, {100, 50, 832, 400}},
        FitCase{"low", {100, 50, 600, 149}, kWork, {100, 50, 600, 582}},
        FitCase{"zero_size_at_the_corner", {1280, 760, 0, 0}, kWork, {448, 178, 832, 582}},
        // Larger than the work area: shrunk to it.
        FitCase{"too_large", {-100, -100, 5000, 5000}, kWork, {0, 0, 1280, 760}},
        FitCase{"huge_size", {0, 0, kMax, kMax}, kWork, {0, 0, 1280, 760}},
        // A second monitor left of the primary one, and a work area that starts at a task
        // bar on the left.
        FitCase{"second_monitor", {-3000, 100, 800, 600}, ScreenRect{-1920, 0, 0, 1040}, {-1920, 100, 800, 600}},
        FitCase{"task_bar_left", {0, 0, 832, 582}, ScreenRect{60, 0, 1280, 800}, {60, 0, 832, 582}},
        // A work area smaller than the design size.
        FitCase{"small_screen", {0, 0, 0, 0}, ScreenRect{0, 0, 640, 480}, {0, 0, 640, 480}},
        // No work area known: only the size is made right.
        FitCase{"no_work_area", {5000, 5000, 0, 0}, ScreenRect{}, {5000, 5000, 832, 582}}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.what); });

TEST(WindowEdges, StayWithin32BitsFarOff) {
  EXPECT_EQ(EdgesOf({100, 50, 832, 582}), (ScreenRect{100, 50, 932, 632}));
  EXPECT_EQ(EdgesOf({kMax - 10, kMin, 832, -582}), (ScreenRect{kMax - 10, kMin, kMax, kMin}));
}

struct PlacementCase {
  const char* what;
  ScreenRect normal;
  ScreenRect monitor;
  ScreenRect workArea;
  bool toolWindow;
  WindowBounds expected;
};

class PlacementOnScreen : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementOnScreen, ShiftsWorkspaceCoordinatesByTheWorkAreasCorner) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(NormalBoundsOnScreen(c.normal, c.monitor, c.workArea, c.toolWindow), c.expected);
}

constexpr ScreenRect kMonitor{0, 0, 1280, 800};

INSTANTIATE_TEST_SUITE_P(
    Table, PlacementOnScreen,
    testing::Values(
        PlacementCase{"task_bar_below", {100, 60, 900, 660}, kMonitor, {0, 0, 1280, 760}, false, {100, 60, 800, 600}},
        PlacementCase{"task_bar_above", {100, 60, 900, 660}, kMonitor, {0, 40, 1280, 800}, false, {100, 100, 800, 600}},
        PlacementCase{"task_bar_left", {100, 60, 900, 660}, kMonitor, {62, 0, 1280, 800}, false, {162, 60, 800, 600}},
        PlacementCase{"tool_window", {100, 60, 900, 660}, kMonitor, {62, 40, 1280, 800}, true, {100, 60, 800, 600}},
        // A monitor left of the primary one with its task bar at the top.
        PlacementCase{"second_monitor", {-1800, 10, -1000, 610}, ScreenRect{-1920, 0, 0, 1080},
                      ScreenRect{-1920, 30, 0, 1080}, false, {-1800, 40, 800, 600}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace qel
