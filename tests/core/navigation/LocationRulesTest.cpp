/*
 * Pins down how the text typed as a location is classified: URL text, one of a fixed set of
 * aliases, or a match for a folder's display name. It also covers the order in which special
 * folder names are tried and how the root of the system drive is worked out. The tests pass
 * literal strings to free functions and compare the results, so they share no state and need no
 * particular order.
 */
#include "navigation/LocationRules.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

TEST(LocationRules, UrlsAreTextsWithASchemeSeparatorOrALowerCaseWwwPrefix) {
  struct Case {
    std::u16string text;
    bool url;
  };
  const Case cases[] = {
      {u"http://example.com", true},
      {u"ftp://files.example.com/pub", true},
      {u"my folder://odd", true},  // "://" anywhere
      {u"www.example.com", true},
      {u"WWW.example.com", false},  // the prefix is case-sensitive
      {u"Www.example.com", false},
      {u"C:\\www.example.com", false},
      {u"C:\\Windows", false},
      {u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", false},
      {u"http:/half", false},
      {u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUrlText(c.text), c.url) << std::string(c.text.begin(), c.text.end());
}

TEST(LocationRules, AliasesAreMatchedWholeInAnyLetterCase) {
  struct Case {
    std::u16string typed;
    AliasTarget target;
    int csidl;
    // How the suffix reads depends on the target. After a special folder it starts with a
    // backslash, on the system drive it does not, since the roots checked in the last test already
    // end with one. For a shell name it is the complete name.
    std::u16string suffix;
  };
  const Case cases[] = {
      {u"docs", AliasTarget::kSpecialFolder, csidl::kPersonal, u""},
      {u"DOCS", AliasTarget::kSpecialFolder, csidl::kPersonal, u""},
      {u"DoCuMeNtS", AliasTarget::kSpecialFolder, csidl::kPersonal, u""},
      // The profile, not Documents.
      {u"personal", AliasTarget::kSpecialFolder, csidl::kProfile, u""},
      {u"Profile", AliasTarget::kSpecialFolder, csidl::kProfile, u""},
      {u"admin tools", AliasTarget::kSpecialFolder, csidl::kAdminTools, u""},
      {u"cd burning", AliasTarget::kSpecialFolder, csidl::kCdBurnArea, u""},
      {u"start", AliasTarget::kSpecialFolder, csidl::kStartMenu, u""},
      {u"cache", AliasTarget::kSpecialFolder, csidl::kInternetCache, u""},
      {u"downloads", AliasTarget::kSpecialFolderPath, csidl::kProfile, u"\\Downloads"},
      {u"playlists", AliasTarget::kSpecialFolderPath, csidl::kMyMusic, u"\\Playlists"},
      {u"gadgets", AliasTarget::kSpecialFolderPath, csidl::kProgramFiles, u"\\Windows Sidebar\\Gadgets"},
      {u"users", AliasTarget::kSystemDrivePath, -1, u"Users"},
      {u"PUBLIC", AliasTarget::kSystemDrivePath, -1, u"Users\\Public"},
      {u"temp", AliasTarget::kTempFolder, -1, u""},
      {u"Libraries", AliasTarget::kShellName, -1, u"::{031E4825-7B94-4DC3-B131-E946B44C8DD5}"},
      {u"homegroup", AliasTarget::kShellName, -1, u"::{B4FB3F98-C1EA-428D-A78A-D1F5659CBA93}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
    auto alias = FindLocationAlias(c.typed, true);
    // Stops the test at the first alias that is not found, because the lines below dereference the
    // result.
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->target, c.target);
    EXPECT_EQ(alias->csidl, c.csidl);
    EXPECT_EQ(std::u16string(alias->suffix), c.suffix);
  }
}

TEST(LocationRules, OtherTextsAndWindows7AliasesBeforeItAreNoAliases) {
  // Blanks around the text are not trimmed, and neither a shortened alias nor a longer word such
  // as "tempo" counts.
  for (std::u16string text : {u" docs", u"docs ", u"doc", u"admin-tools", u"", u"C:\\temp", u"tempo"})
    EXPECT_FALSE(FindLocationAlias(text, true)) << std::string(text.begin(), text.end());
  EXPECT_FALSE(FindLocationAlias(u"libraries", false));
  EXPECT_FALSE(FindLocationAlias(u"homegroup", false));
  EXPECT_TRUE(FindLocationAlias(u"docs", false));
}

TEST(LocationRules, TheSpecialFolderNamesAreTriedInTheirFixedOrder) {
  auto table = SpecialFolderNameTable();
  // Must be an ASSERT: the fixed indexes below, up to 28, would read past the end of a shorter
  // table.
  ASSERT_EQ(table.size(), 32u);
  EXPECT_EQ(table.front(), csidl::kAdminTools);
  EXPECT_EQ(table[4], csidl::kDesktop);
  EXPECT_EQ(table[8], csidl::kDrives);
  EXPECT_EQ(table[15], csidl::kNetHood);
  // The same folder stands at 15 and again at 28, so removing duplicates would shift the later
  // positions.
  EXPECT_EQ(table[28], csidl::kNetHood);
  EXPECT_EQ(table.back(), csidl::kProfile);
}

TEST(LocationRules, ATypedNameMatchesADisplayNameWholeWithoutRegardToAsciiCase) {
  EXPECT_TRUE(TypedNameMatches(u"my computer", u"My Computer"));
  EXPECT_TRUE(TypedNameMatches(u"RECYCLE BIN", u"Recycle Bin"));
  EXPECT_FALSE(TypedNameMatches(u"my", u"My Computer"));
  EXPECT_FALSE(TypedNameMatches(u"", u""));  // a folder the system lacks never matches
  EXPECT_FALSE(TypedNameMatches(u"fonts ", u"Fonts"));
}

TEST(LocationRules, TheSystemDriveComesFromTheEnvironmentThenTheWindowsFolderThenC) {
  // The drive's own letter case is kept, and the result ends in one backslash whether or not the
  // input had it.
  EXPECT_EQ(SystemDriveRoot(u"D:", u"E:\\Windows"), u"D:\\");
  EXPECT_EQ(SystemDriveRoot(u"d:\\", std::nullopt), u"d:\\");
  EXPECT_EQ(SystemDriveRoot(std::nullopt, u"E:\\Windows"), u"E:\\");
  EXPECT_EQ(SystemDriveRoot(u"", u"E:\\Windows"), u"E:\\");
  // Text without a drive letter and colon, such as an unexpanded variable, is passed over for the
  // Windows folder. A network path has no drive letter either, which leaves C.
  EXPECT_EQ(SystemDriveRoot(u"%SystemDrive%", u"F:\\WINNT"), u"F:\\");
  EXPECT_EQ(SystemDriveRoot(u"DX", u"\\\\server\\windows"), u"C:\\");
  EXPECT_EQ(SystemDriveRoot(std::nullopt, std::nullopt), u"C:\\");
}

}  // namespace
}  // namespace qel
