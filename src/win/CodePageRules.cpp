#include "win/CodePageRules.h"

namespace qel {

AnsiConversionRule AnsiConversionRuleFor(uint32_t codePage) {
  switch (codePage) {
    case kUtf8CodePage:
    case 54936:  // GB18030
      return {false, false, true};
    case 65000:  // UTF-7: no flags and no default character
      return {false, false, false};
    case 42:     // Symbol
    case 50220: case 50221: case 50222: case 50225: case 50227: case 50229:  // ISO-2022 and the like
      return {false, true, false};
    default:
      if (codePage >= 57002 && codePage <= 57011) return {false, true, false};  // ISCII
      return {true, true, false};
  }
}

}  // namespace qel
