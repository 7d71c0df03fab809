/*
 * Checks that Computer's parsing name gives an item and that the executable's folder ends with a
 * backslash.
 */
#include <gtest/gtest.h>

#include "shell/Helpers.h"

namespace qel {
namespace {

TEST(Helpers, ComputerParsesAndExecutableFolderEndsWithBackslash) {
  unique_pidl computer = PidlFromPath(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
  EXPECT_TRUE(computer);
  std::wstring folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), L'\\');
}

}  // namespace
}  // namespace qel
