/*
 * Drives a tab row through its public calls and checks the row's order, selection, widths, shown
 * captions and the changes it reports. The fixture gives the model a text measure with fixed
 * character widths, so expected pixel sums can be worked out by hand, and a listener that appends
 * each change to a vector. A typical test builds a row, empties that vector, makes a call and
 * compares both the row and the recorded changes. Table-driven tests build a new model per table
 * row, so ids start at 0 again. The last test calls the caption shortening directly, without a
 * model.
 */
#include "chrome/TabStripModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

// "0 1s 2": tab ids in order, "s" on the selected one.
std::string State(const TabStripModel& model) {
  // An empty row gives an empty string, which the delete and clear tests compare against.
  std::string state;
  for (int i = 0; i < model.TabCount(); ++i) {
    if (i) state += ' ';
    state += std::to_string(model.TabAt(i)->id);
    if (model.SelectedIndex() == i) state += 's';
  }
  return state;
}

// Joins the captions as shown, which may be shortened, not the original ones. A caption may itself
// hold the separator: "XXXXXX|" as the last tab leaves a "|" at the end of the result.
std::u16string ShownCaptions(const TabStripModel& model) {
  std::u16string shown;
  for (int i = 0; i < model.TabCount(); ++i) {
    if (i) shown += u'|';
    shown += model.TabAt(i)->caption;
  }
  return shown;
}

// Every character 5 pixels, except a few wide or narrow ones the cases need.
int FixedWidth(std::u16string_view text) {
  int width = 0;
  // The odd widths let captions of different lengths come out equally wide: eight W and a bar are
  // 8 * 12 + 4 = 100, six X and a bar are 6 * 16 + 4 = 100, and so are twenty plain characters.
  for (char16_t c : text) width += c == u'X' ? 16 : c == u'W' ? 12 : c == u'|' ? 4 : 5;
  return width;
}

class TabStripModelTest : public ::testing::Test {
 protected:
  TabStripModelTest() {
    model_.SetTextWidth(FixedWidth);
    // Wide enough that short captions stay whole; tests of fitting set a smaller width.
    model_.SetClientWidth(10000);
    model_.SetListener([this](const TabStripChange& change) { changes_.push_back(change); });
  }

  // `count` tabs with `selected` selected; the changes so far are forgotten.
  void MakeTabs(int count, int selected) {
    // A new model numbers its tabs from 0 in the order of adding, so a tab's id equals its
    // starting index here.
    for (int i = 0; i < count; ++i) model_.AddTab(u"Tab");
    model_.SelectTab(selected);
    // Adding and selecting report changes of their own, which would otherwise spoil the size
    // checks that follow.
    changes_.clear();
  }

  TabStripModel model_;
  std::vector<TabStripChange> changes_;
};

TEST_F(TabStripModelTest, AddTabAppendsSelectsAndNotifiesOnceBeforeTheOwnerAttachesAHost) {
  MakeTabs(2, 0);
  // Starts at 1 so that the 0 expected below shows both that the listener ran and that the host
  // was still null. The listener looks the tab up by index, so the tab must be in the row before
  // the change is reported.
  int hostSeenByListener = 1;
  model_.SetListener([&](const TabStripChange& change) {
    changes_.push_back(change);
    hostSeenByListener = model_.TabAt(change.index)->host != nullptr;
  });
  int index = model_.AddTab(u"Documents");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(State(model_), "0 1 2s");
  ASSERT_EQ(changes_.size(), 1u);
  const TabStripChange& change = changes_[0];
  EXPECT_EQ(change.kind, TabStripChange::Kind::kInserted);
  EXPECT_TRUE(change.tabSelected);
  EXPECT_EQ(change.oldSelectedId, 0);
  EXPECT_EQ(change.newSelectedId, 2);
  EXPECT_EQ(hostSeenByListener, 0);
  EXPECT_EQ(model_.TabAt(2)->originalCaption, u"Documents");

  int host = 0;
  model_.SetHost(2, &host);
  EXPECT_EQ(model_.IndexOfHost(&host), 2);
  // Tabs 0 and 1 have had no host set, yet a search for null must report no tab instead of the
  // first of these.
  EXPECT_EQ(model_.IndexOfHost(nullptr), -1);
}

