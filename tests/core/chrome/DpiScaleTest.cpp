/*
 * Checks how sizes given for 96 DPI turn into pixels at other DPIs. The rounding depends on the
 * use: plain sizes go to the nearest pixel, lines round down, adjoining widths share edges that
 * are each rounded once, and images come from fixed sets instead of being stretched.
 */
#include "chrome/DpiScale.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace qel {
namespace {

std::string Joined(const std::vector<int>& values) {
  std::string text;
  for (int v : values) {
    if (!text.empty()) text += ' ';
    text += std::to_string(v);
  }
  return text;
}

// The columns of every at[6] table stand in this order, so a DPI added here needs a value in each
// row and a larger loop bound.
constexpr int kDpis[] = {96, 120, 144, 168, 192, 288};

// The window's own sizes: the panel, a bar button, the strip, a small image, a gap.
TEST(DpiScale, SizesRoundToTheNearestPixelAtEachDpi) {
  struct Row {
    int value96;
    int at[6];  // 96, 120, 144, 168, 192, 288
  } rows[] = {
      {63, {63, 79, 95, 110, 126, 189}},  // 78.75, 94.5, 110.25
      {23, {23, 29, 35, 40, 46, 69}},     // 28.75, 34.5, 40.25
      {24, {24, 30, 36, 42, 48, 72}},
      {16, {16, 20, 24, 28, 32, 48}},
      {5, {5, 6, 8, 9, 10, 15}},  // 6.25, 7.5, 8.75
      {1, {1, 1, 2, 2, 2, 3}},    // 1.25, 1.5, 1.75
      {0, {0, 0, 0, 0, 0, 0}},
      {-3, {-3, -4, -5, -5, -6, -9}},  // halves away from zero, as for positive offsets
  };
  for (const Row& row : rows) {
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(std::to_string(row.value96) + " at " + std::to_string(kDpis[i]));
      EXPECT_EQ(DpiScale(kDpis[i]).Size(row.value96), row.at[i]);
    }
  }
}

// Lines round down where Size rounds to the nearest: 1 at 144 DPI is 1.5 and gives 1, though
// Size(1) gives 2 there.
TEST(DpiScale, LinesStayOnePixelUntilTwiceTheBaseDpi) {
  struct Row {
    int width96;
    int at[6];
  } rows[] = {
      {1, {1, 1, 1, 1, 2, 3}},
      {2, {2, 2, 3, 3, 4, 6}},
      {0, {0, 0, 0, 0, 0, 0}},
  };
  for (const Row& row : rows)
    for (int i = 0; i < 6; ++i) EXPECT_EQ(DpiScale(kDpis[i]).Line(row.width96), row.at[i]) << kDpis[i];
}

TEST(DpiScale, RowWidthsSumToTheScaledTotalAndStayEdgeToEdge) {
  struct Row {
    int dpi;
    std::vector<int> widths96;
    std::string widths;
  } rows[] = {
      {96, {22, 22, 22, 40}, "22 22 22 40"},
      {120, {3, 3, 3}, "4 4 3"},           // 3.75, 7.5, 11.25: every edge rounded once
      {144, {22, 22, 22}, "33 33 33"},
      {144, {1, 1, 1, 1}, "2 1 2 1"},      // 1.5, 3, 4.5, 6
      {168, {13, 27, 5}, "23 47 9"},       // 22.75, 70, 78.75
      {288, {7}, "21"},
      {144, {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.widths + " at " + std::to_string(row.dpi));
    const DpiScale scale(row.dpi);
    std::vector<int> widths = scale.Row(row.widths96);
    EXPECT_EQ(Joined(widths), row.widths);
    // The widths must add up to the total scaled in one step, or the items and the row around them
    // would end at different pixels. Three widths of 3 at 120 DPI make 4 + 4 + 3 = 11, as 9 scales
    // to 11.25.
    int sum96 = std::accumulate(row.widths96.begin(), row.widths96.end(), 0);
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), scale.Size(sum96));
  }
  // Rounding each width alone would overshoot: three 1.5-pixel items give 6, not 5.
  const DpiScale at144(144);
  EXPECT_EQ(3 * at144.Size(1), 6);
  std::vector<int> ones{1, 1, 1};
  std::vector<int> row = at144.Row(ones);
  EXPECT_EQ(std::accumulate(row.begin(), row.end(), 0), 5);
}

// 120 DPI is 125 percent and keeps the 100 set, 168 is 175 percent and keeps the 150 set.
TEST(DpiScale, ImagesComeFromTheLargestSetThatIsNotStretched) {
  struct Row {
    int dpi;
    int percent;
    int side;
  } rows[] = {{96, 100, 16}, {120, 100, 16}, {144, 150, 24}, {168, 150, 24}, {192, 200, 32}, {288, 200, 32}};
  for (const Row& row : rows) {
    EXPECT_EQ(DpiScale(row.dpi).ImagePercent(), row.percent) << row.dpi;
    EXPECT_EQ(DpiScale(row.dpi).ImageSide(16), row.side) << row.dpi;
    // An image may leave room around it, 16 in 20 at 120 DPI, but must not outgrow the scaled
    // size.
    EXPECT_LE(DpiScale(row.dpi).ImageSide(16), DpiScale(row.dpi).Size(16)) << row.dpi;
  }
}

// Zero and negative DPIs fall back to 96, so 63 stays 63.
TEST(DpiScale, AFailedQueryCountsAsTheBaseDpi) {
  EXPECT_EQ(DpiScale(0).Dpi(), 96);
  EXPECT_EQ(DpiScale(-1).Size(63), 63);
  EXPECT_TRUE(DpiScale().IsBase());
  EXPECT_FALSE(DpiScale(120).IsBase());
}

}  // namespace
}  // namespace qel
