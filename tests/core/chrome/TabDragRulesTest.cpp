#include "chrome/TabDragRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace qel {
namespace {

struct ArmCase {
  int dx, dy;
  bool arms;
};

TEST(TabDragRules, APressArmsOnlyBeyondFourPixelsInEitherDirection) {
  const ArmCase cases[] = {
      {0, 0, false}, {4, 0, false}, {-4, 0, false}, {0, 4, false}, {0, -4, false}, {4, 4, false}, {-4, -4, false},
      {5, 0, true},  {-5, 0, true}, {0, 5, true},   {0, -5, true}, {5, 5, true},   {100, -3, true},
  };
  const DragPoint origin{20, 10};
  for (const ArmCase& c : cases)
    EXPECT_EQ(BeyondArmDistance(origin, {origin.x + c.dx, origin.y + c.dy}), c.arms) << c.dx << "," << c.dy;
}

TEST(TabDragRules, AnArmedDragStartsAfterTheSystemDistanceFromWhereItWasArmed) {
  const DragPoint armed{25, 10};
  EXPECT_FALSE(BeyondDragDistance(armed, {28, 12}, 4, 4));
  EXPECT_TRUE(BeyondDragDistance(armed, {29, 10}, 4, 4));
  EXPECT_TRUE(BeyondDragDistance(armed, {25, 6}, 4, 4));
  EXPECT_TRUE(BeyondDragDistance(armed, {21, 10}, 4, 4));
  // The limits differ per axis here: 2 pixels across stay below 3, while 3 pixels reach it
  // although the other limit is 8.
  EXPECT_FALSE(BeyondDragDistance(armed, {27, 10}, 3, 8));
  EXPECT_TRUE(BeyondDragDistance(armed, {28, 10}, 3, 8));
}

TEST(TabDragRules, TheArrowStandsAtTheEdgeTheDraggedTabLandsBeside) {
  // Tab 3 spans 300..400: from the left the dragged tab lands right of it.
  EXPECT_EQ(DropArrowLeft(0, 3, 300, 400), std::optional<int>(398));
  // Tab 1 spans 100..200: from the right it lands left of it.
  EXPECT_EQ(DropArrowLeft(4, 1, 100, 200), std::optional<int>(98));
  EXPECT_EQ(DropArrowLeft(2, 2, 200, 300), std::nullopt);
  // At 144 DPI the arrow stands 3 pixels before the edge.
  EXPECT_EQ(DropArrowLeft(0, 3, 450, 600, DpiScale(144)), std::optional<int>(597));
  EXPECT_EQ(DropArrowLeft(4, 1, 150, 300, DpiScale(144)), std::optional<int>(147));
}

}  // namespace
}  // namespace qel
