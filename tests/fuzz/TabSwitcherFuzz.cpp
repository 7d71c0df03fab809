// The tab switcher's filter. Input: the typed text on the first line, then one tab a
// line, its caption and folder split at the first tab character. The filter keeps the
// entries' order, keeps every entry for a text of blanks alone, and an entry it keeps
// holds each typed word (folded) in its caption or folder, while one it drops misses one.
#include "FuzzInput.h"
#include "app/TabSwitcherRules.h"
#include "shell/CaseFolding.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::u16string> lines = fuzz::Lines(fuzz::Bytes(data, size));
  const std::u16string query = lines.front();
  std::vector<SwitcherEntry> entries;
  for (size_t i = 1; i < lines.size() && entries.size() < 64; ++i) {
    const size_t tab = lines[i].find(u'\t');
    SwitcherEntry entry;
    entry.caption = lines[i].substr(0, tab);
    if (tab != std::u16string::npos) entry.path = lines[i].substr(tab + 1);
    entry.tab = static_cast<int>(i);
    entries.push_back(std::move(entry));
  }
  const std::vector<size_t> kept = FilterSwitcher(entries, query);
  for (size_t i = 1; i < kept.size(); ++i) FUZZ_CHECK(kept[i - 1] < kept[i]);
  for (size_t index : kept) FUZZ_CHECK(index < entries.size());

  // The words as a user reads them, split at the blanks the filter knows.
  std::vector<std::u16string> words;
  std::u16string word;
  for (char16_t c : query + u" ") {
    const bool blank = c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000 || c == 0xA0;
    if (!blank) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(AsciiLower(word));
      word.clear();
    }
  }
  size_t next = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::u16string caption = AsciiLower(entries[i].caption);
    const std::u16string path = AsciiLower(entries[i].path);
    bool all = true;
    for (const std::u16string& w : words)
      if (caption.find(w) == std::u16string::npos && path.find(w) == std::u16string::npos) all = false;
    const bool isKept = next < kept.size() && kept[next] == i;
    FUZZ_CHECK(isKept == all);
    if (isKept) ++next;
  }
  FUZZ_CHECK(next == kept.size());
  return 0;
}
