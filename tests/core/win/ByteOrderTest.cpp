/*
 * Compares the load, store and append helpers with byte lists written out by hand. Loads are tried
 * at two, four and eight bytes in both orders, signed values go through all three kinds of helper,
 * and appends go to containers that already hold data. As the expected bytes are not computed, a
 * mistake shared by a store and its load still shows.
 */
#include "win/ByteOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

// Each row is one value at an odd offset of a buffer, so that no read may assume
// alignment, and read back in both orders.
TEST(ByteOrder, LoadsEachWidthInBothOrders) {
  struct Row {
    std::vector<uint8_t> bytes;
    uint64_t littleEndian, bigEndian;
  } rows[] = {
      {{0x34, 0x12}, 0x1234, 0x3412},
      {{0xFF, 0x7F}, 0x7FFF, 0xFF7F},
      {{0x78, 0x56, 0x34, 0x12}, 0x12345678, 0x78563412},
      {{0x89, 'P', 'N', 'G'}, 0x474E5089, 0x89504E47},
      {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x80}, 0x8007060504030201, 0x0102030405060780},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.littleEndian);
    std::vector<uint8_t> buffer{0xAA};
    buffer.insert(buffer.end(), row.bytes.begin(), row.bytes.end());
    const uint8_t* at = buffer.data() + 1;
    // The byte count of the row picks the width, so a row of another length fails instead of
    // passing unchecked.
    switch (row.bytes.size()) {
      case 2:
        EXPECT_EQ(LoadLittleEndian<uint16_t>(at), row.littleEndian);
        EXPECT_EQ(LoadBigEndian<uint16_t>(at), row.bigEndian);
        break;
      case 4:
        EXPECT_EQ(LoadLittleEndian<uint32_t>(at), row.littleEndian);
        EXPECT_EQ(LoadBigEndian<uint32_t>(at), row.bigEndian);
        break;
      case 8:
        EXPECT_EQ(LoadLittleEndian<uint64_t>(at), row.littleEndian);
        EXPECT_EQ(LoadBigEndian<uint64_t>(at), row.bigEndian);
        break;
      default:
        FAIL() << "no width of " << row.bytes.size();
    }
  }
}

TEST(ByteOrder, SignedValuesAreTheirTwosComplement) {
  struct Row {
    int32_t value;
    std::vector<uint8_t> bytes;
  } rows[] = {
      {0, {0, 0, 0, 0}},
      {1, {1, 0, 0, 0}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {-2, {0xFE, 0xFF, 0xFF, 0xFF}},
      {INT32_MIN, {0, 0, 0, 0x80}},
      {INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F}},
      {0x01000000, {0, 0, 0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    std::vector<uint8_t> appended;
    // For -2, which is 0xFFFFFFFE, the low byte 0xFE must come first.
    AppendLittleEndian<int32_t>(appended, row.value);
    EXPECT_EQ(appended, row.bytes);
    uint8_t stored[4] = {};
    StoreLittleEndian<int32_t>(stored, row.value);
    EXPECT_EQ(std::vector<uint8_t>(stored, stored + 4), row.bytes);
    EXPECT_EQ(LoadLittleEndian<int32_t>(row.bytes.data()), row.value);
  }
  // The same bits are 65534 as uint16_t, so the load has to keep the sign.
  const uint8_t minusTwo[] = {0xFE, 0xFF};
  EXPECT_EQ(LoadLittleEndian<int16_t>(minusTwo), -2);
}

TEST(ByteOrder, AppendsAfterWhatIsThereInTextBlobsToo) {
  std::string text = "L";
  AppendLittleEndian<uint16_t>(text, 0x0A0D);
  AppendLittleEndian<uint32_t>(text, 0x4C);
  AppendLittleEndian<uint64_t>(text, 0x1122334455667788);
  // The length is given because the literal holds zero bytes: 1 + 2 + 4 + 8 = 15. Without it the
  // string would end after 0x4C.
  EXPECT_EQ(text, std::string("L\x0D\x0A\x4C\0\0\0\x88\x77\x66\x55\x44\x33\x22\x11", 15));

  std::vector<uint8_t> bytes{9};
  AppendLittleEndian<uint16_t>(bytes, 0xBEEF);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{9, 0xEF, 0xBE}));
}

}  // namespace
}  // namespace qel
