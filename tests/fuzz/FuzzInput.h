#pragma once
// What the fuzz targets share: a check that stops the run with the failed condition, and
// the input read as text. Text inputs are UTF-8 (so that the examples in corpus/ stay
// readable); a byte sequence that is no character becomes U+FFFD, and three-byte forms
// of surrogates give lone surrogates, so every UTF-16 text the program sees is reachable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/SearchBuilder.h"

#define FUZZ_CHECK(condition)                                                                 \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (0)

namespace qel::fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline std::u16string Text(std::string_view utf8) { return FromUtf8(utf8); }

// The input cut at every line feed, each part as text.
inline std::vector<std::u16string> Lines(std::string_view utf8) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = utf8.find('\n', start);
    lines.push_back(Text(utf8.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

// What makes `text` no well-formed XML document, or nothing (XmlCheck.cpp).
std::string XmlProblem(std::string_view text);

// Takes a byte from the front (0 when none is left).
inline uint8_t TakeByte(std::string_view& input) {
  if (input.empty()) return 0;
  auto byte = static_cast<uint8_t>(input.front());
  input.remove_prefix(1);
  return byte;
}

}  // namespace qel::fuzz
