/*
 * Checks how FileMask and FileMaskList match UTF-16 file names against masks made of stars,
 * question marks and bracketed sets. A table of mask, name and expected result drives one
 * parameterized test and is split into groups by mask feature; the tests after it build masks and
 * names too long for a table and try filters that join masks with semicolons. A mask has to cover
 * the name from first to last character. A malformed mask matches nothing, so a false result alone
 * does not tell a mismatch from a malformed mask, and the limit test asks WellFormed as well.
 */
#include "host/FileMask.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

// Holds bare pointers, which survive the copying done by testing::Values because the rows below
// point at string literals.
struct MaskCase {
  const char16_t* mask;
  const char16_t* name;
  bool matches;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MaskCase. Without it a failing case would be printed as the raw bytes of the struct, that is, as
// pointer values.
void PrintTo(const MaskCase& c, std::ostream* out) {
  auto narrow = [](const char16_t* s) {
    std::string text;
    // Code units from 128 up print as "#", so the masks with capital and small a-umlaut both
    // appear as "#*" in a failure message.
    for (; *s; ++s) text += *s < 128 ? static_cast<char>(*s) : '#';
    return text;
  };
  *out << '"' << narrow(c.mask) << "\" on \"" << narrow(c.name) << '"';
}

// Carries no state of its own; every row becomes a separate test, reported under the name of its
// group.
class FileMaskCases : public testing::TestWithParam<MaskCase> {};

TEST_P(FileMaskCases, CoversTheWholeName) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(FileMask(c.mask).Matches(c.name), c.matches);
}

// An empty mask covers the empty name and nothing else. A star may take zero characters, while "?"
// and a literal each need one.
INSTANTIATE_TEST_SUITE_P(Empty, FileMaskCases,
                         testing::Values(MaskCase{u"", u"", true}, MaskCase{u"", u"a", false},
                                         MaskCase{u"*", u"", true}, MaskCase{u"?", u"", false},
                                         MaskCase{u"a", u"", false}));

// Outside a set, "]" and "-" are ordinary characters. The near misses differ by one character at
// the end or at the front, which shows that both ends of the name are anchored.
INSTANTIATE_TEST_SUITE_P(Literals, FileMaskCases,
                         testing::Values(MaskCase{u"a.txt", u"a.txt", true}, MaskCase{u"a.txt", u"a.txt2", false},
                                         MaskCase{u"a.txt", u"xa.txt", false}, MaskCase{u"a.txt", u"a.tx", false},
                                         MaskCase{u"]", u"]", true}, MaskCase{u"a-b", u"a-b", true}));

// ASCII letters ignore case in the mask and in the name; other letters do not.
INSTANTIATE_TEST_SUITE_P(Case, FileMaskCases,
                         testing::Values(MaskCase{u"*.txt", u"B.TXT", true}, MaskCase{u"*.TXT", u"b.txt", true},
                                         MaskCase{u"README", u"readme", true}, MaskCase{u"[A-C]*", u"b", true},
                                         MaskCase{u"[a-c]*", u"B", true}, MaskCase{u"[!a-c]*", u"B", false},
                                         MaskCase{u"\u00C4*", u"\u00E4x", false},
                                         MaskCase{u"\u00E4*", u"\u00E4x", true}));

// In "*ab*ab" on "abxabab" the second star first takes "x" and the following "ab" fits, but two
// characters are left over. The star then has to grow to "xab" so that the final "ab" ends the
// name.
INSTANTIATE_TEST_SUITE_P(Star, FileMaskCases,
                         testing::Values(MaskCase{u"*.txt", u".txt", true}, MaskCase{u"*.txt", u"a.txt.bak", false},
                                         MaskCase{u"a*", u"a", true}, MaskCase{u"a*", u"ba", false},
                                         MaskCase{u"*a*", u"xxaxx", true}, MaskCase{u"*a*", u"xxx", false},
                                         MaskCase{u"a*c", u"abbbc", true}, MaskCase{u"a*c", u"abbbcd", false},
                                         MaskCase{u"**", u"", true}, MaskCase{u"*report*2009*", u"q3 report for 2009.doc", true},
                                         MaskCase{u"*report*2009*", u"2009 report.doc", false},
                                         // Going back to the last star is enough, also after a partial match.
                                         MaskCase{u"*aab", u"aaaab", true}, MaskCase{u"*ab*ab", u"abxabab", true}));

