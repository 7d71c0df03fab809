/*
 * Tests the rules between stored settings and the choices of the options dialog.
 * ChoicesFromSettings turns settings into choices, a test edits some of them, and ApplyChoices
 * writes them back into the same settings and into a separate glass flag, returning which effects
 * the window must carry out at once. The effects depend on the settings as they stand before the
 * write, so the order of the calls matters.
 */
#include "settings/OptionsRules.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(OptionsViewMode, ListItemsFollowTheSystem) {
  struct Row {
    int32_t viewMode;
    bool win7;
    int item;
    int32_t stored;  // what OK writes back for that item
  };
  const Row rows[] = {
      {-1, true, 0, -1}, {1, true, 1, 1},  {3, true, 2, 3},   {4, true, 3, 4},  {6, true, 4, 6},
      {8, true, 5, 8},   {0, true, 0, -1}, {7, true, 0, -1},  {2, false, 0, -1}, {4, false, 3, 4},
      // Before Windows 7 there is no Content item: Content shows and stores as Icons.
      {8, false, 1, 1},
  };
  // Checks both directions: a stored mode picks a list item, and that item gives the mode written
  // back. A mode without an item, such as 7, picks item 0 and so comes back as -1.
  for (const Row& row : rows) {
    int item = ViewModeItem(row.viewMode, row.win7);
    EXPECT_EQ(item, row.item) << row.viewMode << (row.win7 ? " win7" : " vista");
    EXPECT_EQ(ViewModeOfItem(item, row.win7), row.stored) << row.viewMode;
  }
  // An item past the list's end before Windows 7 is never Content.
  EXPECT_EQ(ViewModeOfItem(5, false), 1);
}

// The values must be ones the dialog can show, or the round trip below would change them: viewMode
// 6 has list item 4, and tabDblClk 2 comes back as 2, whereas 9 would become 0.
Settings Unusual() {
  Settings s;
  s.cmState = {1, 0, 1, 0};
  s.dragHover = 1400;
  s.breadcrumbIcons = true;
  s.tabIcons = false;
  s.maxHistory = 7;
  s.historyPaths = true;
  s.viewMode = 6;
  s.logonRestore = false;
  s.hostBGSel = false;
  s.tabDblClk = 2;
  s.toolbarState = {0, 1, 0, 1};
  s.saveSession = true;
  s.useQelEIcon = true;
  s.mouseAppCommand = false;
  s.tabCloseButtons = false;
  s.clearHistoryOnExit = true;
  return s;
}

TEST(OptionsChoices, OkWithoutChangesKeepsEverySettingAndChangesNothingOnScreen) {
  for (const Settings& before : {Settings{}, Unusual()}) {
    // Without composition the glass box is shown unticked, yet the flag has to stay true after OK.
    for (bool composition : {false, true}) {
      Settings after = before;
      bool glass = true;
      OptionsEffects effects = ApplyChoices(ChoicesFromSettings(before, glass, composition, true), true, after, glass);
      EXPECT_EQ(after, before);
      EXPECT_TRUE(glass);
      EXPECT_EQ(effects, OptionsEffects{});
    }
  }
}

TEST(OptionsChoices, ContextMenuBoxesMapToTheirBytes) {
  OptionsChoices c = ChoicesFromSettings(Unusual(), true, true, true);
  EXPECT_TRUE(c.cmTab);
  EXPECT_FALSE(c.cmNewWindow);
  EXPECT_TRUE(c.cmClose);
  EXPECT_FALSE(c.cmFav);
  Settings s;
  bool glass = true;
  c = ChoicesFromSettings(s, glass, true, true);
  c.cmFav = false;
  ApplyChoices(c, true, s, glass);
  EXPECT_EQ(s.cmState, (std::array<uint8_t, 4>{1, 1, 1, 0}));
  c.cmFav = true;
  c.cmNewWindow = false;
  // Works on the settings left by the first call, so the fourth byte must return to 1 while the
  // second drops to 0.
  ApplyChoices(c, true, s, glass);
  EXPECT_EQ(s.cmState, (std::array<uint8_t, 4>{1, 0, 1, 1}));
}

TEST(OptionsChoices, ChangesThatReachTheWindowAtOnceAreReported) {
  Settings s;
  bool glass = true;
  OptionsChoices c = ChoicesFromSettings(s, glass, true, true);
  c.tabIcons = false;
  c.iconItem = 1;
  c.maxHistory = 5;
  c.tabDblClk = 1;
  c.dragHover = 200;
  c.toolbar[3] = false;
  OptionsEffects effects = ApplyChoices(c, true, s, glass);
  // The expected values are positional, so they depend on the member order of OptionsEffects. Six
  // choices were changed, but just two of the effects are reported.
  EXPECT_EQ(effects, (OptionsEffects{false, true, false, false, true}));
  EXPECT_FALSE(s.tabIcons);
  EXPECT_TRUE(s.useQelEIcon);
  EXPECT_EQ(s.maxHistory, 5);
  EXPECT_EQ(s.tabDblClk, 1);
  EXPECT_EQ(s.dragHover, 200);
  EXPECT_EQ(s.toolbarState, (std::array<uint8_t, 4>{1, 1, 1, 0}));
}

TEST(OptionsChoices, GlassBoxCountsOnlyWhileCompositionIsOn) {
  Settings s;
  // Composition off: the box is unchecked and disabled, and OK leaves the wish as it was.
  bool glass = true;
  OptionsChoices off = ChoicesFromSettings(s, glass, false, true);
  EXPECT_FALSE(off.glassBoxEnabled);
  EXPECT_FALSE(off.glass);
  EXPECT_FALSE(ApplyChoices(off, true, s, glass).glass);
  EXPECT_TRUE(glass);
  // Composition on: unticking switches the wish off and the panel with it.
  OptionsChoices on = ChoicesFromSettings(s, glass, true, true);
  EXPECT_TRUE(on.glass);
  on.glass = false;
  EXPECT_TRUE(ApplyChoices(on, true, s, glass).glass);
  EXPECT_FALSE(glass);
}

TEST(OptionsChoices, DoubleClickActionOutsideTheRadiosShowsAsClose) {
  Settings s;
  s.tabDblClk = 9;
  bool glass = false;
  OptionsChoices c = ChoicesFromSettings(s, glass, false, true);
  EXPECT_EQ(c.tabDblClk, 0);
  // OK stores what was shown, so the odd 9 is replaced by 0 even though the user touched nothing.
  ApplyChoices(c, true, s, glass);
  EXPECT_EQ(s.tabDblClk, 0);
}

TEST(OptionsChoices, ThemeItemsAreTheStoredChoices) {
  Settings s;
  bool glass = false;
  for (int32_t stored : {0, 1, 2}) {
    s.theme = stored;
    EXPECT_EQ(ChoicesFromSettings(s, glass, false, true).themeItem, stored);
  }
  // A value no choice stands for shows as following Windows.
  s.theme = 7;
  EXPECT_EQ(ChoicesFromSettings(s, glass, false, true).themeItem, 0);

  s.theme = 0;
  OptionsChoices c = ChoicesFromSettings(s, glass, false, true);
  c.themeItem = 2;
  EXPECT_TRUE(ApplyChoices(c, true, s, glass).theme);
  EXPECT_EQ(s.theme, 2);
  // The same choice applied again reports no effect, because the first call already stored theme
  // 2.
  EXPECT_FALSE(ApplyChoices(c, true, s, glass).theme);
  c.themeItem = 1;
  EXPECT_TRUE(ApplyChoices(c, true, s, glass).theme);
  EXPECT_EQ(s.theme, 1);
}

}  // namespace
}  // namespace qel
