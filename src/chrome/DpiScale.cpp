/*
 * Rounds each edge from the unscaled running sum, so errors do not build up: at 120 DPI {1, 1, 1}
 * becomes {1, 2, 1}.
 */
#include "chrome/DpiScale.h"

namespace qel {

std::vector<int> DpiScale::Row(std::span<const int> widths96) const {
  std::vector<int> widths;
  widths.reserve(widths96.size());
  long long sum96 = 0;
  int placed = 0;
  for (int width : widths96) {
    sum96 += width;
    const int edge = Size(static_cast<int>(sum96));
    widths.push_back(edge - placed);
    placed = edge;
  }
  return widths;
}

}  // namespace qel