// The selection belongs to the tab, not to the index: deleting tab 0 of five while 2 is selected
// leaves id 2 selected, now at index 1. The change has tabSelected set just when the deletion
// hands the selection to another tab, so it is false when the only tab goes.
TEST_F(TabStripModelTest, DeleteTabSelectsRightNeighbourElseLeftAndKeepsOtherSelections) {
  struct Row {
    int count, selected, deleteAt;
    const char* after;
    bool newlySelected;
  } rows[] = {
      {5, 2, 2, "0 1 3s 4", true},   // selected middle tab: its right neighbour
      {5, 4, 4, "0 1 2 3s", true},   // selected last tab: its left neighbour
      {5, 2, 0, "1 2s 3 4", false},  // a tab before the selected one
      {5, 2, 4, "0 1 2s 3", false},  // a tab after it
      {1, 0, 0, "", false},          // the only tab: nothing is left to select
  };
  for (const Row& r : rows) {
    TabStripModel model;
    std::vector<TabStripChange> changes;
    model.SetListener([&](const TabStripChange& c) { changes.push_back(c); });
    for (int i = 0; i < r.count; ++i) model.AddTab(u"Tab");
    model.SelectTab(r.selected);
    changes.clear();

    model.DeleteTab(r.deleteAt);
    SCOPED_TRACE(std::string("delete ") + std::to_string(r.deleteAt) + " of " + std::to_string(r.count));
    EXPECT_EQ(State(model), r.after);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, TabStripChange::Kind::kRemoved);
    // Each table row has a new model, so its starting indexes can stand for ids in these checks.
    EXPECT_EQ(changes[0].tabId, r.deleteAt);
    EXPECT_EQ(changes[0].tabSelected, r.newlySelected);
    EXPECT_EQ(changes[0].oldSelectedId, r.selected);
  }
}

// With three tabs the valid indexes are 0 to 2, which makes 3 the first one past the end. Calls
// with an index outside that range must leave the row alone and report nothing, and TabAt answers
// them with null.
TEST_F(TabStripModelTest, IndexWithoutATabChangesNothing) {
  MakeTabs(3, 1);
  model_.DeleteTab(3);
  model_.DeleteTab(-1);
  model_.SelectTab(7);
  model_.MoveSelectedTab(3);
  model_.SetCaption(5, u"x");
  EXPECT_EQ(State(model_), "0 1s 2");
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(model_.TabAt(3), nullptr);
}

// The target is the index the tab has after the move, not a gap between tabs: moving 0 to 3 in a
// row of five gives "1 2 3 0s 4". The same tab stays selected, so the change carries both indexes
// but leaves tabSelected false.
TEST_F(TabStripModelTest, MoveSelectedTabLandsAtTargetAndKeepsSelectionWithoutNewSelection) {
  struct Row {
    int count, selected, target;
    const char* after;
  } rows[] = {
      {5, 0, 3, "1 2 3 0s 4"},
      {5, 4, 1, "0 4s 1 2 3"},
      {5, 1, 4, "0 2 3 4 1s"},  // to the last index: appended
      {5, 3, 0, "3s 0 1 2 4"},
      {5, 2, 2, "0 1 2s 3 4"},  // onto itself: nothing
      {5, 2, 5, "0 1 2s 3 4"},  // beyond the end: nothing
  };
  for (const Row& r : rows) {
    TabStripModel model;
    model.SetTextWidth(FixedWidth);
    // With equal widths, left edges worked out for the old order would still pass the gapless
    // check below.
    for (int i = 0; i < r.count; ++i) model.AddTab(std::u16string(i + 1, u'a'));  // distinct widths
    model.SelectTab(r.selected);
    std::vector<TabStripChange> changes;
    // Installed after adding and selecting, so the move's own change is the first one recorded.
    model.SetListener([&](const TabStripChange& c) { changes.push_back(c); });

    model.MoveSelectedTab(r.target);
    SCOPED_TRACE(std::to_string(r.selected) + " -> " + std::to_string(r.target));
    EXPECT_EQ(State(model), r.after);
    // False for the two table rows that do nothing, 2 to 2 and 2 to 5 in a row of five; these must
    // not report a change either.
    bool moved = r.selected != r.target && r.target < r.count;
    ASSERT_EQ(changes.size(), moved ? 1u : 0u);
    if (moved) {
      EXPECT_EQ(changes[0].kind, TabStripChange::Kind::kMoved);
      EXPECT_EQ(changes[0].fromIndex, r.selected);
      EXPECT_EQ(changes[0].index, r.target);
      EXPECT_FALSE(changes[0].tabSelected);
    }
    // The row stays gapless in list order.
    for (int i = 0; i + 1 < model.TabCount(); ++i)
      EXPECT_EQ(model.TabLeft(i + 1), model.TabLeft(i) + model.TabAt(i)->width);
  }
}

