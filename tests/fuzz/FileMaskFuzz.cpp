// File masks as a tab's filter uses them. Input: the filter text, then the name on the
// next line. The compiled masks agree with a plain recursive matcher written from the
// rules alone, and nothing fails on a mask that is not well formed.
#include "FuzzInput.h"
#include "host/FileMask.h"

using namespace qel;

namespace {

char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

struct Item {
  enum Kind { kChar, kAny, kStar, kSet } kind;
  char16_t ch = 0;
  bool negated = false;
  // Both ends are included, so a single character is stored as a range from itself to itself.
  std::vector<std::pair<char16_t, char16_t>> ranges;
};

// The mask read into items; false when it is not well formed.
bool ReadMask(std::u16string_view mask, std::vector<Item>& items) {
  int stars = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    char16_t c = mask[i];
    bool afterStar = !items.empty() && items.back().kind == Item::kStar;
    if (c == u'*') {
      // The limit counts runs, not characters: in "*?*" the "?" and the second star are both
      // absorbed by the first star, so the mask has one run.
      if (!afterStar && ++stars > FileMask::kMaxStarRuns) return false;
      if (!afterStar) items.push_back({Item::kStar});
    } else if (c == u'?') {
      if (!afterStar) items.push_back({Item::kAny});  // "*?" is "*"
    } else if (c == u'[') {
      Item set{Item::kSet};
      size_t p = i + 1;
      if (p < mask.size() && mask[p] == u'!') set.negated = true, ++p;
      bool any = false, canStartRange = false;
      for (;; ++p) {
        if (p >= mask.size()) return false;
        if (mask[p] == u']') break;
        // A dash with "]" next is a plain character. Any other dash reached here needs a single
        // character just before it, so "[-a]" and "[a-c-e]" make the mask ill-formed.
        if (mask[p] == u'-' && p + 1 < mask.size() && mask[p + 1] != u']') {
          if (!canStartRange) return false;
          char16_t low = set.ranges.back().first, high = mask[p + 1];
          set.ranges.pop_back();
          set.ranges.push_back({low, low});
          // A backward range keeps only its first character, so "[z-a]" matches just z, in either
          // case.
          if (high >= low) set.ranges.push_back({low, high});
          canStartRange = false;
          ++p;
          continue;
        }
        set.ranges.push_back({mask[p], mask[p]});
        any = true;
        canStartRange = true;
      }
      if (!any) return false;
      items.push_back(set);
      i = p;
    } else {
      items.push_back({Item::kChar, c});
    }
  }
  return true;
}

bool InSet(const Item& set, char16_t c) {
  auto has = [&](char16_t x) {
    for (auto [low, high] : set.ranges)
      if (x >= low && x <= high) return true;
    return false;
  };
  // Both cases are looked up before the negation is applied, so "[!a]" refuses "A" as well as "a".
  char16_t other = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : Fold(c);
  return (has(c) || has(other)) != set.negated;
}

struct Reference {
  const std::vector<Item>& items;
  std::u16string_view name;
  // Per item and name position: 0 not yet known, 1 no match, 2 a match.
  std::vector<uint8_t> seen = std::vector<uint8_t>((items.size() + 1) * (name.size() + 1));

  // Matches the items from k on against the name from n on. Each deeper call moves k or n forward,
  // so no cell is needed while it is still being worked out. Without the table, several stars
  // would try the same tails again and again.
  bool Match(size_t k, size_t n) {
    if (k == items.size()) return n == name.size();
    uint8_t& known = seen[k * (name.size() + 1) + n];
    if (known) return known == 2;
    const Item& item = items[k];
    bool result;
    if (item.kind == Item::kStar) {
      result = Match(k + 1, n) || (n < name.size() && Match(k, n + 1));
    } else if (n == name.size()) {
      result = false;
    } else {
      bool one = item.kind == Item::kAny || (item.kind == Item::kChar && Fold(item.ch) == Fold(name[n])) ||
                 (item.kind == Item::kSet && InSet(item, name[n]));
      result = one && Match(k + 1, n + 1);
    }
    known = result ? 2 : 1;
    return result;
  }
};

bool ReferenceMatches(std::u16string_view mask, std::u16string_view name, bool& wellFormed) {
  std::vector<Item> items;
  wellFormed = ReadMask(mask, items);
  // An ill-formed mask matches no name, and the target holds the compiled mask to the same answer.
  if (!wellFormed) return false;
  return Reference{items, name}.Match(0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::u16string> parts = fuzz::Lines(fuzz::Bytes(data, size));
  const std::u16string& filter = parts[0];
  std::u16string name = parts.size() > 1 ? parts[1] : u"report.txt";
  bool any = false;
  size_t start = 0;
  for (;;) {
    size_t semicolon = filter.find(u';', start);
    // A count of npos takes the rest of the filter. Brackets do not protect a semicolon: "[;]" is
    // cut into "[", which is ill-formed, and "]", a plain character. An empty part matches only an
    // empty name.
    std::u16string_view mask = std::u16string_view(filter).substr(start, semicolon == std::u16string::npos ? semicolon : semicolon - start);
    FileMask compiled(mask);
    bool wellFormed = false;
    bool expected = ReferenceMatches(mask, name, wellFormed);
    FUZZ_CHECK(compiled.WellFormed() == wellFormed);
    FUZZ_CHECK(compiled.Matches(name) == expected);
    any = any || expected;
    if (semicolon == std::u16string::npos) break;
    start = semicolon + 1;
  }
  // The list must match exactly when at least one part does; an ill-formed part adds no match and
  // does not spoil the others.
  FUZZ_CHECK(FileMaskList(filter).Matches(name) == any);
  return 0;
}
