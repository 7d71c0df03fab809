/*
 * Drives the tab set model through opening, selecting, moving, closing and restoring tabs, and
 * compares the outcome as short strings. Ids count up from 0 in the order of opening and stay with
 * their tab, while indices shift, so the two agree only until a tab is closed or moved. Beside the
 * order of the tabs the model keeps a shown order, most recent first, which decides how bulk
 * closing proceeds. Closing puts a tab's folder at the head of a list for undo, and restoring does
 * not. The fixture records the changes the model reports to its listener.
 */
#include "chrome/TabSetModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

// "0 1s 2": tab ids in order, "s" on the selected one.
std::string State(const TabSetModel& model) {
  std::string state;
  for (int i = 0; i < model.Count(); ++i) {
    if (i) state += ' ';
    state += std::to_string(model.IdAt(i));
    if (model.SelectedIndex() == i) state += 's';
  }
  return state;
}

// Tab ids with the most recently shown first, unlike State, which goes by position.
std::string Shown(const TabSetModel& model) {
  std::string order;
  for (int id : model.ShownOrder()) {
    if (!order.empty()) order += ' ';
    order += std::to_string(id);
  }
  return order;
}

// Head first, so the folder that undo takes next stands leftmost.
std::u16string Closed(const TabSetModel& model) {
  std::u16string text;
  for (const auto& entry : model.ClosedTabs().entries()) {
    if (!text.empty()) text += u'|';
    text += entry;
  }
  return text;
}

// One letter per notification: o opened, c closed, s selected, m moved, with the index.
std::string Changes(const std::vector<TabSetChange>& changes) {
  std::string text;
  for (const TabSetChange& change : changes) {
    if (!text.empty()) text += ' ';
    switch (change.kind) {
      case TabSetChange::Kind::kOpened: text += 'o'; break;
      case TabSetChange::Kind::kClosed: text += 'c'; break;
      case TabSetChange::Kind::kSelected: text += 's'; break;
      case TabSetChange::Kind::kMoved: text += 'm'; break;
    }
    // The index is the one at the moment of the change. For a closed tab it is the place the tab
    // had, which its right neighbour then fills, so "c2 s2" names two different tabs.
    text += std::to_string(change.index);
  }
  return text;
}

TabState Folder(const std::u16string& name) {
  TabState state;
  state.FFolderName = name;
  state.FViewMode = 4;
  return state;
}

class TabSetModelTest : public ::testing::Test {
 protected:
  TabSetModelTest() {
    // Each test on this fixture also checks here that a report agrees with the model at that
    // moment. The reports arrive during the call that causes them, so the tests can read changes_
    // right after it.
    model_.SetListener([this](const TabSetChange& change) {
      // The listener sees the model as it is after the change.
      if (change.kind != TabSetChange::Kind::kClosed) {
        // A closed tab is left out because it is already gone: its old index holds the next tab or
        // lies past the end.
        EXPECT_EQ(model_.IdAt(change.index), change.tabId);
      }
      EXPECT_EQ(model_.SelectedIndex(), change.selectedIndex);
      changes_.push_back(change);
    });
  }

  // Tabs on folders "A", "B", ... with `selected` selected; the changes so far are forgotten.
  void MakeTabs(int count, int selected) {
    // Each Open selects its tab, so the shown order runs from the newest back to the oldest until
    // the Select below lifts one to the front. Five tabs with the first selected end as 0 4 3 2 1.
    for (int i = 0; i < count; ++i) model_.Open(Folder(std::u16string(1, u'A' + i)));
    model_.Select(model_.IdAt(selected));
    changes_.clear();
  }

  TabSetModel model_;
  std::vector<TabSetChange> changes_;
};

TEST_F(TabSetModelTest, OpenAppendsSelectsAndPutsTheTabOnTopOfTheShownOrder) {
  MakeTabs(2, 0);
  int id = model_.Open(Folder(u"C"));
  EXPECT_EQ(id, 2);
  EXPECT_EQ(State(model_), "0 1 2s");
  EXPECT_EQ(Shown(model_), "2 0 1");
  // Opening is a single report although it also moves the selection. The new selection travels in
  // selectedIndex, and no "s" follows.
  EXPECT_EQ(Changes(changes_), "o2");
  EXPECT_EQ(model_.StateOf(id)->FFolderName, u"C");
}

struct CloseCase {
  int count;
  int selected;
  int closeIndex;
  const char* after;
  const char* changes;
};

