#include <gtest/gtest.h>

#include "shell/Helpers.h"

namespace qel {
namespace {

TEST(WindowsVersionRules, Win7AndWin8ThresholdsWithinMajorSix) {
  struct Row {
    DWORD major, minor;
    bool win7, win8;
  } rows[] = {{6, 0, false, false}, {6, 1, true, false}, {6, 2, true, true}, {6, 3, true, true}, {5, 1, false, false}};
  for (const Row& r : rows) {
    EXPECT_EQ(IsWin7OrLater(WindowsVersion{r.major, r.minor}), r.win7) << r.major << "." << r.minor;
    EXPECT_EQ(IsWin8OrLater(WindowsVersion{r.major, r.minor}), r.win8) << r.major << "." << r.minor;
  }
}

TEST(Helpers, ComputerParsesAndExecutableFolderEndsWithBackslash) {
  unique_pidl computer = PidlFromPath(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
  EXPECT_TRUE(computer);
  std::wstring folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), L'\\');
}

}  // namespace
}  // namespace qel
