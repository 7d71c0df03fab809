/*
 * Tests the arithmetic and text handling behind hint windows: delays derived from the double-click
 * time, splitting the text into lines, dropping the long part after the bar, and placing the
 * window. The functions are called with plain values and share no state, so the tests need no
 * window or monitor and can run in any order.
 */
#include "chrome/HintLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

std::vector<std::u16string> Lines(std::u16string_view hint) {
  std::vector<std::u16string> lines;
  for (std::u16string_view line : SplitHintLines(hint)) lines.emplace_back(line);
  return lines;
}

TEST(HintLayout, TimingsFollowTheDoubleClickTime) {
  // The second value is a fifth of the input and the third is ten times the input: 500 / 5 = 100
  // and 500 * 10 = 5000.
  EXPECT_EQ(HintTimingsFromDoubleClickTime(500), (HintTimings{500, 100, 5000}));
  // The short pause drops the fraction.
  EXPECT_EQ(HintTimingsFromDoubleClickTime(333), (HintTimings{333, 66, 3330}));
  EXPECT_EQ(HintTimingsFromDoubleClickTime(0), (HintTimings{0, 0, 0}));
}

TEST(HintLayout, LinesBreakAtCarriageReturnLineFeedOnly) {
  using L = std::vector<std::u16string>;
  EXPECT_EQ(Lines(u""), L{u""});
  EXPECT_EQ(Lines(u"Back"), L{u"Back"});
  EXPECT_EQ(Lines(u"Folder Group:\r\n     C:\\a\r\n     D:\\b"), (L{u"Folder Group:", u"     C:\\a", u"     D:\\b"}));
  EXPECT_EQ(Lines(u"a\nb\rc"), L{u"a\nb\rc"});
  // A break at the very end still opens a new, empty line, so one break gives two lines and two
  // breaks give three.
  EXPECT_EQ(Lines(u"a\r\n"), (L{u"a", u""}));
  EXPECT_EQ(Lines(u"\r\n\r\n"), (L{u"", u"", u""}));
}

TEST(HintLayout, ShortPartAndBlankHints) {
  EXPECT_EQ(ShortHint(u"Back"), u"Back");
  EXPECT_EQ(ShortHint(u"Back|Goes back one folder"), u"Back");
  EXPECT_EQ(ShortHint(u"|long only"), u"");
  EXPECT_TRUE(IsBlankHint(u""));
  EXPECT_TRUE(IsBlankHint(u"  \t\r\n"));
  EXPECT_TRUE(IsBlankHint(u"   |long part"));
  EXPECT_FALSE(IsBlankHint(u" x "));
  EXPECT_FALSE(IsBlankHint(u"\x00e9"));
}

TEST(HintLayout, PlacementKeepsTheHintOnTheVirtualDesktop) {
  const HintBounds single{0, 0, 1280, 800};
  // A second monitor left of the main one: the desktop starts at a negative x.
  const HintBounds leftMonitor{-1024, 0, 1280, 800};
  // Touching the bottom already counts as no room: 780 + 20 = 800 flips the hint to 760 - 20 =
  // 740, measured from the pointer. The right edge may be touched; beyond it x becomes 1280 - 50 =
  // 1230. The left and top limits win over the others, so 5 - 30 = -25 ends up as 0.
  struct Row {
    const char* what;
    HintPoint at, pointer;
    int width, height;
    HintBounds desktop;
    HintPoint expected;
  } rows[] = {
      {"room everywhere", {100, 120}, {100, 100}, 50, 20, single, {100, 120}},
      {"bottom reached exactly: above the pointer", {100, 780}, {100, 760}, 50, 20, single, {100, 740}},
      {"bottom passed", {100, 790}, {100, 770}, 50, 20, single, {100, 750}},
      {"one pixel of room below stays", {100, 779}, {100, 759}, 50, 20, single, {100, 779}},
      {"right edge reached: pushed left", {1230, 100}, {1230, 80}, 50, 20, single, {1230, 100}},
      {"right edge passed", {1250, 100}, {1250, 80}, 50, 20, single, {1230, 100}},
      {"bottom right corner", {1270, 795}, {1270, 775}, 50, 20, single, {1230, 755}},
      {"wider than the desktop: held at its left", {10, 100}, {10, 80}, 1400, 20, single, {0, 100}},
      {"taller than room above: held at the top", {10, 790}, {10, 5}, 50, 30, single, {10, 0}},
      {"on the left monitor", {-1000, 100}, {-1000, 80}, 50, 20, leftMonitor, {-1000, 100}},
      {"wide on the left monitor: stays right of its left edge", {-1020, 100}, {-1020, 80}, 2400, 20, leftMonitor,
       {-1024, 100}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(PlaceHint(r.at, r.pointer, r.width, r.height, r.desktop), r.expected) << r.what;
  }
}

}  // namespace
}  // namespace qel