class TabSetCloseTest : public TabSetModelTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(TabSetCloseTest, SelectsTheRightNeighbourElseTheLeftAndNeverClosesTheLast) {
  const CloseCase& c = GetParam();
  // Ids equal indices in this new set. With tab 2 of five selected and closed, tab 3 slides to
  // index 2 and is selected there; with the last of three closed, there is no right neighbour and
  // index 1 is taken. Closing a tab that is not selected reports no selection, even when the
  // selected one shifts from index 1 to 0.
  MakeTabs(c.count, c.selected);
  model_.Close(model_.IdAt(c.closeIndex));
  EXPECT_EQ(State(model_), c.after);
  EXPECT_EQ(Changes(changes_), c.changes);
}

INSTANTIATE_TEST_SUITE_P(Table, TabSetCloseTest,
                         ::testing::Values(CloseCase{5, 2, 2, "0 1 3s 4", "c2 s2"},  // the middle: right neighbour
                                           CloseCase{3, 2, 2, "0 1s", "c2 s1"},      // the last: left neighbour
                                           CloseCase{3, 1, 0, "1s 2", "c0"},         // not selected: stays
                                           CloseCase{3, 0, 2, "0s 1", "c2"},
                                           CloseCase{1, 0, 0, "0s", ""}));           // the last tab stays

TEST_F(TabSetModelTest, ClosedFoldersGoToTheHeadOfTheListAndUndoTakesTheMostRecent) {
  MakeTabs(4, 0);
  model_.Close(1);
  model_.Close(3);
  EXPECT_EQ(Closed(model_), u"D|B");
  EXPECT_EQ(model_.TakeClosedTab(), u"D");
  EXPECT_EQ(model_.TakeClosedTab(), u"B");
  // An empty list gives no value, and an unknown id makes Close return false; neither is an error.
  EXPECT_FALSE(model_.TakeClosedTab());
  EXPECT_FALSE(model_.Close(42));
}

TEST_F(TabSetModelTest, CloseAllWalksTheMostRecentlyShownFirstSoTheLeastRecentHeadsTheList) {
  MakeTabs(3, 0);
  // Shown in the order A, B, C: C is the most recent.
  model_.Select(0);
  model_.Select(1);
  model_.Select(2);
  changes_.clear();
  model_.CloseAll();
  // Close refuses to remove the last tab, but CloseAll may leave the set empty when no tab is
  // locked.
  EXPECT_EQ(State(model_), "");
  EXPECT_EQ(Closed(model_), u"A|B|C");
  EXPECT_EQ(Changes(changes_), "c2 c1 c0") << "no tab about to close is selected in between";
}

TEST_F(TabSetModelTest, CloseOthersKeepsAndSelectsTheTabWithoutSelectingTheClosedOnes) {
  MakeTabs(4, 1);
  model_.Select(3);  // shown order: 3 1 ...
  changes_.clear();
  // The shown order is 3 1 2 0 before this call. Tab 2 is selected first, so no closing tab is the
  // selected one and no neighbour has to be chosen on the way. Then 3, 1 and 0 close at the
  // indices they hold by then.
  model_.CloseOthers(2);
  EXPECT_EQ(State(model_), "2s");
  EXPECT_EQ(Closed(model_), u"A|B|D");
  EXPECT_EQ(Changes(changes_), "s2 c3 c1 c0");
  // With no other tab left, a second call reports nothing, not even a selection.
  model_.CloseOthers(2);
  EXPECT_EQ(Changes(changes_), "s2 c3 c1 c0");
}

// Tabs A..E, C selected, after the user showed them in the order A, B, D, E, C.
class TabSetSideTest : public TabSetModelTest {
 protected:
  void SetUp() override {
    MakeTabs(5, 0);
    // This leaves the shown order at 2 4 3 1 0, which matches neither the positions nor their
    // reverse, so the expected changes tell which order a bulk close followed.
    for (int id : {1, 3, 4, 2}) model_.Select(id);
    changes_.clear();
  }
};

