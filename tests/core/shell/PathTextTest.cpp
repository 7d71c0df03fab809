#include "shell/PathText.h"

#include <gtest/gtest.h>

#include <set>

namespace qel {
namespace {

TEST(PathText, RemovesTheNineInvalidNameCharacters) {
  EXPECT_EQ(RemoveInvalidNameChars(u"a:b?c"), u"abc");
  EXPECT_EQ(RemoveInvalidNameChars(u"\\/:*?\"<>|ok"), u"ok");
  EXPECT_EQ(RemoveInvalidNameChars(u""), u"");
}

TEST(PathText, EscapesAmpersandsForMenus) {
  EXPECT_EQ(EscapeAmpersands(u"A&B"), u"A&&B");
  EXPECT_EQ(EscapeAmpersands(u"&&"), u"&&&&");
}

TEST(PathText, CountsAndCutsAtTab) {
  EXPECT_EQ(CountChar(u"a|b|c", u'|'), 2u);
  EXPECT_EQ(TextBeforeTab(u"&Copy\tCtrl+C"), u"&Copy");
  EXPECT_EQ(TextBeforeTab(u"Plain"), u"Plain");
}

TEST(PathText, ExtensionOfTheLastComponentOnly) {
  EXPECT_EQ(ExtractFileExt(u"C:\\Work\\set.XTABS"), u".XTABS");
  EXPECT_EQ(ExtractFileExt(u"C:\\a.dir\\file"), u"");
  EXPECT_EQ(ExtractFileExt(u"C:"), u"");
  EXPECT_TRUE(EqualsIgnoringAsciiCase(u".Lnk", u".lnk"));
}

TEST(NearestExistingFolder, WalksUpToTheFirstExistingFolder) {
  std::set<std::u16string> folders = {u"C:\\", u"C:\\Data"};
  auto exists = [&](const std::u16string& p) { return folders.count(p) > 0; };
  EXPECT_EQ(NearestExistingFolder(u"C:\\Data", exists), u"C:\\Data");
  // Two levels below a deleted folder gives the deleted folder's parent.
  EXPECT_EQ(NearestExistingFolder(u"C:\\Data\\Gone\\Deeper", exists), u"C:\\Data");
  EXPECT_EQ(NearestExistingFolder(u"C:\\Gone", exists), u"C:\\");
}

TEST(NearestExistingFolder, MissingDriveGivesEmpty) {
  auto nothing = [](const std::u16string&) { return false; };
  EXPECT_EQ(NearestExistingFolder(u"Q:\\a\\b", nothing), u"");
  EXPECT_EQ(NearestExistingFolder(u"", nothing), u"");
}

}  // namespace
}  // namespace qel
