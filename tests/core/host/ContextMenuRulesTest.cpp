/*
 * Checks how the program's own items are worked into the shell's context menus, using plain
 * caption lists in which an empty string is a separator. PlanContextMenu turns a ContextMenuInput
 * into a plan of changes, and ApplyContextMenuPlan carries it out on the captions, so the tests
 * compare whole menus before and after. The selection count separates folder menus from background
 * menus, while tab count, options, language and the tree flag decide which changes are made. Some
 * tests look into the plan directly, for facts that the resulting captions do not show.
 */
#include "host/ContextMenuRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

using Captions = std::vector<std::u16string>;

// The shells' menus the program meets.
const Captions kVistaFolder{u"E&xplore", u"&Open", u"", u"Share...", u"", u"C&ut", u"&Copy", u"", u"P&roperties"};
// Already has a new-window item, spelled with small letters unlike the program's own caption.
const Captions kWin7Folder{u"&Open", u"Op&en in new window", u"", u"C&ut", u"&Copy", u"", u"P&roperties"};
const Captions kWineFolder{u"E&xplore", u"&Open", u"", u"C&ut", u"&Copy", u"", u"Create &Link", u"&Delete",
                           u"",         u"&Properties"};
const Captions kExploreOnly{u"E&xplore", u"", u"&Copy"};
// Has "&Open" like the folder menus but no "E&xplore", and must stay untouched, so "&Open" alone
// cannot be what marks a folder here.
const Captions kWineFile{u"&Open", u"", u"C&ut", u"&Copy", u"", u"Create &Link", u"&Delete", u"", u"&Properties"};
const Captions kVistaBackground{u"Vie&w", u"", u"&Refresh", u"", u"&Paste", u"", u"P&roperties"};
const Captions kWineBackground{u"Line up Icons", u"", u"Refresh", u"", u"Paste", u"Paste as Link", u"",
                               u"Properties"};

// Fields not set here keep the defaults of ContextMenuInput. The tests rely on those meaning an
// English interface, the options switched on and a menu outside the tree.
ContextMenuInput Input(const Captions& captions, int selection, int tabs = 1, bool win7 = false) {
  ContextMenuInput input;
  input.captions = captions;
  input.selectionCount = selection;
  input.tabCount = tabs;
  input.win7OrLater = win7;
  return input;
}

// Plan and application must use the same captions, because positions in the plan, such as
// takeOverNewWindow, refer to that list.
Captions Edited(const ContextMenuInput& input) { return ApplyContextMenuPlan(input.captions, PlanContextMenu(input)); }

TEST(ContextMenuRules, OneFolderGetsItsThreeItemsAfterOpenOrAfterTheShellsOwnNewWindow) {
  EXPECT_EQ(Edited(Input(kVistaFolder, 1)),
            (Captions{u"E&xplore", u"&Open", u"Open in &New Tab", u"Op&en in New Window", u"&Add to Favorites...", u"",
                      u"Share...", u"", u"C&ut", u"&Copy", u"", u"P&roperties"}));
  // The win7 flag changes the tab caption to small letters. The new-window item is still inserted
  // with its usual caption, because this menu has none of its own to take over.
  EXPECT_EQ(Edited(Input(kWineFolder, 1, 1, true)),
            (Captions{u"E&xplore", u"&Open", u"Open in &new tab", u"Op&en in New Window", u"&Add to Favorites...", u"",
                      u"C&ut", u"&Copy", u"", u"Create &Link", u"&Delete", u"", u"&Properties"}));
  // No "&Open": right after "E&xplore".
  EXPECT_EQ(Edited(Input(kExploreOnly, 1)),
            (Captions{u"E&xplore", u"Open in &New Tab", u"Op&en in New Window", u"&Add to Favorites...", u"", u"&Copy"}));

  // The shell's own new-window item is taken over rather than doubled.
  ContextMenuPlan plan = PlanContextMenu(Input(kWin7Folder, 1, 1, true));
  // Seven captions become nine: two items are inserted and the shell's new-window item stays at
  // index 1. The tab item therefore follows it, whereas in the other folder menus the tab item
  // comes first.
  EXPECT_EQ(ApplyContextMenuPlan(kWin7Folder, plan),
            (Captions{u"&Open", u"Op&en in new window", u"Open in &new tab", u"&Add to Favorites...", u"", u"C&ut",
                      u"&Copy", u"", u"P&roperties"}));
  ASSERT_TRUE(plan.takeOverNewWindow.has_value());
  EXPECT_EQ(*plan.takeOverNewWindow, 1u);
  EXPECT_TRUE(plan.clearLastId);
  // The captions alone would not show this: an insertion with this id would offer the same command
  // twice.
  for (const ContextMenuInsertion& insertion : plan.insertions) EXPECT_NE(insertion.id, kCmOpenInNewWindow);
}

TEST(ContextMenuRules, FilesSeveralItemsOtherLanguagesAndEditedMenusGetNothing) {
  const ContextMenuInput untouched[] = {
      Input(kWineFile, 1),     // a file: no folder anchor
      Input(kWineFolder, 2),   // two items
      Input(kVistaFolder, 3),  // three items
  };
  EXPECT_EQ(Edited(untouched[0]), kWineFile);
  EXPECT_EQ(Edited(untouched[1]), kWineFolder);
  EXPECT_EQ(Edited(untouched[2]), kVistaFolder);

  ContextMenuInput german = Input({u"Ö&ffnen", u"&Explorer", u"", u"&Eigenschaften"}, 1);
  german.englishUI = false;
  EXPECT_EQ(Edited(german), german.captions);
  ContextMenuInput germanBackground = Input(kVistaBackground, 0, 3);
  // The captions are English here and there are three tabs, so everything but the flag would call
  // for edits. The language flag alone must stop them.
  germanBackground.englishUI = false;
  EXPECT_EQ(Edited(germanBackground), kVistaBackground);

  // The same menu initialised a second time stays as the first time left it.
  Captions once = Edited(Input(kVistaFolder, 1));
  // The second pass has to recognise the items added by the first, or the menu would grow by three
  // captions whenever it is initialised again.
  EXPECT_EQ(Edited(Input(once, 1)), once);
  EXPECT_FALSE(PlanContextMenu(Input(once, 1)).clearLastId);
}