TEST_F(TabStripModelTest, ClearTabsLeavesNoSelectionWithoutNewSelectionAndIdsAreNotReused) {
  MakeTabs(3, 1);
  model_.ClearTabs();
  EXPECT_EQ(State(model_), "");
  EXPECT_EQ(model_.SelectedTab(), nullptr);
  // Clearing three tabs reports one change for the whole row, not one removal per tab.
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_[0].kind, TabStripChange::Kind::kCleared);
  EXPECT_FALSE(changes_[0].tabSelected);

  // Clearing an empty row is silent, so the count stays at 1.
  model_.ClearTabs();
  EXPECT_EQ(changes_.size(), 1u);
  model_.AddTab(u"New");
  // Ids 0 to 2 were used before the clear, so the next tab gets 3. An id kept from before can't
  // come to mean a new tab.
  EXPECT_EQ(State(model_), "3s");
}

// A repeated selection is still reported, with equal old and new ids; a listener that must tell it
// from a real switch has to compare the two.
TEST_F(TabStripModelTest, SelectingTheSelectedTabAgainCountsAsASelection) {
  MakeTabs(2, 1);
  model_.SelectTab(1);
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_TRUE(changes_[0].tabSelected);
  EXPECT_EQ(changes_[0].oldSelectedId, 1);
  EXPECT_EQ(changes_[0].newSelectedId, 1);
}

// UpdateRef is the nesting depth. It goes 2, 1, 0 here, and the change is reported on the step
// from 1 to 0.
TEST_F(TabStripModelTest, UpdatesNestAndOnlyTheOutermostEndAsksForARepaint) {
  model_.BeginUpdate();
  model_.BeginUpdate();
  model_.EndUpdate();
  EXPECT_EQ(model_.UpdateRef(), 1);
  EXPECT_TRUE(changes_.empty());
  model_.EndUpdate();
  EXPECT_EQ(model_.UpdateRef(), 0);
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_[0].kind, TabStripChange::Kind::kUpdateEnded);
  // A count of -1 would throw off the begin and end pairs that come later.
  model_.EndUpdate();  // unbalanced: ignored
  EXPECT_EQ(model_.UpdateRef(), 0);
  EXPECT_EQ(changes_.size(), 1u);
}

// The width is the text plus 12, or 2 for an empty text, then 20 for an icon and 18 for a close
// button: the last row is 20 + 12 + 20 + 18 = 70. The icon counts when the tab has an image index,
// images exist and icons are shown. The close button's room goes by the setting alone: it is added
// here for a single tab, although CloseButtonsVisible is false for one.
TEST_F(TabStripModelTest, MeasureCaptionAddsRoomForIconAndCloseButton) {
  struct Row {
    const char16_t* text;
    int imageIndex;
    bool hasImages, showIcons, showClose;
    int width;
  } rows[] = {
      {u"", -1, true, true, false, 2},
      {u"", -1, true, true, true, 20},
      {u"abcd", -1, true, true, false, 32},
      {u"abcd", 0, true, true, false, 52},
      {u"abcd", 0, false, true, false, 32},  // no image list: no icon
      {u"abcd", 0, true, false, false, 32},  // icons hidden
      {u"abcd", 3, true, true, true, 70},
  };
  for (const Row& r : rows) {
    TabStripModel model;
    model.SetTextWidth(FixedWidth);
    model.AddTab(u"x", r.imageIndex);
    model.SetHasImages(r.hasImages);
    model.SetShowIcons(r.showIcons);
    model.SetShowCloseButtons(r.showClose);
    EXPECT_EQ(model.MeasureCaption(0, r.text), r.width) << std::string(r.text, r.text + std::char_traits<char16_t>::length(r.text));
  }
}

