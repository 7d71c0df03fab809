#pragma once
// Wide texts as narrow ones, for failure messages and for the ANSI texts some tests send:
// the tests' paths and names are ASCII; Latin-1 is kept as it is, and anything past it
// shows as '?'.
#include <string>

namespace qel::test {

inline std::string Narrow(const std::wstring& text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (wchar_t c : text) narrow += c < 256 ? static_cast<char>(c) : '?';
  return narrow;
}

}  // namespace qel::test
