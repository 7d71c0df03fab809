#include "chrome/ButtonRowModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace qel {
namespace {

// "left-right" for a shown button, "h" for a hidden one, in row order.
std::string State(const ButtonRowModel& row) {
  std::string state;
  for (int i = 0; i < row.Count(); ++i) {
    if (!state.empty()) state += ' ';
    const RowButton& b = row.At(i);
    state += b.visible ? std::to_string(b.left) + "-" + std::to_string(b.right()) : "h";
  }
  return state;
}

// A row reading `widths` left to right, built the way the bars build theirs: added from
// the right end, then laid out.
ButtonRowModel Row(const std::vector<int>& widths, const std::set<int>& hidden = {}) {
  ButtonRowModel row;
  for (auto it = widths.rbegin(); it != widths.rend(); ++it) row.AddButton(*it);
  for (int i : hidden) row.SetVisible(i, false);
  row.LayoutButtons();
  return row;
}

TEST(ButtonRowModel, AddButtonPutsTheNewestButtonLeftmost) {
  ButtonRowModel row;
  row.AddButton(10);
  row.AddButton(20);
  row.AddButton(30);
  row.LayoutButtons();
  EXPECT_EQ(State(row), "2-32 32-52 52-62");
}

TEST(ButtonRowModel, LayoutLeavesNoGapsAndFlagsHiddenButtons) {
  struct TestData {
    std::vector<int> widths;
    std::set<int> hidden;
    std::string state;
    bool hasHidden;
  } cases[] = {
      {{30, 40, 20}, {}, "2-32 32-72 72-92", false},
      {{30, 40, 20}, {1}, "2-32 h 32-52", true},
      {{30, 40, 20}, {0}, "h 2-42 42-62", true},
      {{30}, {0}, "h", true},
      {{}, {}, "", false},
  };
  for (const auto& c : cases) {
    ButtonRowModel row = Row(c.widths, c.hidden);
    EXPECT_EQ(State(row), c.state);
    EXPECT_EQ(row.HasHiddenButtons(), c.hasHidden) << c.state;
  }
}

TEST(ButtonRowModel, HiddenButtonsKeepTheirLastPlace) {
  ButtonRowModel row = Row({30, 40, 20});
  row.SetVisible(1, false);
  row.LayoutButtons();
  EXPECT_EQ(row.At(1).left, 32);
  EXPECT_EQ(row.At(1).right(), 72);
}

TEST(ButtonRowModel, PackButtonsLeavesTheHiddenFlagAlone) {
  // The button bar with ToolbarState 1, 0, 1, 0: Forward and History hidden.
  ButtonRowModel row = Row({22, 22, 22, 22, 40, 36});
  row.SetVisible(1, false);
  row.SetVisible(3, false);
  row.PackButtons();
  EXPECT_EQ(State(row), "2-24 h 24-46 h 46-86 86-122");
  EXPECT_FALSE(row.HasHiddenButtons());
  EXPECT_EQ(row.AutoWidth(), 124);
}

TEST(ButtonRowModel, FitButtons) {
  struct TestData {
    std::vector<int> widths;
    std::set<int> hiddenBefore;
    int hostWidth;
    std::string stateAfter;
  } cases[] = {
      // Fits: the last crumb ends 40 pixels or more before the right edge.
      {{40, 50, 50, 48}, {}, 230, "2-42 42-92 92-142 142-190"},
      // One pixel less: the crumb right of the root goes first.
      {{40, 50, 50, 48}, {}, 229, "2-42 h 42-92 92-140"},
      // Crumbs go one by one, left to right, until the row fits.
      {{40, 50, 50, 50, 50}, {}, 200, "2-42 h h 42-92 92-142"},
      // Widening shows the nearest hidden crumb first, as long as it fits.
      {{40, 50, 50, 50, 50}, {1, 2}, 210, "2-42 h h 42-92 92-142"},
      {{40, 50, 50, 50, 50}, {1, 2}, 250, "2-42 h 42-92 92-142 142-192"},
      {{40, 50, 50, 50, 50}, {1, 2}, 300, "2-42 42-92 92-142 142-192 192-242"},
      // The root and the current folder's crumb are never hidden: when nothing else is
      // left to hide, the last crumb is shortened to end 40 pixels before the edge...
      {{40, 50, 300}, {}, 300, "2-42 h 42-260"},
      // ...but to no less than 48 pixels, even though the row is then still too long.
      {{100, 30, 100}, {}, 150, "2-102 h 102-150"},
      // A last crumb that fits once the others are hidden keeps its width.
      {{40, 50, 200}, {}, 290, "2-42 h 42-242"},
      // A hidden root comes back like any other button once it fits.
      {{40, 50, 50}, {0}, 400, "2-42 42-92 92-142"},
  };
  for (const auto& c : cases) {
    ButtonRowModel row = Row(c.widths, c.hiddenBefore);
    row.SetAutoHide(true);
    row.FitButtons(c.hostWidth);
    EXPECT_EQ(State(row), c.stateAfter) << "host width " << c.hostWidth;
  }
}

TEST(ButtonRowModel, FitButtonsNeedsAutoHideAndTwoButtons) {
  ButtonRowModel bar = Row({100, 100, 100});
  EXPECT_FALSE(bar.FitButtons(50));
  EXPECT_EQ(State(bar), "2-102 102-202 202-302");

  ButtonRowModel single = Row({300});
  single.SetAutoHide(true);
  EXPECT_FALSE(single.FitButtons(50));
  EXPECT_EQ(State(single), "2-302");
}

TEST(ButtonRowModel, FitButtonsReportsChanges) {
  ButtonRowModel row = Row({40, 50, 50});
  row.SetAutoHide(true);
  EXPECT_FALSE(row.FitButtons(300));
  EXPECT_TRUE(row.FitButtons(150));
  EXPECT_FALSE(row.FitButtons(150));
  EXPECT_TRUE(row.FitButtons(300));
  EXPECT_EQ(State(row), "2-42 42-92 92-142");
}

TEST(ButtonRowModel, AShortenedLastCrumbGetsItsWidthBackWhenThereIsRoom) {
  ButtonRowModel row = Row({40, 50, 300});
  row.SetAutoHide(true);
  EXPECT_TRUE(row.FitButtons(300));
  EXPECT_EQ(State(row), "2-42 h 42-260");
  EXPECT_FALSE(row.FitButtons(300));
  EXPECT_TRUE(row.FitButtons(280));
  EXPECT_EQ(State(row), "2-42 h 42-240");
  EXPECT_TRUE(row.FitButtons(400));
  EXPECT_EQ(State(row), "2-42 h 42-342");
  EXPECT_TRUE(row.FitButtons(500));
  EXPECT_EQ(State(row), "2-42 42-92 92-392");
  // A new width of its own (a new caption) counts from then on.
  row.FitButtons(300);
  row.SetWidth(2, 100);
  row.LayoutButtons();
  EXPECT_TRUE(row.FitButtons(300));
  EXPECT_EQ(State(row), "2-42 42-92 92-192");
}

TEST(ButtonRowModel, InsertAndRemoveButtonsFromAnIndex) {
  ButtonRowModel row = Row({10, 20, 30});
  row.InsertButton(3, 40);
  row.InsertButton(1, 15);
  row.InsertButton(99, 5);
  row.LayoutButtons();
  EXPECT_EQ(State(row), "2-12 12-27 27-47 47-77 77-117 117-122");
  row.RemoveButtonsFrom(2);
  row.LayoutButtons();
  EXPECT_EQ(State(row), "2-12 12-27");
  row.RemoveButtonsFrom(5);
  EXPECT_EQ(row.Count(), 2);
  row.RemoveButtonsFrom(0);
  EXPECT_EQ(row.Count(), 0);
  EXPECT_FALSE(row.HasHiddenButtons());
}

TEST(ButtonRowModel, TheRootShowsTheChevronWhileCrumbsAreHidden) {
  ButtonRowModel row = Row({40, 50, 50, 50});
  row.SetAutoHide(true);
  row.FitButtons(190);
  ASSERT_EQ(State(row), "2-42 h 42-92 92-142");
  EXPECT_TRUE(row.ShowsChevron(0));
  EXPECT_FALSE(row.ShowsChevron(2));
  EXPECT_FALSE(row.ShowsChevron(1));
  EXPECT_FALSE(row.ShowsChevron(7));

  row.FitButtons(400);
  EXPECT_FALSE(row.ShowsChevron(0));
}

TEST(ButtonRowModel, AutoWidthEndsTwoPixelsAfterTheLastButton) {
  EXPECT_EQ(Row({22, 22, 40}).AutoWidth(), 88);
  EXPECT_EQ(ButtonRowModel().AutoWidth(), 4);
}

TEST(ButtonRowModel, OutOfRangeIndicesChangeNothing) {
  ButtonRowModel row = Row({30, 40});
  row.SetVisible(-1, false);
  row.SetVisible(2, false);
  row.SetWidth(5, 99);
  row.LayoutButtons();
  EXPECT_EQ(State(row), "2-32 32-72");
  EXPECT_FALSE(row.IsValidIndex(2));
  EXPECT_FALSE(row.IsValidIndex(-1));
}

TEST(ButtonRowModel, ClearAndHideAll) {
  ButtonRowModel row = Row({30, 40});
  row.HideAllButtons();
  row.LayoutButtons();
  EXPECT_EQ(State(row), "h h");
  EXPECT_FALSE(row.FirstShown());
  row.ClearButtons();
  EXPECT_EQ(row.Count(), 0);
  EXPECT_FALSE(row.HasHiddenButtons());
}

TEST(ButtonCaption, AccelCharOf) {
  struct TestData {
    std::u16string caption;
    char16_t accel;  // 0 for none
  } cases[] = {
      {u"&View", u'V'}, {u"F&avorites", u'a'}, {u"A&&B", 0},       {u"A&&&B", u'B'},
      {u"Tail&", 0},    {u"", 0},              {u"Fish && &Chips", u'C'}, {u"Plain", 0},
  };
  for (const auto& c : cases) {
    auto accel = AccelCharOf(c.caption);
    EXPECT_EQ(accel.value_or(0), c.accel);
    EXPECT_EQ(HasAccelMark(c.caption), c.accel != 0);
  }
}

TEST(ButtonCaption, ButtonWidth) {
  // Seven pixels a character.
  MeasureTextFn measure = [](std::u16string_view text) { return static_cast<int>(text.size()) * 7; };
  struct TestData {
    ButtonSizing sizing;
    int width;
  } cases[] = {
      {{u"&View", true}, 36},            // the mark takes no room on the button bar
      {{u"&View", false}, 43},           // the breadcrumb bar shows the "&"
      {{u"A&&B", true}, 36},             // "&&" is no mark
      {{u"", true}, 2},                  // History: no caption ...
      {{u"", true, false, true}, 22},    // ... and an icon
      {{u"Docs", false, true}, 50},      // a split crumb
      {{u"Docs", false, true, true}, 70},
  };
  for (const auto& c : cases) EXPECT_EQ(ButtonWidth(c.sizing, measure), c.width);
}

// The bars at another DPI: the captions come measured in the font of that DPI (here 7
// pixels a character at 96, 10 at 144), the rooms beside them scale.
TEST(ButtonCaption, ButtonWidthScalesTheRoomsBesideTheCaption) {
  struct TestData {
    int dpi;
    int perCharacter;
    ButtonSizing sizing;
    int width;
  } cases[] = {
      {144, 10, {u"&View", true}, 52},             // 40 + 12
      {144, 10, {u"", true, false, true}, 33},     // 3 + 30: History
      {144, 10, {u"Docs", false, true, true}, 103},  // 40 + 12 + 21 + 30
      {192, 14, {u"Docs", false, true}, 100},      // 56 + 16 + 28
  };
  for (auto c : cases) {
    MeasureTextFn measure = [&c](std::u16string_view text) { return static_cast<int>(text.size()) * c.perCharacter; };
    c.sizing.scale = DpiScale(c.dpi);
    EXPECT_EQ(ButtonWidth(c.sizing, measure), c.width) << c.dpi;
  }
}

// Picture buttons (22 at 96 DPI, each measured 28 at 120 DPI: 3 + 25) stand at their
// 96-DPI edges scaled, 2.5, 30, 57.5 and 85, not 28 apart; a caption after them follows
// the last edge with its measured width.
TEST(ButtonRowModel, PictureButtonsStandAtTheirScaledEdgesAndCaptionsFollow) {
  ButtonRowModel row;
  row.SetScale(DpiScale(120));
  row.AddButton(40);  // "&Tabs", measured at 120 DPI
  for (int i = 0; i < 3; ++i) row.AddButton(28, 22);
  row.LayoutButtons();
  EXPECT_EQ(State(row), "3-30 30-58 58-85 85-125");
  // Hidden picture buttons take no room; the edges go on from the shown ones.
  row.SetVisible(1, false);
  row.LayoutButtons();
  EXPECT_EQ(State(row), "3-30 h 30-58 58-98");
  EXPECT_EQ(FixedWidth96(ButtonSizing{u"", true, true, true}), 36);
  EXPECT_EQ(FixedWidth96(ButtonSizing{u"&Tabs", true}), -1);
}

TEST(ButtonRowModel, MarginsAndTheFreeRoomScaleWithTheBar) {
  // At 144 DPI the row starts at 3, ends 3 further and keeps 60 free for FitButtons.
  ButtonRowModel row;
  row.SetScale(DpiScale(144));
  for (int width : {75, 75, 60}) row.AddButton(width);
  row.SetAutoHide(true);
  row.LayoutButtons();
  EXPECT_EQ(State(row), "3-63 63-138 138-213");
  EXPECT_EQ(row.AutoWidth(), 216);
  EXPECT_TRUE(row.FitButtons(272));  // 213 > 272 - 60
  EXPECT_EQ(State(row), "3-63 h 63-138");
  EXPECT_TRUE(row.ShowsChevron(0));
  EXPECT_FALSE(row.FitButtons(272));
  EXPECT_TRUE(row.FitButtons(273));  // 138 + 75 = 213 fits 273 - 60 again
  EXPECT_EQ(State(row), "3-63 63-138 138-213");
}

std::string Text(const PaintStates& s) {
  return std::to_string(s.button) + std::to_string(s.main) + std::to_string(s.arrow);
}

TEST(ButtonPaintStates, GlassAndPlain) {
  // Flags: enabled, hot, pressed, menuPress, arrowHot, split. States: button, main, arrow.
  struct TestData {
    ButtonFlags flags;
    std::string glass;
    std::string plain;
  } cases[] = {
      {{true, false, false, false, false, false}, "111", "111"},
      {{true, true, false, false, false, false}, "222", "222"},
      {{true, true, true, false, false, false}, "333", "333"},
      // The main part looks neutral while the pointer rests on the arrow part.
      {{true, true, false, false, true, true}, "242", "222"},
      // A split button's menu press: main part hot, arrow part pressed.
      {{true, true, true, true, true, true}, "223", "223"},
      // A plain menu button pressed into its menu.
      {{true, true, true, true, false, false}, "333", "333"},
      {{false, true, true, false, false, true}, "444", "333"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(GlassPaintStates(c.flags)), c.glass);
    EXPECT_EQ(Text(PlainPaintStates(c.flags)), c.plain);
  }
}

}  // namespace
}  // namespace qel