// The rooms beside the text scale with the strip's DPI; the text comes measured in the
// font of that DPI. At 144 DPI: padding 18, icon 30, close button 27, empty caption 3.
TEST_F(TabStripModelTest, MeasureCaptionScalesTheRoomsWithTheDpi) {
  struct Row {
    int dpi;
    const char16_t* text;
    int width;
  } rows[] = {
      {96, u"abcd", 70},   // 20 + 12 + 20 + 18
      {120, u"abcd", 83},  // 20 + 15 + 25 + 23 (22.5 rounds up)
      {144, u"abcd", 95},  // 20 + 18 + 30 + 27
      {144, u"", 60},      // 3 + 30 + 27
      {192, u"abcd", 120},
  };
  for (const Row& r : rows) {
    TabStripModel model;
    model.SetTextWidth(FixedWidth);
    model.SetHasImages(true);
    model.AddTab(r.text, 0);
    // The scale changes after the tab was added, so the stored width must be measured again;
    // otherwise "abcd" would keep its 70 at each DPI.
    model.SetScale(DpiScale(r.dpi));
    EXPECT_EQ(model.TabAt(0)->width, r.width) << r.dpi;
    EXPECT_EQ(model.MeasureCaption(0, r.text), r.width) << r.dpi;
  }
}

TEST_F(TabStripModelTest, ANewDpiMeasuresAndFitsTheRowAgainInOneChange) {
  // At 96 DPI the row has 5 pixels less than the client width: 395, of which the two tabs take
  // 310.
  model_.SetClientWidth(400);
  model_.AddTab(u"A rather long folder name");  // 125 + 12 + 18 = 155
  model_.AddTab(u"A rather long folder name");
  ASSERT_EQ(ShownCaptions(model_), u"A rather long folder name|A rather long folder name");
  changes_.clear();
  // At 192 DPI the rooms double (text 125 + 24 + 36 = 185): two tabs no longer fit in
  // 400 less 10.
  model_.SetScale(DpiScale(192));
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_[0].kind, TabStripChange::Kind::kLayoutChanged);
  // Two tabs of 185 take 370 of the 390 pixels, so both captions stay whole at this width.
  EXPECT_EQ(ShownCaptions(model_), u"A rather long folder name|A rather long folder name");
  model_.SetClientWidth(350);  // room 340, share 170
  // 185 is more than the share of 170, so the caption has to be cut.
  EXPECT_NE(model_.TabAt(0)->caption, model_.TabAt(0)->originalCaption);
  EXPECT_LE(model_.RowWidth(), 340);
  changes_.clear();
  // Setting the scale already in use reports nothing.
  model_.SetScale(DpiScale(192));
  EXPECT_TRUE(changes_.empty());
}

