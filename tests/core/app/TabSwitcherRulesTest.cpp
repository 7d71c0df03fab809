#include "app/TabSwitcherRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

const std::vector<SwitcherEntry> kEntries = {
    {u"Projects", u"C:\\Users\\ana\\Projects", 0, 0, false},
    {u"src", u"C:\\Users\\ana\\Projects\\Qel\\src", 0, 1, true},
    {u"Work", u"D:\\Shared\\Reports 2026", 1, 0, true},
    {u"Photos", u"E:\\Photos\\Summer", 2, 0, false},
    {u"Σύνοψη", u"C:\\Έγγραφα", 2, 1, true},
};

TEST(TabSwitcherRules, EveryTypedWordMustBeInTheCaptionOrThePath) {
  struct Case {
    const char16_t* query;
    std::vector<size_t> expected;
  } cases[] = {
      {u"", {0, 1, 2, 3, 4}},
      {u"   ", {0, 1, 2, 3, 4}},
      {u"s", {0, 1, 2, 3}},                // in "Projects", "src", "Shared", "Photos"
      {u"SRC", {1}},                       // case does not count
      {u"projects", {0, 1}},               // a caption, or a path below it
      {u"ana src", {1}},                   // both words, anywhere
      {u"src ana", {1}},                   // in any order
      {u"reports 2026", {2}},              // a path with a space, word by word
      {u"work photos", {}},                // one word each is not enough
      {u"d:\\shared", {2}},
      {u"\tsummer\n", {3}},
      {u"nothing", {}},
  };
  for (const Case& c : cases) {
    const std::u16string query = c.query;
    EXPECT_EQ(FilterSwitcher(kEntries, query), c.expected) << std::string(query.begin(), query.end());
  }
}

TEST(TabSwitcherRules, TheCallersFoldingDecidesBeyondAscii) {
  // ASCII folding leaves other letters alone; the system's folding is given by the window.
  EXPECT_TRUE(FilterSwitcher(kEntries, u"σύνοψη").empty());
  auto greekLower = [](std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& c : lower)
      if (c >= u'Α' && c <= u'Ω') c = static_cast<char16_t>(c + 0x20);
    return lower;
  };
  EXPECT_EQ(FilterSwitcher(kEntries, u"σύνοψη", greekLower), (std::vector<size_t>{4}));
}

}  // namespace
}  // namespace qel
