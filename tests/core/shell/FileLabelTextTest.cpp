/*
 * Checks how a path is shortened to a pixel width by putting an ellipsis in place of its middle
 * folders. Shorten fixes the separator and measures text with FiveEach, so each expected result
 * follows from a character count times five, and the widths sit on or next to the point where the
 * result changes.
 */
#include "shell/FileLabelText.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

// Every character 5 pixels wide.
int FiveEach(std::u16string_view text) { return static_cast<int>(text.size()) * 5; }

constexpr std::u16string_view kPath = u"C:\\Users\\Name\\Documents\\Projects\\report.txt";

std::u16string Shorten(int width, FileLabelDirection direction = FileLabelDirection::drFromLeft,
                       std::u16string_view path = kPath) {
  return ShortenFileLabel(path, u"\\", direction, width, FiveEach);
}

TEST(FileLabelText, AWholeNameThatFitsIsShownAsItIs) {
  // The path has 43 characters, so 215 pixels is an exact fit, and an exact fit counts as fitting.
  EXPECT_EQ(Shorten(static_cast<int>(kPath.size()) * 5), kPath);
}

TEST(FileLabelText, FromLeftKeepsTheFoldersNearestTheLastPart) {
  // "C:\...\Projects\report.txt" is 26 characters: 130 pixels.
  EXPECT_EQ(Shorten(130), u"C:\\...\\Projects\\report.txt");
  EXPECT_EQ(Shorten(179), u"C:\\...\\Projects\\report.txt");
  // Adding "Documents\" makes 36 characters, which need exactly 180 pixels; at 179 the folder is
  // still left out.
  EXPECT_EQ(Shorten(180), u"C:\\...\\Documents\\Projects\\report.txt");
  // 100 pixels hold C:\...\report.txt (17 characters) but no folder besides.
  EXPECT_EQ(Shorten(100), u"C:\\...\\report.txt");
}

TEST(FileLabelText, FromRightKeepsTheFoldersNearestTheDrive) {
  // "C:\Users\...\report.txt" is 23 characters, 115 pixels; "Name\" would make it 140. At 160 that
  // fits, but "Documents\" would need 190.
  EXPECT_EQ(Shorten(130, FileLabelDirection::drFromRight), u"C:\\Users\\...\\report.txt");
  EXPECT_EQ(Shorten(160, FileLabelDirection::drFromRight), u"C:\\Users\\Name\\...\\report.txt");
}

TEST(FileLabelText, TooNarrowForTheDriveShowsEllipsisAndLastThenLastAlone) {
  // "...\report.txt" is 14 characters, "C:\...\report.txt" 17.
  EXPECT_EQ(Shorten(84), u"...\\report.txt");
  EXPECT_EQ(Shorten(70), u"...\\report.txt");
  EXPECT_EQ(Shorten(69), u"report.txt");
  // The last part is returned whole even when it is wider than the space; it is not cut.
  EXPECT_EQ(Shorten(10), u"report.txt");
}

TEST(FileLabelText, WithoutADriveThereIsNoHead) {
  // "...\folder\file.doc" takes 95 pixels, and "deep\" would raise that to 120.
  EXPECT_EQ(Shorten(100, FileLabelDirection::drFromLeft, u"\\\\server\\share\\deep\\folder\\file.doc"),
            u"...\\folder\\file.doc");
  // Other separators split the same way; empty parts are kept.
  EXPECT_EQ(ShortenFileLabel(u"a/b/c/d/e", u"/", FileLabelDirection::drFromLeft, 40, FiveEach), u".../d/e");
}

}  // namespace
}  // namespace qel
