/*
 * Checks that a dragged tab's folder, filter and hide flag survive being written as one text with
 * bars between them and read back, and how text with missing fields is read.
 */
#include "chrome/TabDragText.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(TabDragText, RoundTrips) {
  TabDragText tab{u"C:\\Data", u"*.txt;*.md", true};
  EXPECT_EQ(FormatTabDragText(tab), u"C:\\Data|*.txt;*.md|1");
  auto parsed = ParseTabDragText(FormatTabDragText(tab));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->folder, tab.folder);
  EXPECT_EQ(parsed->filter, tab.filter);
  EXPECT_TRUE(parsed->hide);
}

TEST(TabDragText, TextWithoutBarIsNoTab) { EXPECT_FALSE(ParseTabDragText(u"C:\\Data")); }

TEST(TabDragText, MissingFieldsAreEmptyAndHideOnlyForOne) {
  auto parsed = ParseTabDragText(u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}|");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->filter, u"");
  EXPECT_FALSE(parsed->hide);
  // The flag is not read as a word: "yes" gives false, just like a missing field.
  EXPECT_FALSE(ParseTabDragText(u"C:\\x|*|yes")->hide);
}

}  // namespace
}  // namespace qel
