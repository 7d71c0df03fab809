/*
 * Compares the whole line AboutVersionLine builds for four version quads: a fourth number of 0 is
 * dropped, as in 0.1.0, while 7 or the 16-bit maximum 65535 is printed.
 */
#include "app/AboutText.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(AboutText, TheVersionLineShowsTheFourthNumberOnlyWhenItCounts) {
  struct Case {
    uint16_t major, minor, patch, build;
    std::u16string_view line;
  } cases[] = {
      {0, 1, 0, 0, u"Version 0.1.0"},
      {1, 12, 3, 0, u"Version 1.12.3"},
      {2, 0, 0, 7, u"Version 2.0.0.7"},
      {65535, 65535, 65535, 65535, u"Version 65535.65535.65535.65535"},
  };
  for (const Case& c : cases) EXPECT_EQ(AboutVersionLine(c.major, c.minor, c.patch, c.build), c.line);
}

}  // namespace
}  // namespace qel
