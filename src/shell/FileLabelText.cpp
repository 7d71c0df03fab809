/*
 * Picks the longest form of a path that fits a width, with the caller's measure deciding. It tries
 * the full text, then falls back to the bare last part or to the ellipsis with it, and otherwise
 * adds middle folders one at a time. The parts are views into fileName, which must stay alive
 * during the call.
 */
#include "shell/FileLabelText.h"

#include <vector>

namespace qel {
namespace {

std::vector<std::u16string_view> SplitAll(std::u16string_view text, std::u16string_view separator) {
  std::vector<std::u16string_view> parts;
  // An empty separator would be found at the same place again and again, and the loop would not
  // end.
  if (separator.empty()) return {text};
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::u16string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

}  // namespace

std::u16string ShortenFileLabel(std::u16string_view fileName, std::u16string_view separator,
                                FileLabelDirection direction, int width, const TextWidth& measure) {
  auto fits = [&](std::u16string_view text) { return measure(text) <= width; };
  if (fits(fileName)) return std::u16string(fileName);
  std::vector<std::u16string_view> parts = SplitAll(fileName, separator);
  bool driveHead = parts.front().size() >= 2 && parts.front().back() == u':';
  std::u16string ellipsis = u"..." + std::u16string(separator);
  std::u16string last(parts.back());
  // The last part is returned even when it is itself wider than the label.
  if (!fits(ellipsis + last)) return last;
  std::u16string head = driveHead ? std::u16string(parts.front()) + std::u16string(separator) : std::u16string();
  if (!fits(head + ellipsis + last)) return ellipsis + last;

  // The middle parts: all but the last and, after a drive, the first.
  size_t first = driveHead ? 1 : 0;
  size_t end = parts.size() - 1;
  std::u16string added;
  auto compose = [&](const std::u16string& middle) {
    return direction == FileLabelDirection::drFromLeft ? head + ellipsis + middle + last
                                                       : head + middle + ellipsis + last;
  };
  // For C:\Users\Name\Documents\Projects\report.txt, first is 1 and end is 5: drFromLeft tries
  // parts[4], Projects, then Documents, while drFromRight starts at Users. Stopping at the first
  // misfit keeps the shown folders adjacent.
  for (size_t k = 0; first + k < end; ++k) {
    std::u16string part = std::u16string(parts[direction == FileLabelDirection::drFromLeft ? end - 1 - k : first + k]) +
                          std::u16string(separator);
    std::u16string candidate = direction == FileLabelDirection::drFromLeft ? part + added : added + part;
    if (!fits(compose(candidate))) break;
    added = std::move(candidate);
  }
  return compose(added);
}

}  // namespace qel
