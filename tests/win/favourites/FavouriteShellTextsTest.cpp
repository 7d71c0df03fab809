// What favourites show of their folders: texts and icons for the menu, the label and the
// hints, looked up in the shell without touching the network.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "favourites/FavouriteDialogs.h"
#include "navigation/NetworkIcons.h"
#include "shell/Pidls.h"

namespace qel {
namespace {

constexpr wchar_t kComputer[] = L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

class FavouriteShellTexts : public testing::Test {
 protected:
  void SetUp() override { OleInitialize(nullptr); }
  void TearDown() override { OleUninitialize(); }
};

TEST_F(FavouriteShellTexts, ShellFoldersShowTheirNamesAndPathsThemselves) {
  std::wstring computer = DisplayNameOf(PidlFromPath(kComputer).get());
  ASSERT_FALSE(computer.empty());
  EXPECT_EQ(FolderFavouriteText(kComputer), computer);
  EXPECT_EQ(FolderFavouriteText(L"::{00000000-0000-0000-0000-00000000DEAD}"), L"");
  EXPECT_EQ(FolderFavouriteText(L"C:\\windows"), L"C:\\windows");
  EXPECT_EQ(FolderFavouriteText(L"\\\\server\\share"), L"\\\\server\\share");
}

TEST_F(FavouriteShellTexts, IconsComeFromTheShellAndNetworkPathsAreNotAsked) {
  EXPECT_GE(FolderFavouriteIcon(kComputer), 0);
  EXPECT_GE(FolderFavouriteIcon(L"C:\\windows"), 0);
  // A folder on a drive that is not there still has a folder's icon.
  EXPECT_GE(FolderFavouriteIcon(L"Q:\\qel-absent"), 0);
  EXPECT_GE(FolderGroupIcon(), 0);
  // A bare computer and a share below one: the warm-up's indexes, never the network's.
  EXPECT_EQ(FolderFavouriteIcon(L"\\\\qel-no-such-host"), NetworkComputerIcon());
  EXPECT_EQ(FolderFavouriteIcon(L"\\\\qel-no-such-host\\share"), NetworkShareIcon());
}

TEST_F(FavouriteShellTexts, AGroupHintListsEveryRecordWithAFolder) {
  std::wstring computer = DisplayNameOf(PidlFromPath(kComputer).get());
  auto bytesOf = [](LPCITEMIDLIST pidl) {
    std::string bytes = PidlBytes(pidl);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  };
  unique_pidl absent(SHSimpleIDListFromPath(L"Q:\\qel-absent"));
  ASSERT_TRUE(absent);
  FolderGroup group;
  group.records = {{0, bytesOf(PidlFromPath(L"C:\\windows").get())},
                   {4, bytesOf(PidlFromPath(kComputer).get())},
                   {0, bytesOf(absent.get())}};
  std::wstring hint = FolderGroupHint(group);
  EXPECT_TRUE(hint.starts_with(L"Folder Group:\r\n     C:\\windows\r\n     " + computer + L"\r\n")) << hint.c_str();
  EXPECT_TRUE(hint.ends_with(L"\r\n     Q:\\qel-absent"));
}

}  // namespace
}  // namespace qel
