/*
 * Pins down how closed folder names are remembered, how names are compared without regard to case,
 * and how hosts are ranked by when they were last shown. Remember puts a name at the head of the
 * list and TakeMostRecent removes it from there, so closing and undoing work like a stack of at
 * most ten entries. Joined flattens the list, head first, so that one string comparison covers
 * both contents and order.
 */
#include "chrome/ClosedTabList.h"
#include "chrome/StackingOrder.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

std::u16string Joined(const ClosedTabList& list) {
  std::u16string text;
  for (const auto& entry : list.entries()) text += (text.empty() ? u"" : u"|") + entry;
  return text;
}

TEST(ClosedTabList, MostRecentFirstAndTheOldestGoesBeyondTen) {
  ClosedTabList list;
  for (int i = 0; i < 11; ++i) list.Remember(u"C:\\F" + std::u16string(1, u'0' + i));
  ASSERT_EQ(list.entries().size(), 10u);
  EXPECT_EQ(list.entries().front(), u"C:\\F:");  // the eleventh ('0' + 10)
  EXPECT_EQ(list.entries().back(), u"C:\\F1");   // F0 was dropped
}

TEST(ClosedTabList, TheSameFolderInAnotherCaseKeepsOneEntryAtTheHead) {
  ClosedTabList list;
  list.Remember(u"C:\\Users\\Ädam");
  list.Remember(u"D:\\Data");
  // Ä and ä have to match as well, not just ASCII letters. The new spelling moves to the head and
  // replaces the old one instead of becoming a third entry.
  list.Remember(u"c:\\users\\äDAM");
  EXPECT_EQ(Joined(list), u"c:\\users\\äDAM|D:\\Data");
}

TEST(ClosedTabList, TakesMostRecentUntilEmptyAndIgnoresEmptyNames) {
  ClosedTabList list;
  list.Remember(u"");
  EXPECT_TRUE(list.empty());
  list.Remember(u"A");
  list.Remember(u"B");
  EXPECT_EQ(list.TakeMostRecent(), u"B");
  EXPECT_EQ(list.TakeMostRecent(), u"A");
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.TakeMostRecent(), std::nullopt);
}

TEST(EqualsIgnoringCase, FoldsLettersOfCommonScriptsOnly) {
  struct Row {
    std::u16string a, b;
    bool equal;
  } rows[] = {
      {u"Program Files", u"PROGRAM FILES", true},
      {u"Été ÿ", u"éTÉ Ÿ", true},
      {u"Łódź", u"ŁÓDŹ", true},
      {u"Σοφία ώ", u"ΣΟΦΊΑ Ώ", true},
      {u"Москва", u"МОСКВА", true},
      {u"a[b", u"A{B", false},      // '[' and '{' are not a case pair
      {u"abc", u"abcd", false},
  };
  for (const Row& r : rows) EXPECT_EQ(EqualsIgnoringCase(r.a, r.b), r.equal);
}

// Closing several tabs walks the hosts from the most recently shown down.
TEST(StackingOrder, NewAndShownHostsGoOnTop) {
  StackingOrder<int> order;
  order.BringToTop(1);
  order.BringToTop(2);
  order.BringToTop(3);
  order.BringToTop(1);  // shown again
  EXPECT_EQ(order.TopFirst(), (std::vector<int>{1, 3, 2}));
  order.Remove(3);
  // Host 9 was never added, and removing it must leave the order as it is.
  order.Remove(9);
  EXPECT_EQ(order.TopFirst(), (std::vector<int>{1, 2}));
  EXPECT_EQ(*order.Top(), 1);
}

}  // namespace
}  // namespace qel
