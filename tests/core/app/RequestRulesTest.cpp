#include "app/RequestRules.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

// The arguments as the platform's split gives them, without the program's name, and the one rule
// they must select.
struct RuleCase {
  std::vector<std::u16string> args;
  CommandLineRule rule;
};

TEST(RequestRules, CommandLineRulesTakeTheFirstThatMatches) {
  // Order matters where two rules fit: a path ending in .XTABS also starts with a drive, yet it is
  // a tabset and not a location. A switch without its full operands, such as /filters with a
  // folder but no masks, gives None.
  const RuleCase cases[] = {
      {{}, CommandLineRule::None},
      {{u"/dde"}, CommandLineRule::Dde},
      {{u"C:\\Work\\set.XTABS", u"/force"}, CommandLineRule::Tabset},
      {{u"/logonrestore"}, CommandLineRule::LogonRestore},
      {{u"/restoresession", u"{0A1B}"}, CommandLineRule::RestoreSession},
      {{u"/RESTORESESSION", u"{0A1B}"}, CommandLineRule::None},  // switches keep their case
      {{u"/restoresession", u"0A1B"}, CommandLineRule::None},
      {{u"/filter", u"C:\\Data\\report.txt"}, CommandLineRule::FilteredFile},
      {{u"/filters", u"C:\\Data", u"*.jpg;*.png"}, CommandLineRule::FilteredFolder},
      {{u"/filters", u"C:\\Data"}, CommandLineRule::None},
      {{u"C:\\Data", u"/force"}, CommandLineRule::Location},
      {{u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"}, CommandLineRule::Location},
      {{u"C:"}, CommandLineRule::Location},
      {{u"\\\\server\\share\\folder"}, CommandLineRule::None},
  };
  // The first argument is read only when there is one; the empty list passes an empty text
  // instead.
  for (const RuleCase& c : cases)
    EXPECT_EQ(ClassifyCommandLine(c.args, c.args.empty() ? u"" : c.args[0]), c.rule)
        << (c.args.empty() ? "(none)" : std::string(c.args[0].begin(), c.args[0].end()));
}

TEST(RequestRules, AFolderWhoseNameEndsInTheTabsetExtensionIsALocation) {
  EXPECT_EQ(ClassifyCommandLine({u"C:\\Work\\x.xtabs"}, u"C:\\Work\\x.xtabs", true), CommandLineRule::Location);
  EXPECT_EQ(ClassifyCommandLine({u"C:\\Work\\x.xtabs"}, u"C:\\Work\\x.xtabs", false), CommandLineRule::Tabset);
  EXPECT_TRUE(IsTabsetPath(u"C:\\Work\\Set.XTabs", false));
  EXPECT_FALSE(IsTabsetPath(u"C:\\Work\\Set.XTabs", true));
  EXPECT_FALSE(IsTabsetPath(u"C:\\Work\\set.xtabs.txt", false));
  EXPECT_FALSE(IsTabsetPath(u"C:\\Work\\xtabs", false));
}

// "/force" anywhere leaves the rest to the rules above; only the exact spelling counts.
TEST(RequestRules, TheForceSwitchStandsBeforeOrAfterTheLocation) {
  using Args = std::vector<std::u16string>;
  EXPECT_EQ(WithoutForceSwitch({u"/force", u"C:\\Data"}), Args{u"C:\\Data"});
  EXPECT_EQ(WithoutForceSwitch({u"C:\\Data", u"/force"}), Args{u"C:\\Data"});
  EXPECT_EQ(WithoutForceSwitch({u"/force"}), Args{});
  EXPECT_EQ(WithoutForceSwitch({u"/FORCE", u"C:\\Data"}), (Args{u"/FORCE", u"C:\\Data"}));
  EXPECT_EQ(WithoutForceSwitch({u"/filters", u"C:\\Data", u"/force", u"*.txt"}), (Args{u"/filters", u"C:\\Data", u"*.txt"}));
  EXPECT_TRUE(HasForceSwitch({u"/force", u"C:\\Data"}));
  EXPECT_FALSE(HasForceSwitch({u"C:\\Data", u"/FORCE"}));
  Args forcedFirst = WithoutForceSwitch({u"/force", u"C:\\Data"});
  EXPECT_EQ(ClassifyCommandLine(forcedFirst, forcedFirst[0]), CommandLineRule::Location);
}

TEST(RequestRules, TheHelpSwitchDescribesEverySwitch) {
  EXPECT_TRUE(AsksForCommandLineHelp({u"/?"}));
  EXPECT_FALSE(AsksForCommandLineHelp({u"/?", u"C:\\"}));
  EXPECT_FALSE(AsksForCommandLineHelp({u"C:\\"}));
  std::u16string usage = CommandLineUsage();
  for (const char16_t* word : {u"/force", u"/filter ", u"/filters", u"/logonrestore", u"/restoresession", u"/dde",
                               u".xtabs", u"/?"})
    EXPECT_NE(usage.find(word), std::u16string::npos) << std::string(word, word + std::char_traits<char16_t>::length(word));
}

// What the platform's split makes of the shell's quoted paths, and what the program reads.
TEST(RequestRules, AQuoteEndingADriveOrUncPathStandsForItsTrailingBackslash) {
  // The platform's split takes a backslash before a quote as an escape, so "C:\" arrives as C:"
  // with the backslash gone. A Windows path cannot contain a quote, so one at the very end of a
  // drive, UNC or :: path can only be that lost backslash.
  struct Case {
    std::u16string split, read;
  } cases[] = {
      {u"C:\"", u"C:\\"},                                // "C:\"
      {u"D:\"", u"D:\\"},
      {u"C:\\Some Folder\"", u"C:\\Some Folder\\"},    // "C:\Some Folder\"
      {u"\\\\server\\share\"", u"\\\\server\\share\\"},  // "\\server\share\"
      {u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\"", u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\"},
      // Nothing else changes.
      {u"C:\\Some Folder", u"C:\\Some Folder"},
      {u"C:\\", u"C:\\"},
      {u"C:", u"C:"},
      {u"\"", u"\""},
      {u"C\"", u"C\""},
      {u"/force\"", u"/force\""},
      {u"*.jpg;*.png\"", u"*.jpg;*.png\""},
      {u"C:\\a\" b\"", u"C:\\a\" b\""},  // a quote inside: not a path the shell quoted
      {u"relative\\folder\"", u"relative\\folder\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RepairQuotedPathArgument(c.split), c.read) << std::string(c.split.begin(), c.split.end());
  EXPECT_EQ(RepairQuotedPathArguments({u"C:\"", u"/force"}), (std::vector<std::u16string>{u"C:\\", u"/force"}));
}

TEST(RequestRules, CopyDataTextEndsAtItsSizeOrTheFirstZero) {
  // The size is the text's exact length, 10, so the result must not depend on a zero after it.
  EXPECT_EQ(CopyDataText("C:\\windows", 10), "C:\\windows");
  EXPECT_EQ(CopyDataText("C:\\windowsXYZ", 10), "C:\\windows");
  // The size covers 9 characters, but the zero at index 4 ends the text and the rest is dropped.
  EXPECT_EQ(CopyDataText("C:\\a\0junk", 9), "C:\\a");
  EXPECT_EQ(CopyDataText(nullptr, 4), "");
}

TEST(RequestRules, FilteredOpenSplitsLocationAndPattern) {
  // Under kind 0 a bar is ordinary text and no pattern is split off.
  auto plain = SplitCopyData(0, u"C:\\Data|*.txt");
  EXPECT_EQ(plain.location, u"C:\\Data|*.txt");
  EXPECT_FALSE(plain.pattern);
  // Only the first two parts count; what follows the second bar is dropped.
  auto both = SplitCopyData(kFilteredOpenKind, u"C:\\Data|*.jpg;*.png|extra");
  EXPECT_EQ(both.location, u"C:\\Data");
  EXPECT_EQ(both.pattern, u"*.jpg;*.png");
  // Without a bar the pattern comes from the extension, while the location stays the file itself
  // and is not cut to its folder.
  auto alone = SplitCopyData(kFilteredOpenKind, u"C:\\Data\\a.pdf");
  EXPECT_EQ(alone.location, u"C:\\Data\\a.pdf");
  EXPECT_EQ(alone.pattern, u"*.pdf");
}

TEST(RequestRules, FolderNamesCompareWithoutCaseOrTrailingBackslash) {
  EXPECT_EQ(ComparableFolderName(u"C:\\Data\\"), ComparableFolderName(u"c:\\DATA"));
  // Compared with a literal to pin the form: lower case, not merely equal for both spellings.
  EXPECT_EQ(ComparableFolderName(u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"),
            u"::{20d04fe0-3aea-1069-a2d8-08002b30309d}");
}

TEST(RequestRules, FilteredFileOpensItsFolderShowingItsExtension) {
  // A drive's root keeps its backslash, because C: alone means the current folder of that drive.
  // Only a dot in the last part counts as an extension, so v1.2\README gives *.
  struct Case {
    std::u16string file, folder, pattern;
  } cases[] = {
      {u"C:\\Data\\report.txt", u"C:\\Data", u"*.txt"},
      {u"C:\\report.txt", u"C:\\", u"*.txt"},
      {u"C:report.txt", u"C:", u"*.txt"},
      {u"\\\\server\\share\\a.pdf", u"\\\\server\\share", u"*.pdf"},
      {u"C:\\Data\\noext", u"C:\\Data", u"*"},
      {u"C:\\v1.2\\README", u"C:\\v1.2", u"*"},
      {u"C:\\Data\\report.TXT", u"C:\\Data", u"*.TXT"},
      {u"report.txt", u"", u"*.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilteredFileFolder(c.file), c.folder) << std::string(c.file.begin(), c.file.end());
    EXPECT_EQ(ExtensionPattern(c.file), c.pattern) << std::string(c.file.begin(), c.file.end());
  }
}

TEST(RequestRules, DdeLineNamesItsLocationBetweenTheFirstTwoQuotes) {
  EXPECT_EQ(DdeExecuteLocation(u"[ViewFolder(\"C:\\windows\", C:\\windows, 1)]"), u"C:\\windows");
  EXPECT_EQ(DdeExecuteLocation(u"[ExploreFolder(\"C:\\a b\",\"C:\\c\")]"), u"C:\\a b");
  // Two quotes with nothing between them and a line without a pair give the same empty location,
  // so a caller cannot tell them apart.
  EXPECT_EQ(DdeExecuteLocation(u"\"\""), u"");
  EXPECT_EQ(DdeExecuteLocation(u"[ViewFolder(C:\\windows)]"), u"");
  // A quote that is never closed names nothing; the rest of the line is not taken as the location.
  EXPECT_EQ(DdeExecuteLocation(u"[ViewFolder(\"C:\\windows)]"), u"");
  EXPECT_EQ(DdeExecuteLocation(u""), u"");
  // A very long line without quotes must come back empty like a short one.
  std::u16string longLine(100000, u'x');
  EXPECT_EQ(DdeExecuteLocation(longLine), u"");
}

TEST(RequestRules, AtomLocationsLoseBlanksAndControlCharactersAtBothEnds) {
  // Only the ends are trimmed: the blank inside "My Files" stays.
  EXPECT_EQ(TrimmedLocation(u" \t C:\\My Files\r\n"), u"C:\\My Files");
  EXPECT_EQ(TrimmedLocation(u"\x01\x1f"), u"");
  EXPECT_EQ(TrimmedLocation(u"C:\\"), u"C:\\");
}

// What CommandLineToArgvW would give back is the argument itself.
TEST(RequestRules, QuotedArgumentsSurviveThePlatformsSplit) {
  struct Case {
    std::u16string argument, quoted;
  } cases[] = {
      {u"C:\\", u"\"C:\\\\\""},
      {u"C:\\Some Folder\\", u"\"C:\\Some Folder\\\\\""},
      {u"C:\\Data", u"\"C:\\Data\""},
      {u"\\\\server\\share", u"\"\\\\server\\share\""},
      {u"a\"b", u"\"a\\\"b\""},
      {u"", u"\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedArgument(c.argument), c.quoted);
}

}  // namespace
}  // namespace qel
