#pragma once
// How text is turned into a code page's bytes on the wires the program's peers speak,
// and how the conversion finds out that a character has no form there. The platform
// takes different flags per code page and refuses the others.
#include <cstdint>

namespace qel {

inline constexpr uint32_t kUtf8CodePage = 65001;

struct AnsiConversionRule {
  // Characters without a form of their own are not replaced by a look-alike.
  bool noBestFit = false;
  // The conversion reports whether it put the default character in for one.
  bool reportsDefaultChar = false;
  // The conversion fails on text it cannot carry (UTF-8 and GB18030, which carry every
  // character; only unpaired surrogates fail).
  bool failsOnInvalidChars = false;
};

// For a code page number as the system names it (not CP_ACP: resolve that first).
AnsiConversionRule AnsiConversionRuleFor(uint32_t codePage);

}  // namespace qel