TEST_F(TabSetSideTest, CloseToTheRightAndLeftInTheOrderCloseOthersUses) {
  EXPECT_TRUE(model_.CanCloseToSide(2, TabSetModel::Side::kRight));
  model_.CloseToSide(2, TabSetModel::Side::kRight);
  EXPECT_EQ(State(model_), "0 1 2s");
  // The most recently shown closes first (E, then D), so D heads the list and Undo
  // brings it back first.
  EXPECT_EQ(Closed(model_), u"D|E");
  EXPECT_EQ(Changes(changes_), "c4 c3");
  EXPECT_FALSE(model_.CanCloseToSide(2, TabSetModel::Side::kRight));
  model_.CloseToSide(2, TabSetModel::Side::kLeft);
  EXPECT_EQ(State(model_), "2s");
  EXPECT_EQ(Closed(model_), u"A|B|D|E");
  EXPECT_FALSE(model_.CanCloseToSide(2, TabSetModel::Side::kLeft));
}

TEST_F(TabSetSideTest, TheTabTakesTheSelectionWhenTheSelectedOneCloses) {
  // Tab 0 is selected before anything closes, which makes the shown order 0 2 4 3 1. Tab 2 closes
  // at index 2, tab 4 at index 3 because one tab before it is gone, then tab 3 at 2 and tab 1 at
  // 1.
  model_.CloseToSide(0, TabSetModel::Side::kRight);
  EXPECT_EQ(State(model_), "0s");
  EXPECT_EQ(Changes(changes_), "s0 c2 c3 c2 c1");
}

TEST_F(TabSetSideTest, LockedTabsAreNeverClosed) {
  model_.StateOf(2)->locked = true;
  model_.StateOf(4)->locked = true;
  EXPECT_FALSE(model_.Closable(2));
  EXPECT_FALSE(model_.Close(2));
  // Only tab 3 can go, since 2 and 4 are locked. The selected tab 2 survives, so tab 1 does not
  // take the selection.
  model_.CloseToSide(1, TabSetModel::Side::kRight);
  EXPECT_EQ(State(model_), "0 1 2s 4");
  EXPECT_FALSE(model_.CanCloseToSide(1, TabSetModel::Side::kRight)) << "only locked tabs are left there";
  // Here the selection moves to the kept tab although the locked tab that had it stays open.
  model_.CloseOthers(4);
  EXPECT_EQ(State(model_), "2 4s");
  // Close All keeps the locked tabs and the selected one stays.
  model_.CloseAll();
  EXPECT_EQ(State(model_), "2 4s");
  // A replacing snapshot opens after them.
  TabSetSnapshot snapshot;
  snapshot.tabs.push_back({"", u"X", 4});
  snapshot.tabs.push_back({"", u"Y", 4});
  // The index counts within the snapshot, not within the model. 1 means Y, which lands at index 3
  // behind the two locked tabs and gets id 6, as ids are not used again.
  snapshot.selectedIndex = 1;
  model_.Restore(snapshot, 4);
  EXPECT_EQ(State(model_), "2 4 5 6s");
}

TEST_F(TabSetSideTest, CloseAllSelectsTheMostRecentlyShownLockedTabWhenTheSelectedOneGoes) {
  model_.StateOf(0)->locked = true;
  model_.StateOf(3)->locked = true;
  model_.CloseAll();
  // Of A and D, D was shown last.
  EXPECT_EQ(State(model_), "0 3s");
}

TEST(TabStateTest, ACustomCaptionIsShownInPlaceOfTheFoldersName) {
  TabState state;
  state.caption = u"Projects";
  EXPECT_EQ(state.ShownCaption(), u"Projects");
  state.customCaption = u"Work";
  EXPECT_EQ(state.ShownCaption(), u"Work");
  state.caption = u"Elsewhere";
  EXPECT_EQ(state.ShownCaption(), u"Work");
  // Clearing the custom caption brings back the folder's caption as it is now, not the one that
  // stood when the custom caption was set.
  state.customCaption.clear();
  EXPECT_EQ(state.ShownCaption(), u"Elsewhere");
}

struct StepCase {
  int count;
  int selected;
  bool next;
  const char* after;
};