TEST(ContextMenuRules, TheBackgroundGetsFavouritesThenCloseTabAboveProperties) {
  EXPECT_EQ(Edited(Input(kVistaBackground, 0, 2)),
            (Captions{u"Vie&w", u"", u"&Refresh", u"", u"&Paste", u"", u"&Add to Favorites...", u"Close &Tab",
                      u"P&roperties"}));
  // One tab: no close-tab item. Wine's "Properties" without the "&" is the anchor.
  EXPECT_EQ(Edited(Input(kWineBackground, 0, 1, true)),
            (Captions{u"Line up Icons", u"", u"Refresh", u"", u"Paste", u"Paste as Link", u"", u"&Add to Favorites...",
                      u"Properties"}));
  // With a second tab the close item appears between the favourites item and the anchor, and the
  // win7 flag gives it a small "t" as well.
  EXPECT_EQ(Edited(Input(kWineBackground, 0, 2, true)),
            (Captions{u"Line up Icons", u"", u"Refresh", u"", u"Paste", u"Paste as Link", u"", u"&Add to Favorites...",
                      u"Close &tab", u"Properties"}));
}

TEST(ContextMenuRules, EachOptionSwitchedOffRemovesExactlyItsItem) {
  struct Case {
    CmOption option;
    Captions folder;      // kVistaFolder's head, then what follows "&Open"
    Captions background;  // what stands before "P&roperties"
  };
  const Case cases[] = {
      {kCmOptionNewTab, {u"Op&en in New Window", u"&Add to Favorites..."}, {u"&Add to Favorites...", u"Close &Tab"}},
      {kCmOptionNewWindow, {u"Open in &New Tab", u"&Add to Favorites..."}, {u"&Add to Favorites...", u"Close &Tab"}},
      {kCmOptionCloseTab,
       {u"Open in &New Tab", u"Op&en in New Window", u"&Add to Favorites..."},
       {u"&Add to Favorites..."}},
      {kCmOptionFavorites, {u"Open in &New Tab", u"Op&en in New Window"}, {u"Close &Tab"}},
  };
  // Both menus are run for every option, which also proves that an option leaves the other menu
  // alone: switching off the new-tab item changes nothing in the background, while the favourites
  // option takes an item from both.
  for (const Case& c : cases) {
    ContextMenuInput folder = Input(kVistaFolder, 1);
    folder.options[c.option] = 0;
    Captions expected{u"E&xplore", u"&Open"};
    expected.insert(expected.end(), c.folder.begin(), c.folder.end());
    // Offset 2 skips "E&xplore" and "&Open", which are already in the list, and continues with the
    // separator after them.
    expected.insert(expected.end(), kVistaFolder.begin() + 2, kVistaFolder.end());
    EXPECT_EQ(Edited(folder), expected) << "option " << c.option;

    ContextMenuInput background = Input(kVistaBackground, 0, 2);
    background.options[c.option] = 0;
    // Leaves out the last caption, "P&roperties", which is put back once the expected items stand
    // before it.
    Captions expectedBackground(kVistaBackground.begin(), kVistaBackground.end() - 1);
    expectedBackground.insert(expectedBackground.end(), c.background.begin(), c.background.end());
    expectedBackground.push_back(u"P&roperties");
    EXPECT_EQ(Edited(background), expectedBackground) << "option " << c.option;
  }
  // The shell's own new-window item stays the shell's when its option is off.
  ContextMenuInput win7 = Input(kWin7Folder, 1, 1, true);
  win7.options[kCmOptionNewWindow] = 0;
  EXPECT_FALSE(PlanContextMenu(win7).takeOverNewWindow.has_value());
  // All three folder options off: the folder menu is not touched.
  ContextMenuInput none = Input(kVistaFolder, 1);
  // The slot left at 1 belongs to the close-tab option, which has no effect on a folder menu.
  none.options = {0, 0, 1, 0};
  EXPECT_EQ(Edited(none), kVistaFolder);
}

TEST(ContextMenuRules, TheOwnVerbGoesFromEveryMenuAndTheTreeKeepsTheRest) {
  Captions withVerb{u"E&xplore", u"&Open", u"Open in Qel E&xplorer", u"", u"P&roperties"};
  ContextMenuInput tree = Input(withVerb, 1);
  tree.overTree = true;
  // Over the tree the verb is removed and nothing is put in its place, although one folder is
  // selected.
  EXPECT_EQ(Edited(tree), (Captions{u"E&xplore", u"&Open", u"", u"P&roperties"}));
  // Outside the tree a removal and three insertions meet right after "&Open": five captions become
  // 5 - 1 + 3 = 7. The new items must land where the verb stood, without shifting the separator
  // behind it.
  EXPECT_EQ(Edited(Input(withVerb, 1)), (Captions{u"E&xplore", u"&Open", u"Open in &New Tab", u"Op&en in New Window",
                                                  u"&Add to Favorites...", u"", u"P&roperties"}));
}

}  // namespace
}  // namespace qel