// Ten tabs whose full widths are 150 with a room of 995: the share is 99 and the bonus 0.
TEST_F(TabStripModelTest, TenTabsOfWidth150InARoomOf995ShowPrefixesThatFit99) {
  model_.SetHasImages(true);  // icon 20 and close button 18: text 100 gives a full width of 150
  const std::u16string captions[] = {
      u"Documents and Settin",  // "Documen..." would be 100
      u"Music  Collection xy",  // the 7-character prefix ends in blanks, which go
      u"abcdefghijklmnopqrst",  u"ABCDEFGHIJKLMNOPQRST", u"Program Files (x86)!",
      u"0123456789abcdefghij",  u"Local Settings  Temp", u"Users Public Desktop",
      u"WWWWWWWW|",             // wide: no prefix fits, five characters stay
      u"XXXXXX|",               // 7 characters: never shortened
  };
  model_.SetClientWidth(1000);
  // The ten tabs go in without fitting in between, so the FitCaptions call below works on the
  // finished row.
  model_.SetLayoutSuspended(true);
  for (const auto& caption : captions) model_.AddTab(caption, 0);
  for (int i = 0; i < model_.TabCount(); ++i)
    ASSERT_EQ(model_.MeasureCaption(i, model_.TabAt(i)->originalCaption), 150) << i;
  model_.SetLayoutSuspended(false);

  model_.FitCaptions();
  // A plain caption of nine characters, dots included, is 45 + 50 = 95 wide and one of ten is 100,
  // so six characters and the dots are the most that fit 99. Blanks at the cut are dropped, which
  // turns "Local " into "Local...".
  EXPECT_EQ(ShownCaptions(model_),
            u"Docume...|Music...|abcdef...|ABCDEF...|Progra...|012345...|Local...|Users...|WWWWW...|XXXXXX|");
  // Stops before the last two tabs, which stay wider than the share: "WWWWW..." is 60 + 15 + 50 =
  // 125 and "XXXXXX|" keeps its 150.
  for (int i = 0; i < 8; ++i) EXPECT_LE(model_.TabAt(i)->width, 99) << i;
  for (int i = 0; i < model_.TabCount(); ++i) EXPECT_EQ(model_.TabAt(i)->originalCaption, captions[i]);
}

TEST_F(TabStripModelTest, FittingShortensOnlyTabsBeyondShareAndBonus) {
  model_.SetShowCloseButtons(false);  // full width = 5 per character + 12
  struct Row {
    int clientWidth;
    std::vector<std::u16string> captions;
    std::u16string shown;
  } rows[] = {
      // Room 300, share 100: "ab" (22) leaves 78 spare for two tabs, limit 139; the
      // 24-character tab (132) shows whole, the 40-character tab (212) is cut to 137.
      {305, {u"ab", u"abcdefghijklmnopqrstuvwx", u"0123456789012345678901234567890123456789"},
       u"ab|abcdefghijklmnopqrstuvwx|0123456789012345678901..."},
      // Everything fits: all whole.
      {1000, {u"ab", u"abcdefghijklmnopqrstuvwx", u"0123456789012345678901234567890123456789"},
       u"ab|abcdefghijklmnopqrstuvwx|0123456789012345678901234567890123456789"},
      // Too narrow for anything: long captions stop at five characters, short ones stay.
      {10, {u"abcdefg", u"abcdefgh", u"a  b  c  d"}, u"abcdefg|abcde...|a  b..."},
  };
  // In the last table row the room is only 5. There "a  b  c  d" is cut to its first five
  // characters, "a  b ", and loses the trailing blank before the dots are added.
  for (const Row& r : rows) {
    TabStripModel model;
    model.SetTextWidth(FixedWidth);
    model.SetShowCloseButtons(false);
    model.SetLayoutSuspended(true);
    for (const auto& caption : r.captions) model.AddTab(caption);
    model.SetClientWidth(r.clientWidth);
    model.SetLayoutSuspended(false);
    model.FitCaptions();
    EXPECT_EQ(ShownCaptions(model), r.shown) << r.clientWidth;
  }
}

// Four tabs of 155 need 620 of a room of 395 and are cut; the two that remain need 310. Fitting
// has to start from originalCaption, since text cut from the shown caption could not be brought
// back.
TEST_F(TabStripModelTest, ClosingTabsUntilAllFitRestoresOriginalCaptions) {
  model_.SetClientWidth(400);
  for (int i = 0; i < 4; ++i) model_.AddTab(u"A rather long folder name");
  EXPECT_NE(model_.TabAt(0)->caption, model_.TabAt(0)->originalCaption);
  model_.DeleteTab(3);
  model_.DeleteTab(2);
  model_.FitCaptions();  // the main window fits after closing
  EXPECT_EQ(ShownCaptions(model_), u"A rather long folder name|A rather long folder name");
  EXPECT_EQ(model_.RowWidth(), 2 * (25 * 5 + 12 + 18));
}

