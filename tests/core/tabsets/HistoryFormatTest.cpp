/*
 * Tests the byte formats for a tab's history, a closed tab and a closed window, both as round
 * trips and on damaged input. The formats nest: a window holds tabs, and a tab ends with its
 * history. Decoding keeps what is whole up to the first damage and drops the rest, so the tests
 * cut or alter good bytes at computed offsets and count what survives.
 */
#include "tabsets/HistoryFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

// A one-item list whose item is `id`, 5 bytes with the terminator.
std::string List(uint8_t id) { return std::string("\x03\x00", 2) + static_cast<char>(id) + std::string(2, '\0'); }

// Back ids count up from 0 and forward ids from 100, so a place read into the wrong list can be
// recognised by its id.
TabHistory Way(int back, int forward) {
  std::vector<HistoryPlace> backs, forwards;
  for (int i = 0; i < back; ++i) backs.push_back({List(static_cast<uint8_t>(i)), 4});
  for (int i = 0; i < forward; ++i) forwards.push_back({List(static_cast<uint8_t>(100 + i)), -1});
  return TabHistory::FromLists(std::nullopt, backs, forwards);
}

// Every entry is 4 + 2 + 5 bytes after the 3 of the header.
constexpr size_t kHeader = 3, kPlace = 11;

TEST(HistoryFormat, AHistoryReadsBackAsItWasWritten) {
  TabHistory way = Way(3, 2);
  std::vector<uint8_t> bytes = EncodeTabHistory(way);
  ASSERT_EQ(bytes.size(), kHeader + 5 * kPlace);
  // Version 1, three back places, two forward ones, then the first place: the number 4 in four
  // little-endian bytes and the list length 5 in two.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9), (std::vector<uint8_t>{1, 3, 2, 4, 0, 0, 0, 5, 0}));
  EXPECT_EQ(DecodeTabHistory(bytes), way);
  EXPECT_EQ(DecodeTabHistory(EncodeTabHistory(TabHistory())), TabHistory());
}

TEST(HistoryFormat, BadHistoriesOpenTheirWholePlacesAndDropTheRest) {
  std::vector<uint8_t> good = EncodeTabHistory(Way(3, 2));
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t back, forward;
  };
  std::vector<uint8_t> lying = good;
  // Only five places follow, so all five land in the back list and none are left for the forward
  // one.
  lying[1] = 200;  // more back places than follow: the forward ones are read as back ones
  std::vector<uint8_t> badList = good;
  // The second place starts at 3 + 11 = 14, and its list 6 bytes later at 20, where the item's
  // size stands. Nine does not fit a list of 5 bytes, so reading stops with one back place, and
  // the forward ones behind it are lost too.
  badList[kHeader + kPlace + 6] = 9;  // the second back place's item claims 9 bytes
  std::vector<uint8_t> otherVersion = good;
  otherVersion[0] = 2;
  std::vector<Row> rows = {
      {"cut inside the second place", std::vector<uint8_t>(good.begin(), good.begin() + kHeader + kPlace + 7), 1, 0},
      {"cut inside the forward list", std::vector<uint8_t>(good.begin(), good.end() - 1), 3, 1},
      {"a count that lies", lying, 5, 0},
      {"a malformed list", badList, 1, 0},
      {"another version", otherVersion, 0, 0},
      {"too short for a header", {1, 3}, 0, 0},
      {"nothing", {}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TabHistory read = DecodeTabHistory(row.bytes);
    EXPECT_EQ(read.Back().size(), row.back);
    EXPECT_EQ(read.Forward().size(), row.forward);
    // Stops at 3 because, in the row with the false count, places 3 and 4 are really forward ones
    // with ids 100 and 101.
    for (size_t i = 0; i < read.Back().size() && i < 3; ++i) EXPECT_EQ(read.Back()[i].folder, List(static_cast<uint8_t>(i)));
  }
}

TEST(HistoryFormat, ListsLongerThanTheLimitKeepTheirNearestPlaces) {
  std::vector<uint8_t> bytes{1, 60, 0};
  for (int i = 0; i < 60; ++i) {
    // Laid out by hand, since a history that went through TabHistory first might already be cut to
    // the limit. The bytes are the number 4, the list length 5 and the list for id i.
    std::vector<uint8_t> place{4, 0, 0, 0, 5, 0, 3, 0, static_cast<uint8_t>(i), 0, 0};
    bytes.insert(bytes.end(), place.begin(), place.end());
  }
  TabHistory read = DecodeTabHistory(bytes);
  ASSERT_EQ(read.Back().size(), TabHistory::kLimit);
  EXPECT_EQ(read.Back().front().folder, List(0));
  // Places are stored nearest first, so the ten dropped are ids 50 to 59, the farthest away.
  EXPECT_EQ(read.Back().back().folder, List(49));
}

ClosedTab Tab(const std::u16string& name, int back) {
  return {name, List(7), 4, u"Caption " + name, Way(back, 1)};
}

TEST(HistoryFormat, ClosedTabsAndWindowsReadBackAndACutKeepsWhatIsWhole) {
  ClosedTab tab = Tab(u"C:\\Alpha", 2);
  std::vector<uint8_t> tabBytes = EncodeClosedTab(tab);
  EXPECT_EQ(DecodeClosedTab(tabBytes), tab);
  // Cut inside the history: the folder, caption and the whole places stay.
  std::optional<ClosedTab> cut = DecodeClosedTab(std::span(tabBytes).first(tabBytes.size() - 3));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->folder, tab.folder);
  EXPECT_EQ(cut->caption, tab.caption);
  // The three missing bytes belong to the single forward place, which comes last, so both back
  // places are intact.
  EXPECT_EQ(cut->history.Back(), tab.history.Back());
  EXPECT_TRUE(cut->history.Forward().empty());
  EXPECT_FALSE(DecodeClosedTab(std::span(tabBytes).first(10))) << "a name cut short is no tab";

  ClosedWindow window{{Tab(u"C:\\Alpha", 1), Tab(u"C:\\Bravo", 0), Tab(u"C:\\Charlie", 3)}, 2};
  std::vector<uint8_t> windowBytes = EncodeClosedWindow(window);
  EXPECT_EQ(DecodeClosedWindow(windowBytes), window);
  // In the window's bytes a tab takes its own encoding plus 4 bytes. The cut below keeps 3 bytes
  // of the last tab's share, so that tab is unusable while the two before it are whole.
  size_t lastTab = EncodeClosedTab(window.tabs[2]).size() + 4;
  std::optional<ClosedWindow> twoTabs = DecodeClosedWindow(std::span(windowBytes).first(windowBytes.size() - lastTab + 3));
  ASSERT_TRUE(twoTabs);
  EXPECT_EQ(twoTabs->tabs.size(), 2u);
  // Index 2 no longer names a tab among the two left. It becomes -1 rather than moving to a
  // neighbour.
  EXPECT_EQ(twoTabs->selectedIndex, -1) << "the selected tab was cut off";
  EXPECT_FALSE(DecodeClosedWindow(std::span(windowBytes).first(7))) << "no whole tab";
}

}  // namespace
}  // namespace qel
