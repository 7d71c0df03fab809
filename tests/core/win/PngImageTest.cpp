#include "win/PngImage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace qel {
namespace {

using Bytes = std::vector<uint8_t>;

void PutBigEndian(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(Bytes& out, const char* type, const Bytes& body) {
  PutBigEndian(out, static_cast<uint32_t>(body.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBigEndian(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A PNG of the given colour type whose rows are already filtered (filter byte first).
Bytes MakePng(uint32_t width, uint32_t height, uint8_t colorType, const Bytes& filteredRows, uint8_t depth = 8) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBigEndian(header, width);
  PutBigEndian(header, height);
  header.insert(header.end(), {depth, colorType, 0, 0, 0});
  PutChunk(png, "IHDR", header);
  uLongf size = compressBound(static_cast<uLong>(filteredRows.size()));
  Bytes compressed(size);
  compress(compressed.data(), &size, filteredRows.data(), static_cast<uLong>(filteredRows.size()));
  compressed.resize(size);
  PutChunk(png, "IDAT", compressed);
  PutChunk(png, "IEND", {});
  return png;
}

TEST(PngImage, DecodesRgbaIntoStraightBgra) {
  // 2x3, no filter: opaque red, half-transparent green; then rows of distinct pixels, which
  // each move further towards the buffer's start once the filter bytes are gone.
  Bytes rows = {0, 255, 0, 0, 255, 0, 255, 0, 128,  //
                0, 1, 2, 3, 4, 5, 6, 7, 8,          //
                0, 9, 10, 11, 12, 13, 14, 15, 16};
  auto image = DecodePng(MakePng(2, 3, 6, rows));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 2u);
  EXPECT_EQ(image->height, 3u);
  EXPECT_EQ(image->bgra, (Bytes{0, 0, 255, 255, 0, 255, 0, 128,  //
                                3, 2, 1, 4, 7, 6, 5, 8,          //
                                11, 10, 9, 12, 15, 14, 13, 16}));
}

TEST(PngImage, UndoesEveryRowFilter) {
  // A 2x5 RGB image, one filter type per row; every pixel decodes to (10, 20, 30) or
  // (40, 50, 60) so each filter's arithmetic is exercised against known neighbours.
  Bytes rows = {
      0, 10, 20, 30, 40, 50, 60,        // none
      1, 10, 20, 30, 30, 30, 30,        // sub: second pixel = first + (30, 30, 30)
      2, 0, 0, 0, 0, 0, 0,              // up: same as the row above
      3, 5, 10, 15, 15, 15, 15,         // average: (left + up) / 2 added
      4, 0, 0, 0, 0, 0, 0,              // paeth: the up neighbour is nearest
  };
  auto image = DecodePng(MakePng(2, 5, 2, rows));
  ASSERT_TRUE(image);
  for (uint32_t y = 0; y < 5; ++y) {
    const uint8_t* row = image->bgra.data() + y * 8;
    EXPECT_EQ(Bytes(row, row + 8), (Bytes{30, 20, 10, 255, 60, 50, 40, 255})) << "row " << y;
  }
}

TEST(PngImage, RefusesWhatItDoesNotDecode) {
  Bytes rows = {0, 1, 2, 3};
  Bytes good = MakePng(1, 1, 2, rows);
  EXPECT_TRUE(DecodePng(good));
  EXPECT_FALSE(DecodePng(Bytes{}));
  EXPECT_FALSE(DecodePng(Bytes(good.begin(), good.begin() + 20)));  // cut inside a chunk
  EXPECT_FALSE(DecodePng(MakePng(1, 1, 3, {0, 0})));                // palette
  EXPECT_FALSE(DecodePng(MakePng(1, 1, 2, {0, 1, 2, 3, 4, 5, 6}, 16)));  // 16-bit
  EXPECT_FALSE(DecodePng(MakePng(1, 1, 2, {9, 1, 2, 3})));           // unknown filter
  EXPECT_FALSE(DecodePng(MakePng(2, 1, 2, {0, 1, 2, 3})));           // too little data
  EXPECT_FALSE(DecodePng(MakePng(0, 1, 2, {0})));                    // empty
}

}  // namespace
}  // namespace qel
