/*
 * Checks the two conversions around a Windows file dialog: the filter text handed to it and the
 * buffer of chosen files it gives back. Both hold several strings separated by NULs, so the
 * expected values use the s suffix, which keeps the characters after the first NUL.
 */
#include "shell/FileDialogRules.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using namespace std::string_literals;

TEST(FileDialogRules, FilterBarsBecomeNulsWithAClosingOne) {
  EXPECT_EQ(DialogFilterText(u"Qel Explorer Tabsets|*.xtabs"), u"Qel Explorer Tabsets\0*.xtabs\0"s);
  EXPECT_EQ(DialogFilterText(u"A|*.a|B|*.b;*.c"), u"A\0*.a\0B\0*.b;*.c\0"s);
  EXPECT_EQ(DialogFilterText(u""), u"\0"s);
}

TEST(FileDialogRules, ChosenFilesJoinNamesToTheirFolder) {
  EXPECT_EQ(ChosenFiles(u"C:\\D\\one.xtabs\0\0"s), (std::vector<std::u16string>{u"C:\\D\\one.xtabs"}));
  // With more than one string the first is the folder and the rest are names; a single string is
  // already the whole path.
  EXPECT_EQ(ChosenFiles(u"C:\\D\0a.xtabs\0b.xtabs\0\0"s),
            (std::vector<std::u16string>{u"C:\\D\\a.xtabs", u"C:\\D\\b.xtabs"}));
  // A root folder keeps one backslash; absolute names stand as they are.
  EXPECT_EQ(ChosenFiles(u"C:\\\0a\0E:\\x\\b\0\\\\srv\\c\0\0"s),
            (std::vector<std::u16string>{u"C:\\a", u"E:\\x\\b", u"\\\\srv\\c"}));
  EXPECT_TRUE(ChosenFiles(u"\0"s).empty());
}

}  // namespace
}  // namespace qel
