/*
 * Pins down the text rules for names and paths: dropping or doubling characters, cutting at a tab,
 * taking an extension, climbing to a folder that exists, and giving a location one normal
 * spelling. Inputs are literals and the existence check is a lambda, so no real folder is needed.
 * NormaliseLocation and IsFileSystemPathText share a test name because they draw the same line:
 * drive and UNC paths are rewritten, while texts such as "C:" or "::{...}" count as something else
 * and come back unchanged.
 */
#include "shell/PathText.h"

#include <gtest/gtest.h>

#include <set>

#include "../../support/Text.h"

namespace qel {
namespace {

TEST(PathText, RemovesTheNineInvalidNameCharacters) {
  EXPECT_EQ(RemoveInvalidNameChars(u"a:b?c"), u"abc");
  EXPECT_EQ(RemoveInvalidNameChars(u"\\/:*?\"<>|ok"), u"ok");
  EXPECT_EQ(RemoveInvalidNameChars(u""), u"");
}

TEST(PathText, EscapesAmpersandsForMenus) {
  EXPECT_EQ(EscapeAmpersands(u"A&B"), u"A&&B");
  // Text that already looks escaped gets no special treatment: both ampersands are doubled, giving
  // four, so a menu shows the same two the name had. Escaping must therefore happen once only.
  EXPECT_EQ(EscapeAmpersands(u"&&"), u"&&&&");
}

TEST(PathText, CountsAndCutsAtTab) {
  EXPECT_EQ(CountChar(u"a|b|c", u'|'), 2u);
  EXPECT_EQ(TextBeforeTab(u"&Copy\tCtrl+C"), u"&Copy");
  EXPECT_EQ(TextBeforeTab(u"Plain"), u"Plain");
}

TEST(PathText, ExtensionOfTheLastComponentOnly) {
  EXPECT_EQ(ExtractFileExt(u"C:\\Work\\set.XTABS"), u".XTABS");
  // The dot belongs to a folder, not to the last component, so a plain search for the last dot
  // would wrongly give ".dir\file".
  EXPECT_EQ(ExtractFileExt(u"C:\\a.dir\\file"), u"");
  EXPECT_EQ(ExtractFileExt(u"C:"), u"");
}

TEST(NearestExistingFolder, WalksUpToTheFirstExistingFolder) {
  std::set<std::u16string> folders = {u"C:\\", u"C:\\Data"};
  // The caller supplies the existence check. This one compares exact text, so the walk must ask
  // for the root as "C:\" with its backslash; "C:" would not be found.
  auto exists = [&](const std::u16string& p) { return folders.count(p) > 0; };
  EXPECT_EQ(NearestExistingFolder(u"C:\\Data", exists), u"C:\\Data");
  // Two levels below a deleted folder gives the deleted folder's parent.
  EXPECT_EQ(NearestExistingFolder(u"C:\\Data\\Gone\\Deeper", exists), u"C:\\Data");
  EXPECT_EQ(NearestExistingFolder(u"C:\\Gone", exists), u"C:\\");
}

TEST(NearestExistingFolder, MissingDriveGivesEmpty) {
  auto nothing = [](const std::u16string&) { return false; };
  // The walk ends at the root. When even "Q:\" is missing the answer is empty, which callers must
  // handle as no folder at all.
  EXPECT_EQ(NearestExistingFolder(u"Q:\\a\\b", nothing), u"");
  EXPECT_EQ(NearestExistingFolder(u"", nothing), u"");
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

using test::Narrow;

TEST(NormaliseLocation, ResolvesDotsSeparatorsAndSlashesInFileSystemPaths) {
  struct Case {
    std::u16string given, normal;
  } cases[] = {
      // ".." takes away the component before it; "." goes.
      {u"C:\\x\\..", u"C:\\"},
      {u"C:\\windows\\system32\\..\\..", u"C:\\"},
      {u"C:\\Data\\x\\..", u"C:\\Data"},
      {u"C:\\Data\\.\\Sub\\.", u"C:\\Data\\Sub"},
      {u"C:\\a\\b\\..\\..\\c", u"C:\\c"},
      {u"C:\\Data\\..x\\...", u"C:\\Data\\..x\\..."},  // names that only begin with dots
      // Never above the root.
      {u"C:\\..", u"C:\\"},
      {u"C:\\..\\..\\Data", u"C:\\Data"},
      {u"\\\\server\\share\\..\\..", u"\\\\server\\share"},
      // Separators.
      {u"C:\\Data\\\\Sub", u"C:\\Data\\Sub"},
      {u"C:\\\\\\Data", u"C:\\Data"},
      {u"C:/Data/Sub", u"C:\\Data\\Sub"},
      {u"C://Data//Sub/./x/../", u"C:\\Data\\Sub\\"},
      {u"//server/share/folder", u"\\\\server\\share\\folder"},
      {u"\\\\server\\share\\a\\\\b", u"\\\\server\\share\\a\\b"},
      // A trailing backslash stays; the root keeps its own.
      {u"C:\\Data\\", u"C:\\Data\\"},
      {u"C:\\Data\\\\", u"C:\\Data\\"},
      {u"C:\\", u"C:\\"},
      {u"\\\\server\\share\\", u"\\\\server\\share\\"},
      // Already normal.
      {u"C:\\Some Folder\\notes.txt", u"C:\\Some Folder\\notes.txt"},
      {u"\\\\server\\share\\folder", u"\\\\server\\share\\folder"},
      {u"\\\\server", u"\\\\server"},
      // Not file-system paths: left alone.
      {u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"},
      {u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\..\\x", u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\..\\x"},
      {u"shell:Personal/../x", u"shell:Personal/../x"},
      {u"file:///C:/x/../y", u"file:///C:/x/../y"},
      {u"C:", u"C:"},
      {u"C:x\\..", u"C:x\\.."},
      {u"\\Data\\..", u"\\Data\\.."},
      {u"relative\\..\\x", u"relative\\..\\x"},
      {u"\\\\?\\C:\\x\\..", u"\\\\?\\C:\\x\\.."},
      {u"\\\\.\\pipe\\x", u"\\\\.\\pipe\\x"},
      {u"", u""},
  };
  // The right-hand column is fed back in as well, so normalising twice must equal normalising
  // once. A new row therefore needs a result that is itself normal.
  for (const Case& c : cases) {
    EXPECT_EQ(Narrow(NormaliseLocation(c.given)), Narrow(c.normal)) << Narrow(c.given);
    // Normal stays normal.
    EXPECT_EQ(Narrow(NormaliseLocation(c.normal)), Narrow(c.normal)) << Narrow(c.normal);
  }
}

TEST(NormaliseLocation, LongPathsKeepEveryComponent) {
  std::u16string path = u"C:\\Deep";
  // Adds 40 components of 9 characters to the 7 of "C:\Deep", 367 in total, well past the 260
  // asserted below.
  for (int i = 0; i < 40; ++i) path += u"\\segment" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
  ASSERT_GT(path.size(), 260u);
  EXPECT_EQ(NormaliseLocation(path), path);
  // The same length must also survive when there is something to resolve, not just when the path
  // is returned as it came.
  EXPECT_EQ(NormaliseLocation(path + u"\\x\\.."), path);
}

TEST(PathText, AnUnlabelledDrivesNameLosesItsLeadingBlank) {
  struct Case {
    std::u16string_view given, shown;
  };
  // Blanks go only when a single letter, a colon and the brackets are all that follows. " (CD:)"
  // has two letters and " (1:)" a digit, so both keep theirs.
  const Case cases[] = {
      {u" (C:)", u"(C:)"},         {u"   (z:)", u"(z:)"},
      {u"(C:)", u"(C:)"},          {u"Local Disk (C:)", u"Local Disk (C:)"},
      {u" Data (D:)", u" Data (D:)"},  // a label of its own is the system's
      {u" (CD:)", u" (CD:)"},      {u" (1:)", u" (1:)"},
      {u" ", u" "},                {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(DriveDisplayName(c.given), c.shown);
}

TEST(NormaliseLocation, OnlyDriveAndUncPathsAreFileSystemPaths) {
  EXPECT_TRUE(IsFileSystemPathText(u"C:\\"));
  EXPECT_TRUE(IsFileSystemPathText(u"c:/data"));
  EXPECT_TRUE(IsFileSystemPathText(u"\\\\server\\share"));
  // Without a backslash "C:" means the current folder of that drive, not its root, so it has no
  // fixed place to normalise to.
  EXPECT_FALSE(IsFileSystemPathText(u"C:"));
  EXPECT_FALSE(IsFileSystemPathText(u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"));
  // Windows passes paths with this prefix on without resolving dots or slashes, so rewriting one
  // could change what it names.
  EXPECT_FALSE(IsFileSystemPathText(u"\\\\?\\C:\\x"));
  EXPECT_FALSE(IsFileSystemPathText(u"1:\\x"));
  EXPECT_FALSE(IsFileSystemPathText(u""));
}

}  // namespace
}  // namespace qel
