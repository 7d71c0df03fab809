#include "shell/PathText.h"

namespace qel {

std::u16string RemoveInvalidNameChars(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (kInvalidNameChars.find(c) == std::u16string_view::npos) out.push_back(c);
  return out;
}

std::u16string EscapeAmpersands(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    out.push_back(c);
    if (c == u'&') out.push_back(c);
  }
  return out;
}

size_t CountChar(std::u16string_view text, char16_t c) {
  size_t n = 0;
  for (char16_t x : text) n += (x == c);
  return n;
}

std::u16string TextBeforeTab(std::u16string_view text) { return std::u16string(text.substr(0, text.find(u'\t'))); }

std::u16string ExtractFileExt(std::u16string_view path) {
  size_t pos = path.find_last_of(u".\\:");
  if (pos == std::u16string_view::npos || path[pos] != u'.') return {};
  return std::u16string(path.substr(pos));
}

static char16_t LowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::u16string AsciiLower(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = LowerAscii(c);
  return out;
}

std::u16string NearestExistingFolder(std::u16string_view path,
                                     const std::function<bool(const std::u16string&)>& isFolder) {
  std::u16string current(path);
  while (!current.empty()) {
    if (isFolder(current)) return current;
    if (current.size() <= 3) return {};
    size_t slash = current.find_last_of(u'\\');
    if (slash == std::u16string::npos) return {};
    // Keep the root's backslash ("C:\"), drop any other.
    bool rootSlash = slash == 2 && current[1] == u':';
    current.resize(rootSlash ? slash + 1 : slash);
  }
  return {};
}

}  // namespace qel
