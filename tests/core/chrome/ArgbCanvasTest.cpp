#include "chrome/ArgbCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace qel {
namespace {

// The glass-aware controls clear to RGB(5, 0, 0) with alpha 0 before painting.
constexpr uint32_t kCleared = 0x00050000;

TEST(ArgbCanvas, SourceOverOnAClearedBufferGivesPremultipliedColours) {
  struct Row {
    uint32_t fill, before, after;
  } rows[] = {
      {0x00FFFFFF, kCleared, kCleared},      // fully transparent: glass shows
      {0xFFFFFFFF, kCleared, 0xFFFFFFFF},    // opaque white
      {0xA0FFFFFF, 0, 0xA0A0A0A0},           // tab body on glass
      {0xA0FFFFFF, kCleared, 0xA0A2A0A0},    // the cleared red shows through a little
      {0xC0FFB366, 0, 0xC0C0874D},           // filtered tab on glass
      {0xFF3C7FB1, 0xA0A0A0A0, 0xFF3C7FB1},  // opaque outline covers
      {0x80000000, 0xFFFFFFFF, 0xFF7F7F7F},  // half black over white
  };
  for (const Row& r : rows) {
    uint32_t pixel = r.before;
    ArgbCanvas canvas{&pixel, 1, 1};
    canvas.Fill(0, 0, 1, 1, r.fill);
    EXPECT_EQ(pixel, r.after) << std::hex << r.fill << " over " << r.before;
  }
}

TEST(ArgbCanvas, FillsAreClippedAndLinesAreOnePixel) {
  std::vector<uint32_t> pixels(4 * 3, 0);
  ArgbCanvas canvas{pixels.data(), 4, 3};
  canvas.Fill(-5, -5, 2, 1, 0xFF000001);
  canvas.Fill(3, 2, 9, 9, 0xFF000002);
  canvas.Fill(2, 2, 2, 3, 0xFF000003);  // empty
  canvas.VerticalLine(1, 1, 3, 0xFF000004);
  canvas.HorizontalLine(2, 4, 1, 0xFF000005);
  const uint32_t A = 0xFF000001, B = 0xFF000002, V = 0xFF000004, H = 0xFF000005;
  EXPECT_EQ(pixels, (std::vector<uint32_t>{A, A, 0, 0,  //
                                           0, V, H, H,  //
                                           0, V, 0, B}));
  ArgbCanvas none;
  none.Fill(0, 0, 10, 10, 0xFFFFFFFF);  // no pixels: nothing happens
}

}  // namespace
}  // namespace qel