class TabSetStepTest : public TabSetModelTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TabSetStepTest, PreviousAndNextWrapAtEitherEnd) {
  const StepCase& c = GetParam();
  MakeTabs(c.count, c.selected);
  // Stepping goes by position, not by the shown order. A lone tab wraps onto itself and stays
  // selected.
  c.next ? model_.SelectNext() : model_.SelectPrevious();
  EXPECT_EQ(State(model_), c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, TabSetStepTest,
                         ::testing::Values(StepCase{3, 0, false, "0 1 2s"}, StepCase{3, 2, true, "0s 1 2"},
                                           StepCase{3, 1, true, "0 1 2s"}, StepCase{3, 1, false, "0s 1 2"},
                                           StepCase{1, 0, true, "0s"}));

struct MoveCase {
  int selected;
  int from;
  int to;
  const char* after;
};

class TabSetMoveTest : public TabSetModelTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TabSetMoveTest, TheTabLandsAtTheTargetAndTheSelectionStaysOnItsTab) {
  const MoveCase& c = GetParam();
  MakeTabs(5, c.selected);
  // The target is the index the tab has once the move is done: 0 moved to 3 gives 1 2 3 0 4. A
  // target past the end, 9 among five tabs, leaves the order alone and is not cut down to the last
  // place.
  model_.Move(model_.IdAt(c.from), c.to);
  EXPECT_EQ(State(model_), c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, TabSetMoveTest,
                         ::testing::Values(MoveCase{0, 0, 3, "1 2 3 0s 4"}, MoveCase{4, 4, 1, "0 4s 1 2 3"},
                                           MoveCase{2, 0, 4, "1 2s 3 4 0"}, MoveCase{2, 1, 9, "0 1 2s 3 4"}));

TEST_F(TabSetModelTest, AStateKeepsItsAddressWhileOtherTabsComeAndGo) {
  MakeTabs(3, 1);
  // A state pointer may be held for as long as its tab is open. The steps below add, remove and
  // reorder tabs, which would move the states if they lay directly in a growing array.
  TabState* b = model_.StateOf(1);
  model_.Open(Folder(u"D"));
  model_.Close(0);
  model_.Move(1, 2);
  EXPECT_EQ(model_.StateOf(1), b);
  EXPECT_EQ(b->FFolderName, u"B");
}

TEST_F(TabSetModelTest, ASnapshotRestoresTheTabsTheirStateAndTheSelection) {
  MakeTabs(3, 1);
  TabState* b = model_.StateOf(1);
  b->FFilter = u"*.txt";
  b->FFilterHide = true;
  b->FPreviewPane = true;
  // The length is needed because the bytes contain zeros. Without it the string would stop at the
  // first zero, here and in the check below, and the comparison would cover a single byte.
  b->FFolderPidl = std::string("\x04\x00\x01\x02\x00\x00", 6);
  model_.StateOf(2)->FViewMode = 0;
  TabSetSnapshot snapshot = model_.Snapshot();

  TabSetModel other;
  other.Open(Folder(u"Z"));
  // The tab on Z used up id 0, so the restored tabs get 1, 2 and 3; ids do not carry over from the
  // source model. The second argument replaces a stored view mode of 0 only, so the 4 of tab 2 is
  // kept.
  other.Restore(snapshot, -1);
  EXPECT_EQ(State(other), "1 2s 3");
  EXPECT_TRUE(other.ClosedTabs().empty()) << "a restore replaces tabs without remembering them";
  const TabState* restored = other.StateOf(2);
  EXPECT_EQ(restored->FFolderName, u"B");
  EXPECT_EQ(restored->FFilter, u"*.txt");
  EXPECT_TRUE(restored->FFilterHide);
  EXPECT_TRUE(restored->FPreviewPane);
  EXPECT_FALSE(restored->FDetailsPane);
  EXPECT_EQ(restored->FFolderPidl, std::string("\x04\x00\x01\x02\x00\x00", 6));
  EXPECT_EQ(restored->FViewMode, 4);
  EXPECT_EQ(other.StateOf(3)->FViewMode, -1) << "view mode 0 takes the default";
}

// "0m 1l 2z 3o": tab ids in order with their lives (made, lazy, suspended, offline).
std::string Lives(const TabSetModel& model) {
  std::string text;
  for (int i = 0; i < model.Count(); ++i) {
    if (i) text += ' ';
    int id = model.IdAt(i);
    std::string_view life = TabLifeName(model.LifeOf(id));
    // A life is written as its first letter, except that suspended becomes "z", since State uses
    // "s" for the selected tab.
    text += std::to_string(id) + (life == "suspended" ? 'z' : life.front());
  }
  return text;
}

TEST_F(TabSetModelTest, UnshownTabsComeLazyAtTheEndOfTheShownOrderAndLeaveTheSelection) {
  // An empty set opened unshown has no selection until one is chosen.
  model_.OpenUnshown(Folder(u"A"));
  model_.OpenUnshown(Folder(u"B"));
  model_.OpenUnshown(Folder(u"C"), TabLife::kOffline);
  EXPECT_EQ(State(model_), "0 1 2");
  EXPECT_EQ(Changes(changes_), "o0 o1 o2");
  EXPECT_EQ(Lives(model_), "0l 1l 2o");
  model_.Select(1);
  model_.SetLife(1, TabLife::kMade);
  EXPECT_EQ(State(model_), "0 1s 2");
  EXPECT_EQ(Shown(model_), "1 0 2");
  // Opened beside a selection: the selection stays, and the new tab is the least recent.
  changes_.clear();
  model_.OpenUnshown(Folder(u"D"));
  EXPECT_EQ(State(model_), "0 1s 2 3");
  EXPECT_EQ(Shown(model_), "1 0 2 3");
  EXPECT_EQ(Changes(changes_), "o3");
  EXPECT_EQ(Lives(model_), "0l 1m 2o 3l");
  // A lazy tab's state answers for its folder, and its snapshot holds it.
  EXPECT_EQ(model_.StateOf(3)->FFolderName, u"D");
  ASSERT_EQ(model_.Snapshot().tabs.size(), 4u);
  EXPECT_EQ(model_.Snapshot().tabs[2].folderName, u"C");
  // An unknown id is ignored here and reads as lazy below, so that answer does not prove that the
  // tab exists.
  model_.SetLife(42, TabLife::kMade);
  EXPECT_EQ(model_.LifeOf(42), TabLife::kLazy);
}

TEST_F(TabSetModelTest, MadeTabsUnshownForLongestComeFirstAndTheSelectedOneNever) {
  uint64_t now = 1000;
  // The clock reads now by reference, so each assignment below sets the time for the model's next
  // call. It is installed before the tabs are opened, so their first times come from it too.
  model_.SetClock([&now] { return now; });
  MakeTabs(4, 0);
  for (int id = 0; id < 4; ++id) model_.SetLife(id, TabLife::kMade);
  model_.SetLife(3, TabLife::kOffline);
  now = 2000;
  model_.Select(1);  // 0 hidden at 2000
  now = 3000;
  model_.Select(2);  // 1 hidden at 3000
  now = 3500;
  model_.Select(3);  // 2 hidden at 3500
  now = 4000;
  model_.Select(2);  // 3 hidden at 4000; 2 shown again
  // At 4000 tab 0 has been hidden for 2000 and tab 1 for exactly 1000, so the limit itself counts,
  // and the longest hidden comes first. Tab 2 is selected again and drops out.
  EXPECT_EQ(model_.TabsUnshownFor(1000), (std::vector<int>{0, 1}));
  EXPECT_EQ(model_.TabsUnshownFor(2001), std::vector<int>{}) << "just under the limit";
  EXPECT_EQ(model_.TabsUnshownFor(2000), std::vector<int>{0});
  // Only made tabs give their view back: a suspended or lazy one has none.
  model_.SetLife(0, TabLife::kSuspended);
  now = 100000;
  EXPECT_EQ(model_.TabsUnshownFor(1000), std::vector<int>{1}) << "the offline tab has no view to give back";
  EXPECT_EQ(Lives(model_), "0z 1m 2m 3o");
  // Closing the selected tab shows its neighbour, which is no longer unshown.
  model_.Close(2);
  EXPECT_EQ(State(model_), "0 1 3s");
  model_.SetLife(3, TabLife::kMade);
  // A limit of 0 takes in every made tab but the selected one. Tab 0 is suspended and tab 3 is
  // selected, which leaves tab 1.
  EXPECT_EQ(model_.TabsUnshownFor(0), std::vector<int>{1});
}

// A tab that went A -> B -> C and back to B.
TabHistory WentBackOnce() {
  TabHistory history;
  // The std::string leaves out the literal's closing zero, which a loop over the bare literal
  // would visit as a fourth place.
  for (char folder : std::string("ABC")) history.Arrived({std::string(1, folder), 4});
  // A step of -1 through the browser's log keeps C as the forward place; a plain arrival at B
  // would be a new place and drop the forward list. A is left behind, with one step known to the
  // browser each way.
  history.Arrived({"B", 4}, TabHistory::Arrival::kBrowserLog, -1);
  return history;
}

TEST_F(TabSetModelTest, AClosedTabTakesItsHistoryToTheClosedTabsAndTheSinkHearsOfIt) {
  std::vector<ClosedTab> heard;
  model_.SetClosedTabSink([&](const ClosedTab& tab) { heard.push_back(tab); });
  MakeTabs(3, 0);
  model_.StateOf(1)->history = WentBackOnce();
  model_.StateOf(1)->caption = u"Bravo";
  model_.Close(1);
  // This is an id: after tab 1 has closed, tab 2 stands at index 1.
  model_.Close(2);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].folderName, u"B");
  EXPECT_EQ(heard[0].caption, u"Bravo");
  EXPECT_EQ(heard[0].history.Back(), WentBackOnce().Back());
  EXPECT_EQ(heard[0].history.Forward(), WentBackOnce().Forward());

  EXPECT_EQ(model_.TakeClosedTabRecord()->folderName, u"C");
  std::optional<ClosedTab> b = model_.TakeClosedTabRecord();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->history.Back(), WentBackOnce().Back());
  EXPECT_EQ(b->history.Forward(), WentBackOnce().Forward());
  // The open tab had one step back in its browser's log. The record keeps the same lists without
  // that count, so a reopened tab has to go back by a jump.
  EXPECT_EQ(b->history.BrowserBack(), 0) << "no browser knows the way of a closed tab";
  EXPECT_FALSE(model_.TakeClosedTabRecord());

  // A restore forgets the tabs it replaces: the sink hears of nothing.
  model_.Restore({}, 4);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(TabSetModelTest, ASnapshotAndACopyCarryTheHistoryButNotTheBrowsersKnowledge) {
  MakeTabs(2, 0);
  model_.StateOf(0)->history = WentBackOnce();
  ASSERT_EQ(model_.StateOf(0)->history.BrowserBack(), 1);
  TabSetModel other;
  other.Restore(model_.Snapshot(), 4);
  const TabHistory& restored = other.StateOf(0)->history;
  EXPECT_EQ(restored.Back(), WentBackOnce().Back());
  EXPECT_EQ(restored.Forward(), WentBackOnce().Forward());
  EXPECT_FALSE(restored.Current()) << "the restored tab's first arrival is its place";
  EXPECT_EQ(restored.BrowserBack(), 0);
  EXPECT_EQ(restored.BrowserForward(), 0);
  EXPECT_TRUE(other.StateOf(1)->history.Empty());

  other.SetHistory(1, restored);
  EXPECT_EQ(other.HistoryOf(1)->Forward(), WentBackOnce().Forward());
  // An id without a tab gives a null pointer, which callers have to check before they read the
  // history.
  EXPECT_EQ(other.HistoryOf(7), nullptr);
}

