/*
 * Joins version numbers with dots into UTF-16 text; only a zero build is left out.
 */
#include "app/AboutText.h"

namespace qel {
namespace {
std::u16string Number(uint16_t value) {
  std::string digits = std::to_string(value);
  // The digits are ASCII, so widening each char gives its UTF-16 unit.
  return std::u16string(digits.begin(), digits.end());
}
}  // namespace

std::u16string AboutVersionLine(uint16_t major, uint16_t minor, uint16_t patch, uint16_t build) {
  std::u16string line = u"Version ";
  line += Number(major);
  for (uint16_t part : {minor, patch}) {
    line += u'.';
    line += Number(part);
  }
  if (build != 0) {
    line += u'.';
    line += Number(build);
  }
  return line;
}

}  // namespace qel
