// Small icons from the system image list.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "ShellTestFolder.h"
#include "shell/Icons.h"
#include "shell/Pidls.h"
#include "win/Dpi.h"

namespace qel {
namespace {

using SmallIcons = test::ShellTestFolder;

TEST_F(SmallIcons, AnItemAndItsPathShareOneIndexInTheSmallList) {
  HIMAGELIST list = SmallSystemImageList();
  ASSERT_NE(list, nullptr);
  int width = 0, height = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list, &width, &height));
  EXPECT_EQ(width, GetSystemMetrics(SM_CXSMICON));

  std::wstring folder = MakeFolder(L"sub");
  unique_pidl pidl = PidlFromPath(folder);
  ASSERT_TRUE(pidl);
  int byItem = SmallIconIndex(pidl.get());
  ASSERT_GE(byItem, 0);
  EXPECT_LT(byItem, ImageList_GetImageCount(list));
  EXPECT_EQ(SmallIconIndex(folder), byItem);
  // A folder that is not there, by its attributes alone, looks like one that is.
  EXPECT_EQ(SmallIconIndex(PathOf(L"missing"), FILE_ATTRIBUTE_DIRECTORY, SHGFI_USEFILEATTRIBUTES), byItem);

  EXPECT_EQ(SmallIconIndex(static_cast<LPCITEMIDLIST>(nullptr)), -1);
  EXPECT_EQ(SmallIconIndex(PathOf(L"missing")), -1);
}

// A window at the system DPI gets the small list; one at twice the system DPI (a monitor of
// 200 % beside a 100 % one) gets the shell's large list, whose icons are twice as large,
// the same index for an item.
TEST_F(SmallIcons, TheListForADpiHasTheSmallIconSizeOfThatDpi) {
  const int systemDpi = SystemDpi();
  HIMAGELIST atSystem = SystemImageListFor(systemDpi);
  EXPECT_EQ(atSystem, SmallSystemImageList());
  for (int dpi : {systemDpi, 2 * systemDpi}) {
    SCOPED_TRACE(dpi);
    HIMAGELIST list = SystemImageListFor(dpi);
    ASSERT_NE(list, nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &width, &height));
    EXPECT_EQ(width, SmallIconSide(dpi));
    EXPECT_EQ(height, SmallIconSide(dpi));
  }
  EXPECT_EQ(SmallIconSide(systemDpi), GetSystemMetrics(SM_CXSMICON));
  unique_pidl pidl = PidlFromPath(MakeFolder(L"sub"));
  const int index = SmallIconIndex(pidl.get());
  ASSERT_GE(index, 0);
  EXPECT_LT(index, ImageList_GetImageCount(SystemImageListFor(2 * systemDpi)));
}

}  // namespace
}  // namespace qel
