#pragma once
// The program's sizes are sizes at 96 dots per inch; a DpiScale turns them into the
// pixels of a window at another DPI. One object per window, asked by every control that
// window holds; no window here, so the rules are tested natively.
//
// Rounding rules, at 144 DPI (150 %) for example:
//   Size(23) = 35       positions and lengths round to the nearest pixel (halves away
//                       from zero), so a scaled 96-DPI rectangle lands within half a pixel
//   Line(1)  = 1        a line's thickness rounds down and is never 0: a 1-pixel line
//                       stays 1 pixel until 192 DPI, where it becomes 2
//   Row({22, 22, 22}) = {33, 33, 33}; at 120 DPI Row({3, 3, 3}) = {4, 4, 3}: each width
//                       is the step between the scaled running sums, so the row still
//                       spans exactly Size(9) and the items stay edge to edge
// At 96 DPI every function returns its input.
#include <span>
#include <vector>

namespace qel {

inline constexpr int kBaseDpi = 96;

class DpiScale {
 public:
  constexpr DpiScale() = default;
  // A DPI of 0 or less (a failed query) counts as 96.
  explicit constexpr DpiScale(int dpi) : dpi_(dpi > 0 ? dpi : kBaseDpi) {}

  constexpr int Dpi() const { return dpi_; }
  constexpr bool IsBase() const { return dpi_ == kBaseDpi; }

  constexpr int Size(int value96) const {
    const long long scaled = static_cast<long long>(value96) * dpi_;
    const long long half = kBaseDpi / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kBaseDpi : -((-scaled + half) / kBaseDpi));
  }
  constexpr int Line(int width96) const {
    if (width96 <= 0) return 0;
    const long long scaled = static_cast<long long>(width96) * dpi_ / kBaseDpi;
    return scaled < 1 ? 1 : static_cast<int>(scaled);
  }
  std::vector<int> Row(std::span<const int> widths96) const;

  // The percentage of the program's own image set drawn at this DPI: 100, 150 or 200, the
  // largest whose size does not exceed the scaled one, so an image is drawn at its own
  // size (centred in its cell at 120 DPI) and never stretched.
  constexpr int ImagePercent() const { return dpi_ >= 192 ? 200 : dpi_ >= 144 ? 150 : 100; }
  // The side of a square image of `side96` pixels in the set of ImagePercent.
  constexpr int ImageSide(int side96) const { return side96 * ImagePercent() / 100; }

  friend constexpr bool operator==(DpiScale a, DpiScale b) { return a.dpi_ == b.dpi_; }

 private:
  int dpi_ = kBaseDpi;
};

}  // namespace qel
