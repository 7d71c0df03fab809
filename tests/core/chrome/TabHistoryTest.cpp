#include "chrome/TabHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

HistoryPlace At(char folder, int viewMode = 4) { return {std::string(1, folder), viewMode}; }

// "A B [C] D | 2 0": the places from the oldest to the newest with the current one in
// brackets, then the steps back and forward the browser's log knows.
std::string Way(const TabHistory& history) {
  std::string text;
  auto add = [&](const std::string& word) {
    if (!text.empty()) text += ' ';
    text += word;
  };
  for (auto it = history.Back().rbegin(); it != history.Back().rend(); ++it) add(it->folder);
  add("[" + (history.Current() ? history.Current()->folder : std::string()) + "]");
  for (const HistoryPlace& place : history.Forward()) add(place.folder);
  return text + " | " + std::to_string(history.BrowserBack()) + " " + std::to_string(history.BrowserForward());
}

// Arrives at each letter as a new place, as one browser would.
TabHistory Walked(const std::string& folders) {
  TabHistory history;
  for (char folder : folders) history.Arrived(At(folder));
  return history;
}

// Moves the way the tab would: by the browser's log when the plan says so, else by a jump.
void Move(TabHistory& history, int steps) {
  TabHistory::Route route = history.Plan(steps);
  ASSERT_NE(route, TabHistory::Route::kNone);
  TabHistory::Arrival how =
      route == TabHistory::Route::kBrowserLog ? TabHistory::Arrival::kBrowserLog : TabHistory::Arrival::kJump;
  history.Arrived(*history.Target(steps), how, steps);
}

TEST(TabHistory, NewPlacesPushAndGoingBackThenElsewhereDropsTheForwardList) {
  TabHistory history = Walked("ABC");
  EXPECT_EQ(Way(history), "A B [C] | 2 0");
  Move(history, -1);
  EXPECT_EQ(Way(history), "A [B] C | 1 1");
  history.Arrived(At('D'));
  EXPECT_EQ(Way(history), "A B [D] | 2 0");
  // Arriving where the tab is adds nothing, but the browser may have logged it twice.
  history.Arrived(At('D', 1));
  EXPECT_EQ(Way(history), "A B [D] | 0 0");
  EXPECT_EQ(history.Current()->viewMode, 1);
}

TEST(TabHistory, PlansTheBrowsersLogWhileItKnowsTheStepAndJumpsBeyond) {
  struct Row {
    const char* name;
    int browserSteps;  // how many of the walk's arrivals the current browser saw
    int steps;
    TabHistory::Route route;
  } rows[] = {
      {"one back, the browser saw it all", 3, -1, TabHistory::Route::kBrowserLog},
      {"two back is a jump even when known", 3, -2, TabHistory::Route::kJump},
      {"restored: no browser knows the way", 1, -1, TabHistory::Route::kJump},
      {"beyond the oldest place", 3, -3, TabHistory::Route::kNone},
      {"no forward place", 3, 1, TabHistory::Route::kNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TabHistory history = Walked("ABC");
    if (row.browserSteps < 3) {
      history = history.Copy();
      history.Arrived(At('C'));
    }
    EXPECT_EQ(history.Plan(row.steps), row.route);
  }
}

TEST(TabHistory, ARestoredTabGoesBackByJumpsAndTrustsTheBrowserAgainForNewSteps) {
  TabHistory restored = TabHistory::FromLists(std::nullopt, {At('A')}, {At('C')});
  EXPECT_EQ(restored.Plan(-1), TabHistory::Route::kJump);
  // Its first browser's arrival is its place, whatever bytes the folder's list has now.
  restored.Arrived(At('B'));
  EXPECT_EQ(Way(restored), "A [B] C | 0 0");
  Move(restored, -1);
  EXPECT_EQ(Way(restored), "[A] B C | 0 0");
  Move(restored, 2);
  EXPECT_EQ(Way(restored), "A B [C] | 0 0");
  restored.Arrived(At('D'));
  EXPECT_EQ(Way(restored), "A B C [D] | 1 0");
  Move(restored, -1);
  EXPECT_EQ(Way(restored), "A B [C] D | 0 1");
  Move(restored, 1);
  EXPECT_EQ(Way(restored), "A B C [D] | 1 0");
}

TEST(TabHistory, APlannedArrivalTakesTheArrivedBytesAndOneBeyondTheListsIsANewPlace) {
  TabHistory history = Walked("ABC");
  HistoryPlace later{"A2", 4};  // A, as its list reads after its folder changed
  history.Arrived(later, TabHistory::Arrival::kJump, -2);
  EXPECT_EQ(Way(history), "[A2] B C | 0 0");
  history.Arrived(At('X'), TabHistory::Arrival::kBrowserLog, -1);
  EXPECT_EQ(Way(history), "A2 [X] | 0 0");
  history.Arrived(At('Y'), TabHistory::Arrival::kJump, 3);
  EXPECT_EQ(Way(history), "A2 X [Y] | 0 0");
}

TEST(TabHistory, ARemadeBrowserKnowsNothingAndTheListsStayAtFiftyEach) {
  TabHistory history = Walked("ABC");
  history.BrowserReset();
  history.Arrived(At('C'));
  EXPECT_EQ(Way(history), "A B [C] | 0 0");

  TabHistory long_way;
  for (int i = 0; i < 60; ++i) long_way.Arrived({std::to_string(i), 4});
  ASSERT_EQ(long_way.Back().size(), TabHistory::kLimit);
  EXPECT_EQ(long_way.Back().front().folder, "58");
  EXPECT_EQ(long_way.Back().back().folder, "9");
  EXPECT_EQ(long_way.BrowserBack(), 50);
  for (int i = 0; i < 50; ++i) Move(long_way, -1);
  EXPECT_EQ(long_way.Current()->folder, "9");
  EXPECT_EQ(long_way.Forward().size(), TabHistory::kLimit);
  EXPECT_EQ(long_way.Plan(-1), TabHistory::Route::kNone);

  std::vector<HistoryPlace> many(70, At('Z'));
  TabHistory read = TabHistory::FromLists(At('Q'), many, many);
  EXPECT_EQ(read.Back().size(), TabHistory::kLimit);
  EXPECT_EQ(read.Forward().size(), TabHistory::kLimit);
}

}  // namespace
}  // namespace qel
