#include "host/SearchInfo.h"

#include <vector>

#include "navigation/SearchBuilder.h"

namespace qel {
namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

// The line with its first "<!--" and its first "-->" taken out, and the marks the
// writer put after hyphens that a comment could not hold taken away again.
std::string Uncomment(std::string_view line) {
  std::string text(line);
  if (size_t open = text.find("<!--"); open != std::string::npos) text.erase(open, 4);
  if (size_t close = text.find("-->"); close != std::string::npos) text.erase(close, 3);
  return DecodeCommentText(text);
}

}  // namespace

SearchInfo ReadSearchInfo(std::string_view fileText) {
  std::vector<std::string_view> lines = SplitLines(fileText);
  SearchInfo info;
  if (lines.size() <= 4) return info;
  for (size_t i = 1; i <= 3; ++i) {
    if (lines[i].substr(0, 4) != "<!--") {
      info.outcome = SearchInfo::Outcome::ClearSearchBox;
      return info;
    }
  }
  info.outcome = SearchInfo::Outcome::Loaded;
  info.query = Uncomment(lines[1]);
  info.scopePath = Uncomment(lines[2]);
  info.scopeName = Uncomment(lines[3]);
  return info;
}

}  // namespace qel
