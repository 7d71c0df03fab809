#pragma once
// The rules of hints that need no window: their timings, their lines, their short part
// and where a native tooltip goes so that it stays on the virtual desktop.
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// Milliseconds: the pause before a hint shows, the shorter pause when the pointer moves
// on from a control whose hint is showing, and how long a hint stays.
struct HintTimings {
  unsigned hintPause = 500;
  unsigned hintShortPause = 50;
  unsigned hintHidePause = 2500;
  friend bool operator==(const HintTimings&, const HintTimings&) = default;
};

// Hints follow the system's double-click time d: pause d, short pause d / 5, hide 10 * d.
constexpr HintTimings HintTimingsFromDoubleClickTime(unsigned doubleClickTime) {
  return {doubleClickTime, doubleClickTime / 5, doubleClickTime * 10};
}

// The lines of a hint: it breaks at each CR LF pair and nowhere else (a lone CR or LF stays
// in its line). An empty hint is one empty line.
std::vector<std::u16string_view> SplitHintLines(std::u16string_view hint);

// The part before the first "|" (the whole hint without one).
std::u16string_view ShortHint(std::u16string_view hint);

// The short part holds nothing but blanks and control characters.
bool IsBlankHint(std::u16string_view hint);

struct HintPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const HintPoint&, const HintPoint&) = default;
};

// Left, top, right, bottom; right and bottom are outside.
struct HintBounds {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The top-left corner of a hint of `width` by `height` asked for at `at`, with the pointer
// at `pointer`. A hint that would reach the desktop's bottom opens above the pointer; one
// that would reach its right edge is pushed left; last, it is kept right of the desktop's
// left and below its top (which may be negative with monitors left of or above the main one).
HintPoint PlaceHint(HintPoint at, HintPoint pointer, int width, int height, const HintBounds& desktop);

}  // namespace qel
