#include "app/ReuseRules.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(ReuseRules, OnlyOneDriveOrParsingNameArgumentQualifies) {
  EXPECT_TRUE(QualifiesForReuse({u"C:\\windows"}));
  EXPECT_TRUE(QualifiesForReuse({u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"}));
  EXPECT_TRUE(QualifiesForReuse({u"C:\\Work\\set.xtabs"}));
  EXPECT_FALSE(QualifiesForReuse({}));
  // A bare drive is refused here, although ClassifyCommandLine accepts it as a location.
  EXPECT_FALSE(QualifiesForReuse({u"C:"}));
  EXPECT_FALSE(QualifiesForReuse({u"\\\\server\\share"}));
  EXPECT_FALSE(QualifiesForReuse({u"C:\\windows", u"/force"}));
  EXPECT_FALSE(QualifiesForReuse({u"/dde"}));
}

TEST(ReuseRules, DisabledKeyDecides) {
  EXPECT_TRUE(ReuseEnabled({false, std::nullopt}));
  // Once the first field is true, a missing number counts like 0; only a nonzero one enables
  // reuse.
  EXPECT_FALSE(ReuseEnabled({true, std::nullopt}));
  EXPECT_TRUE(ReuseEnabled({true, 1u}));
  EXPECT_TRUE(ReuseEnabled({true, 7u}));
  EXPECT_FALSE(ReuseEnabled({true, 0u}));
}

TEST(ReuseRules, AnyOtherButtonCountsAsYes) {
  EXPECT_EQ(ReuseChoiceFromButton(100), ReuseChoice::HandOver);
  EXPECT_EQ(ReuseChoiceFromButton(101), ReuseChoice::OpenNewWindow);
  EXPECT_EQ(ReuseChoiceFromButton(102), ReuseChoice::Cancel);
  // Numbers without a meaning of their own, 0 and 2 here, hand over like 100.
  EXPECT_EQ(ReuseChoiceFromButton(0), ReuseChoice::HandOver);
  EXPECT_EQ(ReuseChoiceFromButton(2), ReuseChoice::HandOver);
}

TEST(ReuseRules, DontAskAgainKeepsAYesOrANoButNeverACancel) {
  EXPECT_EQ(ReuseValueToStore(ReuseChoice::HandOver, true), 1u);
  EXPECT_EQ(ReuseValueToStore(ReuseChoice::OpenNewWindow, true), 0u);
  EXPECT_EQ(ReuseValueToStore(ReuseChoice::Cancel, true), std::nullopt);
  EXPECT_EQ(ReuseValueToStore(ReuseChoice::HandOver, false), std::nullopt);
  EXPECT_EQ(StoredReuseChoice(1u), ReuseChoice::HandOver);
  EXPECT_EQ(StoredReuseChoice(0u), ReuseChoice::OpenNewWindow);
  EXPECT_EQ(StoredReuseChoice(2u), std::nullopt);
  EXPECT_EQ(StoredReuseChoice(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace qel