TEST(FirstTabsOf, KeepsTheFirstEntriesAndTheSelectedOneInTheLastPlace) {
  TabSetSnapshot snapshot;
  for (char16_t c = u'A'; c <= u'F'; ++c) snapshot.tabs.push_back({{}, std::u16string(1, c)});
  auto names = [](const TabSetSnapshot& s) {
    std::u16string text;
    for (const auto& entry : s.tabs) text += entry.folderName;
    // One digit is enough for the indices used here, 9 at most. A negative index, meaning no
    // selection, prints as a dash.
    return text + u":" + (s.selectedIndex < 0 ? u"-" : std::u16string(1, static_cast<char16_t>(u'0' + s.selectedIndex)));
  };
  struct Case {
    int selected;
    size_t count;
    const char16_t* after;
  };
  // Three tabs with E selected give A, B and E: E takes the last place, C and D go, and the index
  // becomes 2. A count of 0 leaves no place for a selection, so the index turns to -1. An index
  // past the tabs, 9 among six, is passed on unchanged, so the result's index still needs a range
  // check.
  for (const Case& c : {Case{1, 3, u"ABC:1"}, Case{4, 3, u"ABE:2"}, Case{-1, 3, u"ABC:-"}, Case{2, 6, u"ABCDEF:2"},
                        Case{5, 9, u"ABCDEF:5"}, Case{9, 3, u"ABC:9"}, Case{2, 0, u":-"}}) {
    snapshot.selectedIndex = c.selected;
    // The result is a new snapshot. One source serves all the cases, and it still yields six tabs
    // after having been cut to three.
    EXPECT_EQ(names(FirstTabsOf(snapshot, c.count)), c.after) << c.selected << " " << c.count;
  }
}

}  // namespace
}  // namespace qel
