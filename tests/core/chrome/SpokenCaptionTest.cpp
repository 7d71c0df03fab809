#include "chrome/SpokenCaption.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(SpokenCaption, ReadsWhatTheControlShows) {
  struct Row {
    const char16_t* caption;
    AccessKeyMarks marks;
    const char16_t* name;
    const char16_t* shortcut;
  };
  const Row rows[] = {
      // Marks drawn: the mark goes, the marked letter is the key, "&&" is one "&".
      {u"&Tabs", AccessKeyMarks::kDrawn, u"Tabs", u"Alt+T"},
      {u"F&avorites", AccessKeyMarks::kDrawn, u"Favorites", u"Alt+A"},
      {u"Save && &close", AccessKeyMarks::kDrawn, u"Save & close", u"Alt+C"},
      {u"&One &Two", AccessKeyMarks::kDrawn, u"One Two", u"Alt+O"},  // the first mark counts
      {u"Trailing&", AccessKeyMarks::kDrawn, u"Trailing", u""},
      {u"Beta & Gamma", AccessKeyMarks::kDrawn, u"Beta  Gamma", u""},  // a marked blank is no key
      {u"History", AccessKeyMarks::kDrawn, u"History", u""},
      // Shown as it stands: a folder's "&" is read, nothing is a key.
      {u"Beta & Gamma", AccessKeyMarks::kShown, u"Beta & Gamma", u""},
      {u"&Tabs", AccessKeyMarks::kShown, u"&Tabs", u""},
      // Leading blanks are not read; inner and trailing ones stay.
      {u" (C:)", AccessKeyMarks::kShown, u"(C:)", u""},
      {u"  &Edit ", AccessKeyMarks::kDrawn, u"Edit ", u"Alt+E"},
      {u"", AccessKeyMarks::kDrawn, u"", u""},
      {u"   ", AccessKeyMarks::kShown, u"", u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.caption, row.caption + std::char_traits<char16_t>::length(row.caption)));
    EXPECT_EQ(SpokenCaptionOf(row.caption, row.marks), (SpokenCaption{row.name, row.shortcut}));
  }
}

}  // namespace
}  // namespace qel
