#pragma once
// Case folding of the ASCII letters alone, the way the program compares extensions, value
// names, masks, favourites' names and folders it wrote itself: A-Z become a-z and every
// other character stays as it is, so the result never depends on the system's locale.
// Where letters beyond ASCII must fold as the user sees them, the system is asked instead
// (SystemLower in win/Text.h).
#include <string>
#include <string_view>

namespace qel {

constexpr char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

std::u16string AsciiLower(std::u16string_view text);
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
// Dictionary order of the folded texts: "apple" < "Banana" < "cherry"; texts equal but for
// case are neither less nor greater.
bool LessIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

}  // namespace qel
