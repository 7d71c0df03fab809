/*
 * Checks the rules that interpret a location typed by the user: URLs, folder aliases, display
 * names, relative paths and variables. Nearly all the tests run a table of typed texts against
 * expected results, with the tab's folder, the variables' values and the Windows folder passed in
 * as plain texts. The last test ties the steps together: it takes a typed text with its expanded
 * form and expects the ordered list of locations to try next.
 */
#include "navigation/LocationRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // -1 where the target is not based on a special folder.
    int csidl;
    // What follows the base the target names. Below a special folder it starts with a backslash;
    // below the system drive it does not, because SystemDriveRoot already ends in one. For
    // kShellName it is the whole name.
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
    // Adds the typed text to any failure below, since the checks themselves do not print it.
    SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
    // The second argument admits the aliases that exist from Windows 7 on; the next test passes
    // false.
    auto alias = FindLocationAlias(c.typed, true);
    // Must stop the test here, because the lines below dereference the result.
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->target, c.target);
    EXPECT_EQ(alias->csidl, c.csidl);
    EXPECT_EQ(std::u16string(alias->suffix), c.suffix);
  }
}

TEST(LocationRules, OtherTextsAndWindows7AliasesBeforeItAreNoAliases) {
  // Blanks are not trimmed, and neither a part of an alias nor a longer word counts.
  for (std::u16string text : {u" docs", u"docs ", u"doc", u"admin-tools", u"", u"C:\\temp", u"tempo"})
    EXPECT_FALSE(FindLocationAlias(text, true)) << std::string(text.begin(), text.end());
  EXPECT_FALSE(FindLocationAlias(u"libraries", false));
  EXPECT_FALSE(FindLocationAlias(u"homegroup", false));
  EXPECT_TRUE(FindLocationAlias(u"docs", false));
}

TEST(LocationRules, TheSpecialFolderNamesAreTriedInTheirFixedOrder) {
  auto table = SpecialFolderNameTable();
  // Stops the test on a wrong size, before the fixed indexes below could run past the end.
  ASSERT_EQ(table.size(), 32u);
  EXPECT_EQ(table.front(), csidl::kAdminTools);
  EXPECT_EQ(table[4], csidl::kDesktop);
  EXPECT_EQ(table[8], csidl::kDrives);
  EXPECT_EQ(table[15], csidl::kNetHood);
  // The same folder as at 15: the repeat is part of the table, so removing it would shift the
  // entries after it.
  EXPECT_EQ(table[28], csidl::kNetHood);
  EXPECT_EQ(table.back(), csidl::kProfile);
}

TEST(LocationRules, ATypedNameMatchesADisplayNameWholeWithoutRegardToAsciiCase) {
  EXPECT_TRUE(TypedNameMatches(u"my computer", u"My Computer"));
  EXPECT_TRUE(TypedNameMatches(u"RECYCLE BIN", u"Recycle Bin"));
  EXPECT_FALSE(TypedNameMatches(u"my", u"My Computer"));
  // The two texts are equal, yet this must fail, or an empty input would open the first folder
  // that has no name.
  EXPECT_FALSE(TypedNameMatches(u"", u""));  // a folder the system lacks never matches
  EXPECT_FALSE(TypedNameMatches(u"fonts ", u"Fonts"));
}

TEST(LocationRules, TheSystemDriveComesFromTheEnvironmentThenTheWindowsFolderThenC) {
  EXPECT_EQ(SystemDriveRoot(u"D:", u"E:\\Windows"), u"D:\\");
  // A root that already ends in a backslash does not get a second one.
  EXPECT_EQ(SystemDriveRoot(u"d:\\", std::nullopt), u"d:\\");
  EXPECT_EQ(SystemDriveRoot(std::nullopt, u"E:\\Windows"), u"E:\\");
  EXPECT_EQ(SystemDriveRoot(u"", u"E:\\Windows"), u"E:\\");
  // A value that is still an unexpanded variable is not a drive, so the Windows folder is asked
  // next.
  EXPECT_EQ(SystemDriveRoot(u"%SystemDrive%", u"F:\\WINNT"), u"F:\\");
  // "DX" has no colon and a server path has no drive letter, so both sources fail and C is left.
  EXPECT_EQ(SystemDriveRoot(u"DX", u"\\\\server\\windows"), u"C:\\");
  EXPECT_EQ(SystemDriveRoot(std::nullopt, std::nullopt), u"C:\\");
}

TEST(LocationRules, RelativeFormsAreDotsAloneOrDotsBeforeASlash) {
  for (std::u16string_view typed : {u".", u"..", u".\\x", u"./x", u"..\\", u"../a/b", u"..\\..\\c"})
    EXPECT_TRUE(IsRelativeForm(typed)) << std::string(typed.begin(), typed.end());
  // Dots count only at the start and only when nothing but a slash follows them, so "..x" and
  // ".hidden\\a" are ordinary names, and "C:.." begins with a drive.
  for (std::u16string_view typed : {u"", u"...", u".x", u"..x", u"x\\..", u"\\..", u"C:..", u".hidden\\a"})
    EXPECT_FALSE(IsRelativeForm(typed)) << std::string(typed.begin(), typed.end());
}

