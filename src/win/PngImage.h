#pragma once
// Decodes the program's PNG images (8-bit RGB or RGBA, not interlaced) into 32-bit
// pixels, inflating the image data with zlib. Anything else is refused, never guessed at.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qel {

struct DecodedImage {
  uint32_t width = 0;
  uint32_t height = 0;
  // Top-down rows of straight (not premultiplied) BGRA pixels, 4 bytes each.
  std::vector<uint8_t> bgra;
};

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> file);

}  // namespace qel