// "?" takes exactly one character, except right after a "*", where it adds nothing.
INSTANTIATE_TEST_SUITE_P(Question, FileMaskCases,
                         testing::Values(MaskCase{u"?", u"a", true}, MaskCase{u"?", u"ab", false},
                                         MaskCase{u"a?c", u"abc", true}, MaskCase{u"a?c", u"ac", false},
                                         MaskCase{u"a?c", u"abbc", false}, MaskCase{u"?.txt", u"ab.txt", false},
                                         MaskCase{u"ab?", u"ab", false}, MaskCase{u"*?", u"", true},
                                         MaskCase{u"a*?", u"a", true}, MaskCase{u"a*??", u"a", true},
                                         MaskCase{u"?*", u"", false}, MaskCase{u"?*", u"x", true},
                                         MaskCase{u"a?c*", u"abcdef", true}, MaskCase{u"a?c*", u"acdef", false}));

// One set may hold several ranges: "[a-cx-z]" takes a to c and x to z, so "m" between them fails.
// Inside a set "*" and "?" stand for themselves, which is why "x[*?]" takes "x*" but not "xy".
INSTANTIATE_TEST_SUITE_P(Sets, FileMaskCases,
                         testing::Values(MaskCase{u"[abc]", u"b", true}, MaskCase{u"[abc]", u"d", false},
                                         MaskCase{u"[a-c]*.txt", u"b1.txt", true},
                                         MaskCase{u"[a-c]*.txt", u"d1.txt", false},
                                         MaskCase{u"[a-c]*.txt", u"c.log", false},
                                         MaskCase{u"[0-9][0-9]", u"42", true}, MaskCase{u"[0-9][0-9]", u"4x", false},
                                         MaskCase{u"[a-cx-z]", u"y", true}, MaskCase{u"[a-cx-z]", u"m", false},
                                         // A "-" before the closing "]" is itself.
                                         MaskCase{u"[a-]", u"-", true}, MaskCase{u"[a-]", u"b", false},
                                         MaskCase{u"x[*?]", u"x*", true}, MaskCase{u"x[*?]", u"xy", false}));

// A negated set still consumes one character, so "[!a]*" rejects the empty name. Letter case is
// ignored before the negation applies: "A" counts as "a" and is refused.
INSTANTIATE_TEST_SUITE_P(NegatedSets, FileMaskCases,
                         testing::Values(MaskCase{u"[!a]*", u"b.txt", true}, MaskCase{u"[!a]*", u"a.txt", false},
                                         MaskCase{u"[!a]*", u"A.txt", false}, MaskCase{u"[!a]*", u"", false},
                                         MaskCase{u"[!a-y]", u"z", true}, MaskCase{u"[!a-y]", u"m", false}));

// Not well formed: nothing matches, not even what the mask's text would cover.
INSTANTIATE_TEST_SUITE_P(Malformed, FileMaskCases,
                         testing::Values(MaskCase{u"[a-", u"a", false}, MaskCase{u"[a-", u"[a-", false},
                                         MaskCase{u"[abc", u"a", false}, MaskCase{u"*[", u"x", false},
                                         MaskCase{u"[]", u"", false}, MaskCase{u"[]*", u"x", false},
                                         MaskCase{u"[!]*", u"x", false}, MaskCase{u"[-a]*", u"a", false},
                                         MaskCase{u"[c-a]*", u"b", false}));