TEST(LocationRules, ATypedPathJoinsTheTabsFolderWithDotsTakenOut) {
  struct Case {
    std::u16string_view folder, relative;
    // Unset when the folder is not a full drive or share path, or when the typed text is not
    // relative.
    std::optional<std::u16string> path;
  };
  // Names are removed one at a time and never beyond the root: from "C:\\Users\\Ann" the first two
  // ".." remove Ann and Users, and the other two change nothing. On a network path the server and
  // share together are the root, so "..\\.." from "docs" stops at the share.
  const Case cases[] = {
      {u"C:\\Users\\Ann", u".", u"C:\\Users\\Ann"},
      {u"C:\\Users\\Ann", u"..", u"C:\\Users"},
      {u"C:\\Users\\Ann\\", u"..\\Bob", u"C:\\Users\\Bob"},
      {u"C:\\Users\\Ann", u".\\Projects\\2026", u"C:\\Users\\Ann\\Projects\\2026"},
      {u"C:\\Users\\Ann", u"Projects\\.\\2026\\", u"C:\\Users\\Ann\\Projects\\2026"},
      {u"C:\\Users\\Ann", u"..\\..\\..\\..", u"C:\\"},  // above the root stays at the root
      {u"C:\\", u"..", u"C:\\"},
      {u"c:", u"Windows", u"c:\\Windows"},
      {u"\\\\server\\share\\docs", u"..\\..", u"\\\\server\\share\\"},
      {u"\\\\server\\share", u"a\\\\b", u"\\\\server\\share\\a\\b"},
      {u"C:\\Users", u"C:\\Windows", std::nullopt},     // not relative
      {u"C:\\Users", u"\\Windows", std::nullopt},
      {u"C:\\Users", u"shell:downloads", std::nullopt},
      {u"", u"..", std::nullopt},                          // a folder outside the file system
      {u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", u"..", std::nullopt},
      {u"Users\\Ann", u"..", std::nullopt},
      {u"\\\\server", u"..", std::nullopt},
      {u"\\\\\\share", u"..", std::nullopt},
      {u"\\\\..\\share\\a", u".", std::nullopt},
      {u"\\\\server\\.", u"x", std::nullopt},
      {u"C:Users", u"..", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JoinTypedPath(c.folder, c.relative), c.path)
        << std::string(c.folder.begin(), c.folder.end()) << " + " << std::string(c.relative.begin(), c.relative.end());
}

TEST(LocationRules, KnownVariablesAreExpandedAndUnknownOnesLeftAsTyped) {
  auto value = [](std::u16string_view name) -> std::optional<std::u16string> {
    if (name == u"APPDATA") return u"C:\\Users\\Ann\\AppData\\Roaming";
    // Set but empty, which differs from unknown: "x%EMPTY%y" becomes "xy", while an unknown name
    // keeps its percent signs.
    if (name == u"EMPTY") return u"";
    // Its value looks like a variable itself, to show that replaced text is not scanned again.
    if (name == u"LOOP") return u"%APPDATA%";
    return std::nullopt;
  };
  struct Case {
    std::u16string_view typed, expanded;
  };
  // In "%NOPE%APPDATA%" the name NOPE is unknown, so "%NOPE" is copied as it is and the scan goes
  // on from the second "%", which then opens APPDATA. Consuming both signs at once would lose that
  // match.
  const Case cases[] = {
      {u"%APPDATA%\\Microsoft", u"C:\\Users\\Ann\\AppData\\Roaming\\Microsoft"},
      {u"x%EMPTY%y", u"xy"},
      {u"%NOPE%\\a", u"%NOPE%\\a"},
      {u"%NOPE%APPDATA%", u"%NOPEC:\\Users\\Ann\\AppData\\Roaming"},  // a closing % may open the next name
      {u"100%", u"100%"},
      {u"%%", u"%%"},
      {u"%%APPDATA%", u"%C:\\Users\\Ann\\AppData\\Roaming"},
      {u"%LOOP%", u"%APPDATA%"},  // a value is not expanded again
      {u"", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandTypedVariables(c.typed, value), c.expanded) << std::string(c.typed.begin(), c.typed.end());
}

TEST(LocationRules, FallbacksAreTheExpandedTextThenBackslashedThenBelowTheTabsFolder) {
  struct Case {
    std::u16string_view typed, expanded, folder;
    // Expected locations in the order they are to be tried. The typed text itself is not among
    // them.
    std::vector<std::u16string> tries;
  };
  // A step that changes nothing adds no entry. "Projects/2026" has no variable, so the list starts
  // with the backslashed form and ends with the one below the tab's folder. "%HOME%/a" expands to
  // "H:/a", then gives "H:\\a", and has no third entry because it names a drive. An empty
  // expansion gives no entries, even though it differs from what was typed.
  const Case cases[] = {
      {u"%APPDATA%\\Microsoft", u"C:\\R\\Microsoft", u"C:\\Users", {u"C:\\R\\Microsoft"}},
      {u"c:/users", u"c:/users", u"D:\\x", {u"c:\\users"}},
      {u"Projects", u"Projects", u"C:\\Users\\Ann", {u"C:\\Users\\Ann\\Projects"}},
      {u"Projects/2026", u"Projects/2026", u"C:\\Users\\Ann",
       {u"Projects\\2026", u"C:\\Users\\Ann\\Projects\\2026"}},
      {u"%HOME%/a", u"H:/a", u"C:\\", {u"H:/a", u"H:\\a"}},
      {u"%REL%", u"docs", u"C:\\Ann", {u"docs", u"C:\\Ann\\docs"}},
      {u"Projects", u"Projects", u"", {}},  // no folder to be below
      {u"C:\\Windows", u"C:\\Windows", u"C:\\Users", {}},
      {u"", u"", u"C:\\Users", {}},  // nothing typed leads nowhere
      {u"%EMPTY%", u"", u"C:\\Users", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypedLocationFallbacks(c.typed, c.expanded, c.folder), c.tries)
        << std::string(c.typed.begin(), c.typed.end());
}

}  // namespace
}  // namespace qel
