#include "shell/CaseFolding.h"

#include <gtest/gtest.h>

#include <string>

#include "../../support/Text.h"

namespace qel {
namespace {

using test::Narrow;

TEST(CaseFolding, FoldsTheAsciiCapitalsAlone) {
  struct Row {
    char16_t in, out;
  } rows[] = {
      {u'A', u'a'}, {u'Z', u'z'}, {u'a', u'a'}, {u'z', u'z'},
      // Neighbours of the capitals stay: '@' before A, '[' after Z, '`' before a.
      {u'@', u'@'}, {u'[', u'['}, {u'`', u'`'}, {u'0', u'0'},
      // Letters beyond ASCII are the system's to fold, not this rule's.
      {u'\u00C4', u'\u00C4'}, {u'\u0130', u'\u0130'}, {u'\u0410', u'\u0410'}, {u'\uFF21', u'\uFF21'},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.in));
    EXPECT_EQ(FoldAscii(row.in), row.out);
  }
  EXPECT_EQ(AsciiLower(u"C:\\Work\\Set.XTABS \u00C4"), u"c:\\work\\set.xtabs \u00C4");
  EXPECT_EQ(AsciiLower(u""), u"");
}

// Each pair compared both ways: equal but for ASCII case, and in the dictionary order of
// the folded texts.
TEST(CaseFolding, ComparesTheFoldedTexts) {
  struct Row {
    std::u16string a, b;
    bool equal, aFirst, bFirst;
  } rows[] = {
      {u".Lnk", u".lnk", true, false, false},
      {u"HKCU\\Software", u"hkcu\\SOFTWARE", true, false, false},
      {u"", u"", true, false, false},
      {u"apple", u"Banana", false, true, false},
      {u"Banana", u"cherry", false, true, false},
      {u"ab", u"ABC", false, true, false},
      {u"", u"a", false, true, false},
      // Folded, '_' (0x5F) comes before 'b', though after 'B'; '@' and '`' are no letters.
      {u"a_", u"AB", false, true, false},
      {u"a@", u"a`", false, true, false},
      // Letters beyond ASCII are not folded: U+00C4 and U+00E4 stay apart.
      {u"\u00C4x", u"\u00E4x", false, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Narrow(row.a) + " / " + Narrow(row.b));
    EXPECT_EQ(EqualsIgnoringAsciiCase(row.a, row.b), row.equal);
    EXPECT_EQ(EqualsIgnoringAsciiCase(row.b, row.a), row.equal);
    EXPECT_EQ(LessIgnoringAsciiCase(row.a, row.b), row.aFirst);
    EXPECT_EQ(LessIgnoringAsciiCase(row.b, row.a), row.bFirst);
  }
}

}  // namespace
}  // namespace qel
