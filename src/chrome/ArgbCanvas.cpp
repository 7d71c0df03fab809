/*
 * Blends straight-alpha colours into premultiplied pixels: Fill clips the rectangle, premultiplies
 * the colour once and mixes it into each pixel channel by channel, alpha included.
 */
#include "chrome/ArgbCanvas.h"

#include <algorithm>

namespace qel {

namespace {

uint32_t Channel(uint32_t value, int shift) { return (value >> shift) & 0xFF; }
// Adding 127 rounds to the nearest value: Scale(3, 128) is 511 / 255 = 2, where plain division
// gives 1.
uint32_t Scale(uint32_t channel, uint32_t factor) { return (channel * factor + 127) / 255; }

}  // namespace

uint32_t Premultiply(uint32_t argb) {
  uint32_t a = Channel(argb, 24);
  return Argb(a, Scale(Channel(argb, 16), a), Scale(Channel(argb, 8), a), Scale(Channel(argb, 0), a));
}

void ArgbCanvas::Fill(int left, int top, int right, int bottom, uint32_t argb) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width);
  bottom = std::min(bottom, height);
  if (!pixels || left >= right || top >= bottom) return;
  const uint32_t source = Premultiply(argb);
  // A premultiplied channel is at most the alpha and the kept part at most 255 minus it, so no sum
  // carries into the next channel.
  const uint32_t keep = 255 - Channel(argb, 24);
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = pixels + y * width;
    for (int x = left; x < right; ++x) {
      uint32_t dest = row[x];
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8)
        out |= (Channel(source, shift) + Scale(Channel(dest, shift), keep)) << shift;
      row[x] = out;
    }
  }
}

}  // namespace qel
