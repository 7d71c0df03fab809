#pragma once
// Pixels of a 32-bit top-down DIB section as the window manager reads them on glass:
// 0xAARRGGBB with the colour premultiplied by alpha. The glass-aware controls paint their
// translucent areas here with source-over fills of straight-alpha colours, which is what a
// GDI+ solid brush or 1-pixel pen does on such a bitmap.
#include <cstdint>

namespace qel {

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// A straight-alpha colour in premultiplied form, rounded to the nearest value.
uint32_t Premultiply(uint32_t argb);

struct ArgbCanvas {
  uint32_t* pixels = nullptr;  // width * height values, rows top-down without padding
  int width = 0;
  int height = 0;

  uint32_t At(int x, int y) const { return pixels[y * width + x]; }
  // Source-over blend of `argb` (straight alpha) into [left, right) x [top, bottom),
  // clipped to the canvas; an empty or outside rectangle changes nothing.
  void Fill(int left, int top, int right, int bottom, uint32_t argb);
  void HorizontalLine(int left, int right, int y, uint32_t argb) { Fill(left, y, right, y + 1, argb); }
  void VerticalLine(int x, int top, int bottom, uint32_t argb) { Fill(x, top, x + 1, bottom, argb); }
};

}  // namespace qel