TEST_F(TabStripModelTest, SetCaptionSetsBothCaptionsAndFitsButTheSameTextDoesNothing) {
  model_.SetClientWidth(205);  // room 200
  model_.AddTab(u"short");
  model_.AddTab(u"short");
  changes_.clear();
  // The new caption is 41 * 5 + 30 = 235 wide and the other tab 55, together 290 for a room of
  // 200. The new text and the fitting that follows are reported as one change.
  model_.SetCaption(1, u"A considerably longer caption than before");
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_[0].kind, TabStripChange::Kind::kTabChanged);
  EXPECT_EQ(model_.TabAt(1)->originalCaption, u"A considerably longer caption than before");
  EXPECT_EQ(model_.TabAt(1)->caption.substr(model_.TabAt(1)->caption.size() - 3), u"...");

  model_.SetCaption(0, u"short");
  EXPECT_EQ(changes_.size(), 1u);
}

TEST_F(TabStripModelTest, ImageIndexResizesWithoutFittingAndIconsOffNarrowsBy20AndFits) {
  model_.SetHasImages(true);
  model_.AddTab(u"abcdefgh", -1);
  model_.AddTab(u"abcdefgh", 2);
  int plain = model_.TabAt(0)->width;
  EXPECT_EQ(model_.TabAt(1)->width, plain + 20);

  model_.SetClientWidth(2 * plain + 20 + 5);  // fits exactly
  // Both tabs are now 70 + 20 = 90 wide, 180 in a room of 160, yet the captions stay whole.
  model_.SetImageIndex(0, 1);                 // now too wide, but no fitting
  EXPECT_EQ(model_.TabAt(0)->width, plain + 20);
  EXPECT_EQ(ShownCaptions(model_), u"abcdefgh|abcdefgh");

  changes_.clear();
  // Dropping the icon room brings both tabs back to 70, reported as one layout change and not one
  // per tab.
  model_.SetShowIcons(false);
  EXPECT_EQ(model_.TabAt(0)->width, plain);
  EXPECT_EQ(model_.TabAt(1)->width, plain);
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_[0].kind, TabStripChange::Kind::kLayoutChanged);
}

TEST_F(TabStripModelTest, CloseButtonsShowOnlyWithTwoOrMoreTabs) {
  model_.AddTab(u"a");
  // The setting is on by default, but a single tab still shows no button.
  EXPECT_FALSE(model_.CloseButtonsVisible());
  model_.AddTab(u"b");
  EXPECT_TRUE(model_.CloseButtonsVisible());
  model_.SetShowCloseButtons(false);
  EXPECT_FALSE(model_.CloseButtonsVisible());
}

// The measure counts 1 per UTF-16 unit, so a limit reads as a length that includes the three dots:
// 10 leaves seven characters. Seven characters or fewer come back whole whatever the limit, and a
// longer text keeps five even at a limit of 0, or four where the fifth is half of a pair.
TEST(ShortenCaption, CountsCharactersAndNeverSplitsASurrogatePair) {
  auto perChar = [](std::u16string_view t) { return static_cast<int>(t.size()); };
  EXPECT_EQ(ShortenCaption(u"1234567", 0, perChar), u"1234567");
  EXPECT_EQ(ShortenCaption(u"12345678", 0, perChar), u"12345...");
  EXPECT_EQ(ShortenCaption(u"12345678", 8, perChar), u"12345...");
  EXPECT_EQ(ShortenCaption(u"123456789abc", 10, perChar), u"1234567...");
  // "abcd" then U+1F600 as a pair: a cut after 5 units would keep half of it.
  EXPECT_EQ(ShortenCaption(u"abcd\xD83D\xDE00xyz", 0, perChar), u"abcd...");
}

}  // namespace
}  // namespace qel
