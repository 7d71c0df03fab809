/*
 * Compiles a mask into tokens once and then tests names against it without backtracking. The
 * constructor runs Parse, which hands each "[" to ParseSet, and cuts the tokens into segments;
 * Matches places those on the name through SegmentAt and TokenMatches. A mask rejected while
 * parsing may leave tokens behind but has no segments, so Matches must look at wellFormed_ before
 * it touches them.
 */
#include "host/FileMask.h"

#include "shell/CaseFolding.h"

namespace qel {
namespace {

constexpr char16_t OtherAsciiCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  return c;
}

}  // namespace

// The set keeps characters as written, so both cases of `c` are looked up. Negation comes last:
// for "[!a-c]" and 'B', 'b' is found, so the answer is false.
bool FileMask::CharSet::Contains(char16_t c) const {
  auto has = [&](char16_t x) {
    if (x < 128) return ((ascii[x >> 6] >> (x & 63)) & 1) != 0;
    for (const auto& [low, high] : wide)
      if (x >= low && x <= high) return true;
    return false;
  };
  bool member = has(c) || has(OtherAsciiCase(c));
  return member != negated;
}

// "a*b" gives three tokens and the segments {0,1} and {2,3}; "*" alone gives two empty segments,
// which fit any name.
FileMask::FileMask(std::u16string_view mask) {
  wellFormed_ = Parse(mask);
  if (!wellFormed_) return;
  uint32_t begin = 0;
  for (uint32_t k = 0; k < tokens_.size(); ++k) {
    if (tokens_[k].kind != Kind::kStar) continue;
    hasStar_ = true;
    segments_.push_back({begin, k});
    begin = k + 1;
  }
  segments_.push_back({begin, static_cast<uint32_t>(tokens_.size())});
}

bool FileMask::Parse(std::u16string_view mask) {
  int starRuns = 0;
  bool afterStar = false;
  for (size_t i = 0; i < mask.size();) {
    char16_t c = mask[i];
    if (c == u'*') {
      // A "?" does not clear afterStar, so "*?*" is one run and one token.
      if (!afterStar) {
        if (++starRuns > kMaxStarRuns) return false;
        tokens_.push_back({Kind::kStar, 0, 0});
      }
      afterStar = true;
      ++i;
    } else if (c == u'?') {
      // After a "*" a "?" adds nothing.
      if (!afterStar) tokens_.push_back({Kind::kAnyOne, 0, 0});
      ++i;
    } else if (c == u'[') {
      afterStar = false;
      if (!ParseSet(mask, i)) return false;
    } else {
      afterStar = false;
      tokens_.push_back({Kind::kLiteral, FoldAscii(c), 0});
      ++i;
    }
  }
  return true;
}

// At `i` stands the "["; on success `i` is past the closing "]".
bool FileMask::ParseSet(std::u16string_view mask, size_t& i) {
  CharSet set;
  size_t p = i + 1;
  if (p < mask.size() && mask[p] == u'!') {
    set.negated = true;
    ++p;
  }
  bool empty = true;
  auto add = [&](char16_t low, char16_t high) {
    empty = false;
    // The test x < 128 keeps the index inside `ascii` and also ends the loop when `high` is
    // 0xFFFF, where ++x would wrap to 0. A range from 'z' to 0xFF sets bits 122 to 127 and puts
    // 128 to 255 in `wide`.
    for (char16_t x = low; x <= high && x < 128; ++x) set.ascii[x >> 6] |= uint64_t{1} << (x & 63);
    if (high >= 128) set.wide.emplace_back(low < 128 ? char16_t{128} : low, high);
  };
  bool haveLast = false;
  char16_t last = 0;
  for (;;) {
    if (p >= mask.size()) return false;  // not closed
    char16_t c = mask[p];
    if (c == u']') break;
    if (c == u'-' && p + 1 < mask.size() && mask[p + 1] != u']') {
      if (!haveLast) return false;  // a range without a start
      char16_t high = mask[p + 1];
      // A reversed range holds nothing: a set of only such ranges is empty.
      if (high >= last) add(last, high);
      // The end of a range cannot start another one, so "[a-c-e]" is rejected.
      haveLast = false;
      p += 2;
      continue;
    }
    add(c, c);
    haveLast = true;
    last = c;
    ++p;
  }
  if (empty) return false;
  i = p + 1;
  tokens_.push_back({Kind::kSet, 0, static_cast<uint32_t>(sets_.size())});
  sets_.push_back(std::move(set));
  return true;
}

inline bool FileMask::TokenMatches(const Token& token, char16_t c) const {
  switch (token.kind) {
    case Kind::kLiteral: return token.ch == FoldAscii(c);
    case Kind::kAnyOne: return true;
    case Kind::kSet: return sets_[token.set].Contains(c);
    case Kind::kStar: return false;
  }
  return false;
}

// The caller must make sure that at + segment.size() does not pass the end of `name`; there is no
// check here.
bool FileMask::SegmentAt(const Segment& segment, std::u16string_view name, size_t at) const {
  for (uint32_t k = segment.begin; k < segment.end; ++k)
    if (!TokenMatches(tokens_[k], name[at + k - segment.begin])) return false;
  return true;
}

bool FileMask::Matches(std::u16string_view name) const {
  if (!wellFormed_) return false;
  const Segment& first = segments_.front();
  if (!hasStar_) return name.size() == first.size() && SegmentAt(first, name, 0);
  const Segment& last = segments_.back();
  // Keeps the first and last segments from sharing characters: "ab*ba" needs four, so "aba" fails.
  if (name.size() < first.size() + last.size()) return false;
  // The last segment is tried first: most masks end in an extension, which rules out
  // most names at once.
  const size_t lastAt = name.size() - last.size();
  if (!SegmentAt(last, name, lastAt) || !SegmentAt(first, name, 0)) return false;
  size_t at = first.size();
  // For "a*b*c" and "axbxc" lastAt is 4: 'b' is tried at 1, found at 2, and `at` moves on to 3. A
  // middle segment must end by lastAt.
  for (size_t s = 1; s + 1 < segments_.size(); ++s) {
    const Segment& middle = segments_[s];
    for (;;) {
      if (at + middle.size() > lastAt) return false;
      if (SegmentAt(middle, name, at)) break;
      ++at;
    }
    at += middle.size();
  }
  return true;
}

FileMaskList::FileMaskList(std::u16string_view filter) {
  size_t start = 0;
  for (;;) {
    size_t semicolon = filter.find(u';', start);
    // "a;" gives two masks, "a" and an empty one.
    masks_.emplace_back(filter.substr(start, semicolon == std::u16string_view::npos ? semicolon : semicolon - start));
    if (semicolon == std::u16string_view::npos) break;
    start = semicolon + 1;
  }
}

bool FileMaskList::Matches(std::u16string_view name) const {
  for (const FileMask& mask : masks_)
    if (mask.Matches(name)) return true;
  return false;
}

}  // namespace qel
