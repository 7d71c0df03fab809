/*
 * Checks the lists of recently closed tabs and windows against a registry held in memory. Entries
 * go in through the add functions, are stored under numbered values with the newest at "0", and
 * are read back as whole records. The tests cover duplicates, the caps on both lists, damaged
 * values and edits stopped part way, which InterruptedRegistry brings about by allowing only a
 * given number of operations.
 */
#include "tabsets/ClosedStore.h"

#include <gtest/gtest.h>

#include "../../support/InterruptedRegistry.h"
#include "settings/MemoryRegistry.h"

namespace qel {
namespace {

// Builds a one-item list: a two-byte size of 3 that counts itself, the id byte, then a two-byte
// zero terminator. The explicit length 2 matters, since the literal holds a zero byte that would
// otherwise end the string early.
std::string List(uint8_t id) { return std::string("\x03\x00", 2) + static_cast<char>(id) + std::string(2, '\0'); }

ClosedTab Tab(const std::u16string& name, uint8_t id = 1) {
  // Unless an id is passed, tabs share the same item list and differ only in folder and caption,
  // so the list cannot be what tells them apart in these tests.
  return {u"C:\\" + name, List(id), 4, name, TabHistory::FromLists(std::nullopt, {{List(9), 4}}, {})};
}

std::u16string Names(const std::vector<ClosedTab>& tabs) {
  std::u16string text;
  for (const ClosedTab& tab : tabs) {
    if (!text.empty()) text += u' ';
    text += tab.caption;
  }
  return text;
}

// "Ta", "Tb", ...
std::u16string Numbered(char16_t prefix, int i) {
  std::u16string name(1, prefix);
  name.push_back(static_cast<char16_t>(u'a' + i));
  return name;
}

TEST(ClosedStore, TabsGoToTheHeadOnceEachAndTheOldestBeyondTwentyFiveGo) {
  MemoryRegistry registry;
  AddClosedTab(registry, Tab(u"Alpha"));
  AddClosedTab(registry, Tab(u"Bravo"));
  AddClosedTab(registry, Tab(u"ALPHA"));
  // "ALPHA" replaces "Alpha" instead of joining it: tabs are matched without regard to case, and
  // the newer spelling moves to the head.
  EXPECT_EQ(Names(ReadClosedTabs(registry)), u"ALPHA Bravo");
  EXPECT_EQ(ReadClosedTabs(registry)[1], Tab(u"Bravo"));
  EXPECT_TRUE(RemoveClosedTab(registry, Tab(u"Bravo")));
  // The second removal finds nothing and says so by returning false.
  EXPECT_FALSE(RemoveClosedTab(registry, Tab(u"Bravo")));
  EXPECT_EQ(registry.OpenKey(kClosedTabsKey)->ValueNames(), std::vector<std::u16string>{u"0"});

  // Thirty more on top of "ALPHA" overflow the list, so "ALPHA" and the earliest of the new ones
  // drop off the end.
  for (int i = 0; i < 30; ++i) AddClosedTab(registry, Tab(Numbered(u'T', i)));
  std::vector<ClosedTab> kept = ReadClosedTabs(registry);
  ASSERT_EQ(kept.size(), kClosedTabsKept);
  EXPECT_EQ(kept.front().caption, Numbered(u'T', 29));
  // Counts the raw values too, since leftovers beyond the cap could go unnoticed in what the
  // reader returns.
  EXPECT_EQ(registry.OpenKey(kClosedTabsKey)->ValueNames().size(), kClosedTabsKept);
}

TEST(ClosedStore, WindowsKeepTheirTabsAndSelectionAndTheLastTen) {
  MemoryRegistry registry;
  ClosedWindow window{{Tab(u"Alpha"), Tab(u"Bravo"), Tab(u"Charlie")}, 1};
  AddClosedWindow(registry, window);
  EXPECT_EQ(ReadClosedWindows(registry), std::vector<ClosedWindow>{window});
  EXPECT_EQ(ClosedWindowCaption(window), u"3 tabs: Alpha, Bravo, ...");
  EXPECT_EQ(ClosedWindowCaption({{Tab(u"Alpha")}, 0}), u"1 tab: Alpha");
  // With no caption the name comes from the folder, so "C:\Delta" is shown as "Delta".
  ClosedTab uncaptioned = Tab(u"Delta");
  uncaptioned.caption.clear();
  EXPECT_EQ(ClosedWindowCaption({{uncaptioned, Tab(u"Echo")}, 0}), u"2 tabs: Delta, Echo");

  for (int i = 0; i < 12; ++i) AddClosedWindow(registry, {{Tab(Numbered(u'W', i))}, 0});
  std::vector<ClosedWindow> kept = ReadClosedWindows(registry);
  ASSERT_EQ(kept.size(), kClosedWindowsKept);
  EXPECT_TRUE(RemoveClosedWindow(registry, kept[3]));
  EXPECT_EQ(ReadClosedWindows(registry).size(), kClosedWindowsKept - 1);
}

TEST(ClosedStore, BadValuesArePassedOverAndDroppedAtTheNextWrite) {
  MemoryRegistry registry;
  AddClosedTab(registry, Tab(u"Alpha"));
  AddClosedTab(registry, Tab(u"Bravo"));
  // Before this, "0" holds Bravo and "1" Alpha. Bravo is overwritten with bytes that do not
  // decode, "2" gets the wrong type and "3" a good tab, so reading must go on past bad values
  // rather than stop at the first.
  registry.SetValue(kClosedTabsKey, u"0", RegistryValue::Binary({1, 2, 3}));
  registry.SetValue(kClosedTabsKey, u"2", RegistryValue::String(u"C:\\"));
  registry.SetValue(kClosedTabsKey, u"3", RegistryValue::Binary(EncodeClosedTab(Tab(u"Charlie"))));
  EXPECT_EQ(Names(ReadClosedTabs(registry)), u"Alpha Charlie");
  AddClosedTab(registry, Tab(u"Delta"));
  EXPECT_EQ(Names(ReadClosedTabs(registry)), u"Delta Alpha Charlie");
  // The next write closes the gaps: the three good tabs take "0" to "2" and the old "3" is gone.
  EXPECT_EQ(registry.OpenKey(kClosedTabsKey)->ValueNames(), (std::vector<std::u16string>{u"0", u"1", u"2"}));
}

// Stopped after any number of registry operations, an edit leaves the list readable.
TEST(ClosedStore, AnInterruptedEditLeavesEveryTabReadable) {
  for (int allowed = 0; allowed < 8; ++allowed) {
    MemoryRegistry memory;
    for (const char16_t* name : {u"Alpha", u"Bravo", u"Charlie"}) AddClosedTab(memory, Tab(name));
    test::InterruptedRegistry interrupted(memory, allowed);
    AddClosedTab(interrupted, Tab(u"Delta"));
    // Reads from the underlying registry, which has no limit, to see what the stopped edit left.
    // Delta may or may not have arrived, so at least three are expected.
    std::vector<ClosedTab> read = ReadClosedTabs(memory);
    EXPECT_GE(read.size(), 3u) << allowed;
  }
}

}  // namespace
}  // namespace qel
