#include "shell/WindowsVersion.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(WindowsVersionRules, ThresholdsCompareMajorThenMinor) {
  struct Row {
    uint32_t major, minor;
    bool win7, win8;
  } rows[] = {
      {5, 1, false, false},  {5, 2, false, false},  // XP, Server 2003
      {6, 0, false, false},                         // Vista
      {6, 1, true, false},                          // 7
      {6, 2, true, true},    {6, 3, true, true},    // 8, 8.1
      {6, 4, true, true},                           // a later 6.x
      {10, 0, true, true},                          // 10 and 11 under a manifest that declares them
      {10, 1, true, true},   {11, 0, true, true},   // whatever comes next
  };
  for (const Row& r : rows) {
    EXPECT_EQ(IsWin7OrLater(WindowsVersion{r.major, r.minor}), r.win7) << r.major << "." << r.minor;
    EXPECT_EQ(IsWin8OrLater(WindowsVersion{r.major, r.minor}), r.win8) << r.major << "." << r.minor;
  }
}

}  // namespace
}  // namespace qel
