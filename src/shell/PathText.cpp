#include "shell/PathText.h"

#include <vector>

namespace qel {

std::u16string DriveDisplayName(std::u16string_view displayName) {
  size_t blanks = displayName.find_first_not_of(u' ');
  if (blanks == 0 || blanks == std::u16string_view::npos) return std::u16string(displayName);
  std::u16string_view rest = displayName.substr(blanks);
  char16_t letter = rest.size() == 4 ? rest[1] : 0;
  bool isLetter = (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
  if (isLetter && rest[0] == u'(' && rest[2] == u':' && rest[3] == u')') return std::u16string(rest);
  return std::u16string(displayName);
}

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

// Without a tab, find gives npos and substr then takes the whole text.
std::u16string TextBeforeTab(std::u16string_view text) { return std::u16string(text.substr(0, text.find(u'\t'))); }

std::u16string ExtractFileExt(std::u16string_view path) {
  // Stopping at separators as well keeps a dot in a folder name from counting: "a.b\c" has no
  // extension, while "x.tar.gz" gives ".gz".
  size_t pos = path.find_last_of(u".\\:");
  if (pos == std::u16string_view::npos || path[pos] != u'.') return {};
  return std::u16string(path.substr(pos));
}

namespace {

std::u16string WithBackslashes(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c == u'/') c = u'\\';
  return out;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// The length of the root that ".." never climbs above: "C:\" or "\\server\share";
// 0 when the text is no file-system path.
size_t RootLength(const std::u16string& path) {
  // The backslash is part of a drive root, so "C:" and "C:x" do not match.
  if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == u':' && path[2] == u'\\') return 3;
  if (path.size() < 3 || path[0] != u'\\' || path[1] != u'\\') return 0;
  // "\\?\" and "\\.\" name devices and verbatim paths that take no ".." of ours.
  if ((path[2] == u'?' || path[2] == u'.') && (path.size() == 3 || path[3] == u'\\')) return 0;
  size_t serverEnd = path.find(u'\\', 2);
  // An empty server name, as in three leading backslashes, is no root.
  if (serverEnd == 2) return 0;
  if (serverEnd == std::u16string::npos) return path.size();
  size_t shareEnd = path.find(u'\\', serverEnd + 1);
  // Unlike a drive root, a share root excludes the backslash after it; NormaliseLocation adds
  // separators accordingly.
  return shareEnd == std::u16string::npos ? path.size() : shareEnd;
}

}  // namespace

bool IsFileSystemPathText(std::u16string_view location) { return RootLength(WithBackslashes(location)) > 0; }

std::u16string NormaliseLocation(std::u16string_view location) {
  const std::u16string path = WithBackslashes(location);
  const size_t rootLength = RootLength(path);
  // Returns the original argument rather than the converted copy, so forward slashes in other
  // kinds of text survive.
  if (rootLength == 0) return std::u16string(location);
  std::u16string root = path.substr(0, rootLength);
  // These views point into path, which therefore has to stay alive and unchanged until the result
  // is joined.
  std::vector<std::u16string_view> parts;
  std::u16string_view rest = std::u16string_view(path).substr(rootLength);
  while (!rest.empty()) {
    size_t slash = rest.find(u'\\');
    std::u16string_view part = rest.substr(0, slash);
    rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash + 1);
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      // With nothing left to pop, ".." is dropped and the root holds: "C:/a/../../b/" becomes
      // "C:\b\".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::u16string out = root;
  for (size_t i = 0; i < parts.size(); ++i) {
    // "C:\" already ends in a backslash, but "\\server\share" needs one before the first part.
    if (!out.empty() && out.back() != u'\\') out.push_back(u'\\');
    out.append(parts[i]);
  }
  // A trailing backslash in the input is kept, without doubling the one in "C:\".
  if (path.back() == u'\\' && out.back() != u'\\') out.push_back(u'\\');
  return out;
}

// Tries the path itself and then ever shorter prefixes: "C:\a\b", "C:\a", "C:\". Every pass
// shortens the text, so the loop ends, and the result is empty when no prefix is accepted.
std::u16string NearestExistingFolder(std::u16string_view path,
                                     const std::function<bool(const std::u16string&)>& isFolder) {
  std::u16string current(path);
  while (!current.empty()) {
    if (isFolder(current)) return current;
    // A drive root has 3 characters, so once it is refused there is nothing above it to try.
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
