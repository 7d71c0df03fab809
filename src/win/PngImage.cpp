#include "win/PngImage.h"

#include <zlib.h>

#include <cstring>

#include "win/ByteOrder.h"

namespace qel {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Images larger than this are not the program's own.
constexpr uint32_t kMaxSide = 4096;

// Picks the neighbour closest to a + b - c. Ties go to a, then b, and this order has to match the
// encoder's. For 10, 20 and 15 the estimate is 15, the distances are 5, 5 and 0, and c is
// returned.
uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = p > a ? p - a : a - p;
  int pb = p > b ? p - b : b - p;
  int pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes the per-row filters in place; false on an unknown filter type.
bool Unfilter(std::vector<uint8_t>& data, uint32_t height, size_t stride, size_t bpp) {
  std::vector<uint8_t> previous(stride, 0);
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = data.data() + y * (stride + 1);
    uint8_t filter = row[0];
    uint8_t* px = row + 1;
    for (size_t i = 0; i < stride; ++i) {
      // px is restored from left to right, so this byte is already final. Neighbours outside the
      // image count as zero.
      int left = i >= bpp ? px[i - bpp] : 0;
      int up = previous[i];
      int upLeft = i >= bpp ? previous[i - bpp] : 0;
      int add = 0;
      switch (filter) {
        case 0: add = 0; break;
        case 1: add = left; break;
        case 2: add = up; break;
        case 3: add = (left + up) / 2; break;
        case 4: add = Paeth(left, up, upLeft); break;
        default: return false;
      }
      // The sum wraps modulo 256, as the filters require: 200 + 100 gives 44.
      px[i] = static_cast<uint8_t>(px[i] + add);
    }
    std::memcpy(previous.data(), px, stride);
  }
  return true;
}

}  // namespace

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> file) {
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return std::nullopt;
  uint32_t width = 0, height = 0;
  uint8_t colorType = 0;
  bool haveHeader = false;
  std::vector<uint8_t> compressed;
  size_t offset = 8;
  for (;;) {
    if (file.size() - offset < 12) return std::nullopt;
    uint32_t length = LoadBigEndian<uint32_t>(file.data() + offset);
    const uint8_t* type = file.data() + offset + 4;
    if (length > file.size() - offset - 12) return std::nullopt;
    const uint8_t* body = type + 4;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (length != 13) return std::nullopt;
      width = LoadBigEndian<uint32_t>(body);
      height = LoadBigEndian<uint32_t>(body + 4);
      uint8_t depth = body[8];
      colorType = body[9];
      uint8_t interlace = body[12];
      if (depth != 8 || (colorType != 2 && colorType != 6) || interlace != 0 || body[10] != 0 || body[11] != 0)
        return std::nullopt;
      if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
      haveHeader = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      compressed.insert(compressed.end(), body, body + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    offset += 12 + length;
  }
  if (!haveHeader || compressed.empty()) return std::nullopt;

  size_t bpp = colorType == 6 ? 4 : 3;
  size_t stride = width * bpp;
  // Deflate gives at most 1 032 bytes for each one it holds: data too short for the size
  // the header claims is refused before an image of that size is allocated.
  if ((stride + 1) * height / 1032 > compressed.size()) return std::nullopt;
  std::vector<uint8_t> raw((stride + 1) * height);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = compressed.data();
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = raw.data();
  stream.avail_out = static_cast<uInt>(raw.size());
  int status = inflate(&stream, Z_FINISH);
  size_t produced = raw.size() - stream.avail_out;
  inflateEnd(&stream);
  if (status != Z_STREAM_END || produced != raw.size()) return std::nullopt;
  if (!Unfilter(raw, height, stride, bpp)) return std::nullopt;

  DecodedImage image;
  image.width = width;
  image.height = height;
  const size_t pixels = size_t{width} * height;
  if (bpp == 4) {
    // Converted in place, which spares a second image-sized buffer: every pixel is read
    // whole before it is written, never further on than where it was read.
    uint8_t* dst = raw.data();
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* src = raw.data() + y * (stride + 1) + 1;
      for (uint32_t x = 0; x < width; ++x, src += 4, dst += 4) {
        const uint8_t r = src[0], g = src[1], b = src[2], a = src[3];
        dst[0] = b;
        dst[1] = g;
        dst[2] = r;
        dst[3] = a;
      }
    }
    raw.resize(pixels * 4);
    image.bgra = std::move(raw);
    return image;
  }
  image.bgra.resize(pixels * 4);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* src = raw.data() + y * (stride + 1) + 1;
    uint8_t* dst = image.bgra.data() + size_t{y} * width * 4;
    for (uint32_t x = 0; x < width; ++x, src += 3, dst += 4) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = 255;
    }
  }
  return image;
}

}  // namespace qel
