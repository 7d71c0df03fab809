#include "chrome/ClosedTabList.h"

#include <algorithm>

namespace qel {

namespace {

// Simple one-to-one upper-casing of the scripts that folder names mostly use; other
// characters compare as they are.
char16_t FoldCase(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 0x20;
  if (c < 0x80) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;            // Latin-1
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
    // Latin Extended-A pairs: even upper, odd lower, except the run 0x139-0x148 and
    // 0x179-0x17E, which pair odd upper with even lower.
    bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddUpper) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x17F) return u'S';
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;          // Greek
  if (c == 0x3C2) return 0x3A3;                                          // final sigma
  if (c == 0x3AC) return 0x386;                                          // accented Greek
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c >= 0x3CD && c <= 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;                         // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

void ClosedTabList::Remember(std::u16string_view folder) {
  if (folder.empty()) return;
  std::erase_if(entries_, [folder](const std::u16string& entry) { return EqualsIgnoringCase(entry, folder); });
  entries_.insert(entries_.begin(), std::u16string(folder));
  if (entries_.size() > kCapacity) entries_.resize(kCapacity);
}

std::optional<std::u16string> ClosedTabList::TakeMostRecent() {
  if (entries_.empty()) return std::nullopt;
  std::u16string first = std::move(entries_.front());
  entries_.erase(entries_.begin());
  return first;
}

}  // namespace qel
