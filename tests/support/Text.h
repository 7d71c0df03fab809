#pragma once
// Wide texts as narrow ones, a character to a byte, for failure messages, for comparing
// texts where a mismatch should print readably, and for the ANSI texts some tests send:
// the tests' paths, names and captions are ASCII.
#include <string>
#include <string_view>

namespace qel::test {

inline std::string Narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }
inline std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

}  // namespace qel::test
