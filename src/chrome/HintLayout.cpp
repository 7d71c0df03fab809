/*
 * String and coordinate arithmetic for hints, with no system calls; the string functions return
 * views into the caller's text, which must outlive them.
 */
#include "chrome/HintLayout.h"

#include <algorithm>

namespace qel {

std::vector<std::u16string_view> SplitHintLines(std::u16string_view hint) {
  std::vector<std::u16string_view> lines;
  for (;;) {
    const size_t end = hint.find(u"\r\n");
    if (end == std::u16string_view::npos) break;
    lines.push_back(hint.substr(0, end));
    hint.remove_prefix(end + 2);
  }
  lines.push_back(hint);
  return lines;
}

std::u16string_view ShortHint(std::u16string_view hint) {
  const size_t bar = hint.find(u'|');
  return bar == std::u16string_view::npos ? hint : hint.substr(0, bar);
}

bool IsBlankHint(std::u16string_view hint) {
  const std::u16string_view part = ShortHint(hint);
  return std::all_of(part.begin(), part.end(), [](char16_t c) { return c <= u' '; });
}

HintPoint PlaceHint(HintPoint at, HintPoint pointer, int width, int height, const HintBounds& desktop) {
  HintPoint p = at;
  // With the bottom at 1080, a hint 40 high asked for at y 1060 with the pointer at 1040 opens at
  // 1000. The left and top limits come last, so an oversized hint keeps its start visible.
  if (p.y + height >= desktop.bottom) p.y = pointer.y - height;
  if (p.x + width >= desktop.right) p.x = desktop.right - width;
  p.x = std::max(p.x, desktop.left);
  p.y = std::max(p.y, desktop.top);
  return p;
}

}  // namespace qel