// The limit counts runs of stars, not the length of the mask: thirty runs are accepted and
// thirty-one are not.
TEST(FileMask, MoreThirtyStarRunsIsMalformed) {
  std::u16string thirty, thirtyOne;
  for (int i = 0; i < 30; ++i) thirty += u"*a";
  thirtyOne = thirty + u"*a";
  // Forty characters leave room for thirty-one literal "a"s as well, so the failed match further
  // down comes from the limit and not from a name that is too short.
  std::u16string name(40, u'a');
  EXPECT_TRUE(FileMask(thirty).WellFormed());
  EXPECT_TRUE(FileMask(thirty).Matches(name));
  EXPECT_FALSE(FileMask(thirtyOne).WellFormed());
  EXPECT_FALSE(FileMask(thirtyOne).Matches(name));
  // A run of stars counts once, however long, and "?" after it joins it.
  EXPECT_TRUE(FileMask(u"***?**a").WellFormed());
  // If the "?" took a character here, the name would need at least two; the match on a single "a"
  // shows that it adds nothing.
  EXPECT_TRUE(FileMask(u"***?**a").Matches(u"a"));
}

// Nothing measures time here. A matcher that tried every placement of every star would show up as
// a test that does not finish.
TEST(FileMask, LongNamesMatchWithoutBlowingUp) {
  std::u16string name(32767, u'a');
  EXPECT_TRUE(FileMask(u"*a*a*a*a*a").Matches(name));
  // This is the costly case: each "a" fits almost anywhere, yet the closing "b" is nowhere in the
  // name, so a match that explores all splits has to exhaust them before it can answer.
  EXPECT_FALSE(FileMask(u"*a*a*a*a*b").Matches(name));
  EXPECT_TRUE(FileMask(u"a*").Matches(name));
  // Only the last character is now in x to z, so the set after the star has to be tested against
  // the very end of the name, and the negated set fails on that same character.
  name.back() = u'z';
  EXPECT_TRUE(FileMask(u"*[x-z]").Matches(name));
  EXPECT_FALSE(FileMask(u"*[!x-z]").Matches(name));
}

// A filter handed over by another program has no length limit: a mask of more sets than
// a 16-bit count holds still tests each character against its own set.
TEST(FileMask, EverySetOfAVeryLongMaskKeepsItsOwnCharacters) {
  std::u16string mask, name;
  for (int i = 0; i < 65536; ++i) mask += u"[a]";
  name.assign(65536, u'a');
  // The "[b]" set has index 65536, which wraps to 0 in 16 bits and would then read the first "[a]"
  // set. Both expectations would flip: the name ending in "b" would fail and the one ending in "a"
  // would match.
  EXPECT_TRUE(FileMask(mask + u"[b]").Matches(name + u"b"));
  EXPECT_FALSE(FileMask(mask + u"[b]").Matches(name + u"a"));
}

TEST(FileMaskList, AnyMaskOfTheFilterMatches) {
  FileMaskList masks(u"*.txt;*.log");
  EXPECT_TRUE(masks.Matches(u"a.txt"));
  EXPECT_TRUE(masks.Matches(u"c.LOG"));
  EXPECT_FALSE(masks.Matches(u"d.jpg"));
  // A malformed mask spoils only itself.
  FileMaskList mixed(u"[a-;*.jpg");
  EXPECT_TRUE(mixed.Matches(u"d.jpg"));
  // The name "a" fits the text of the broken mask, but neither that mask nor "*.jpg" matches it.
  EXPECT_FALSE(mixed.Matches(u"a"));
  // Empty masks between ";" match only an empty name.
  FileMaskList empties(u"*.txt;;");
  EXPECT_FALSE(empties.Matches(u"x"));
  // It is an empty mask that matches here, since "*.txt" needs at least the four characters
  // ".txt".
  EXPECT_TRUE(empties.Matches(u""));
}

}  // namespace
}  // namespace qel
