/*
 * Picks the switcher entries that match a typed query, without touching windows or the registry.
 * FilterSwitcher splits the query with Words, brings words and entry text to one case and returns
 * indices, which hold only while the caller's vector keeps its order.
 */
#include "app/TabSwitcherRules.h"

#include "shell/CaseFolding.h"

namespace qel {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000 || c == 0xA0; }

std::vector<std::u16string> Words(std::u16string_view query) {
  std::vector<std::u16string> words;
  size_t i = 0;
  while (i < query.size()) {
    while (i < query.size() && IsSpace(query[i])) ++i;
    size_t end = i;
    while (end < query.size() && !IsSpace(query[end])) ++end;
    // Trailing white space leaves end equal to i, so no empty word is added.
    if (end > i) words.emplace_back(query.substr(i, end - i));
    i = end;
  }
  return words;
}

}  // namespace

std::vector<size_t> FilterSwitcher(const std::vector<SwitcherEntry>& entries, std::u16string_view query,
                                   const std::function<std::u16string(std::u16string_view)>& fold) {
  auto folded = [&](std::u16string_view text) { return fold ? fold(text) : AsciiLower(text); };
  std::vector<std::u16string> words = Words(query);
  for (std::u16string& word : words) word = folded(word);
  std::vector<size_t> matching;
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::u16string caption = folded(entries[i].caption);
    const std::u16string path = folded(entries[i].path);
    // Stays true when there are no words, so a blank query keeps all entries.
    bool all = true;
    for (const std::u16string& word : words)
      if (caption.find(word) == std::u16string::npos && path.find(word) == std::u16string::npos) {
        all = false;
        break;
      }
    if (all) matching.push_back(i);
  }
  return matching;
}

}  // namespace qel
