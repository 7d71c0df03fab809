/*
 * Checks the byte form of an item list: each item starts with a two-byte little-endian size that
 * counts itself, and a size of zero ends the list. MeasureItemIdList finds the length of the list
 * at the start of a buffer, while ItemIdList::FromBytes also requires that nothing follows it.
 */
#include "shell/ItemIdList.h"

#include <gtest/gtest.h>

#include <vector>

namespace qel {
namespace {

using Bytes = std::vector<uint8_t>;

// Two items (sizes 4 and 3) and the terminator.
const Bytes kTwoItems = {4, 0, 'a', 'b', 3, 0, 'c', 0, 0};

TEST(ItemIdList, DesktopIsJustTheTerminator) {
  ItemIdList desktop;
  EXPECT_EQ(desktop.size(), 2u);
  EXPECT_TRUE(desktop.IsDesktop());
  EXPECT_EQ(desktop.ItemCount(), 0u);
  // The parent of the empty list is the empty list itself, so walking upwards needs a check for
  // the desktop to end.
  EXPECT_EQ(desktop.Parent(), desktop);
}

TEST(ItemIdList, AcceptsWellFormedLists) {
  auto list = ItemIdList::FromBytes(kTwoItems);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 9u);
  EXPECT_EQ(list->ItemCount(), 2u);
  EXPECT_EQ(list->Parent().bytes(), (Bytes{4, 0, 'a', 'b', 0, 0}));
  EXPECT_EQ(list->LastItem().bytes(), (Bytes{3, 0, 'c', 0, 0}));
  // Parent and LastItem each carry their own terminator, so Append has to drop the first one when
  // joining: 6 and 5 bytes give 9, not 11.
  EXPECT_EQ(list->Parent().Append(list->LastItem()), *list);
}

TEST(ItemIdList, ParentOfOneItemIsTheDesktop) {
  auto list = ItemIdList::FromBytes(Bytes{3, 0, 'x', 0, 0});
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->Parent().IsDesktop());
}

struct MalformedCase {
  const char* name;
  Bytes bytes;
};

class MalformedItemIdList : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedItemIdList, IsRejected) {
  // Both entry points must refuse the same bytes.
  EXPECT_FALSE(MeasureItemIdList(GetParam().bytes));
  EXPECT_FALSE(ItemIdList::FromBytes(GetParam().bytes));
}

// A size of 1 cannot cover its own two-byte field, and 0xFFFF claims 65535 bytes in a buffer of
// four.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedItemIdList,
    testing::Values(MalformedCase{"Empty", {}}, MalformedCase{"OneByte", {0}},
                    MalformedCase{"SizeOneInTheMiddle", {4, 0, 'a', 'b', 1, 0, 0, 0}},
                    MalformedCase{"ItemOverrunsBuffer", {4, 0, 'a', 'b', 9, 0, 'c', 0, 0}},
                    MalformedCase{"NoTerminator", {4, 0, 'a', 'b'}},
                    MalformedCase{"HalfTerminator", {4, 0, 'a', 'b', 0}},
                    MalformedCase{"HugeSize", {0xFF, 0xFF, 0, 0}}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST(ItemIdList, MeasureStopsAtTheTerminator) {
  Bytes withTrailing = kTwoItems;
  withTrailing.push_back(0xEE);
  // 4 + 3 + 2 bytes; the added 0xEE is not counted.
  EXPECT_EQ(MeasureItemIdList(withTrailing), 9u);
  // FromBytes takes exactly one list: trailing bytes are not part of it.
  EXPECT_FALSE(ItemIdList::FromBytes(withTrailing));
}

TEST(ItemIdList, ZeroSizeIsTheTerminatorNotAnError) {
  // A size of 0 in the middle simply ends the list early.
  EXPECT_EQ(MeasureItemIdList(Bytes{4, 0, 'a', 'b', 0, 0, 7, 7}), 6u);
}

}  // namespace
}  // namespace qel
