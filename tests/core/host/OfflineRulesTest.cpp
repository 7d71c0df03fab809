/*
 * Checks how a path is cut down to its drive or share, which paths count as network paths, and how
 * long the wait between retries grows.
 */
#include "host/OfflineRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace qel {
namespace {

TEST(OfflineRules, TheRootIsTheDriveOrTheServersShare) {
  struct Case {
    const char16_t* path;
    const char16_t* root;
  };
  for (const Case& c : std::vector<Case>{
           {u"X:\\Photos\\2026", u"X:\\"},
           {u"x:", u"x:\\"},
           {u"D:/a/b", u"D:\\"},
           {u"\\\\nas\\media\\films", u"\\\\nas\\media\\"},
           {u"\\\\nas\\media", u"\\\\nas\\media\\"},
           {u"//nas/media/x", u"\\\\nas\\media\\"},
           {u"\\\\nas", u""},            // a server alone is no share
           {u"\\\\nas\\", u""},
           {u"\\\\?\\C:\\long", u""},    // device paths are left alone
           {u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", u""},
           {u"relative\\path", u""},
           {u"C:relative", u""},
           {u"", u""},
       }) {
    EXPECT_EQ(PathRoot(c.path), c.root) << std::u16string(c.path).size();
  }
  EXPECT_TRUE(IsNetworkPath(u"\\\\nas\\media"));
  EXPECT_FALSE(IsNetworkPath(u"C:\\"));
  // Begins with two backslashes like a share, but the "." marks a device path.
  EXPECT_FALSE(IsNetworkPath(u"\\\\.\\pipe"));
}

TEST(OfflineRules, TheRetryWaitDoublesFromOneSecondToThirty) {
  std::vector<uint32_t> waits;
  // Each result is fed back in, starting from 0 for the first wait. After 16000, doubling would
  // give 32000, so the cap of 30000 applies and then holds; the count of eight ends the loop.
  for (uint32_t wait = NextRetryMs(0); waits.size() < 8; wait = NextRetryMs(wait)) waits.push_back(wait);
  EXPECT_EQ(waits, (std::vector<uint32_t>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
}

}  // namespace
}  // namespace qel
