#pragma once
// File masks as a tab's filter uses them: a filter text is masks separated by ";", and a
// name passes when at least one mask covers it whole.
//
//   *       any run of characters, also none
//   ?       exactly one character; a "?" right after a "*" (or after another such "?")
//           adds nothing, so "*?" matches like "*"
//   [abc]   one character of the set; "a-z" is a range, a leading "!" negates the set;
//           a "-" right before the closing "]" stands for itself
//   other   itself, ASCII letters without regard to case
//
// An empty mask matches only an empty name. A mask that is not well formed (a set that
// is not closed, a set that holds no character, a range without a start, more than 30
// runs of "*") matches nothing and never fails. Portable: no window, no platform call.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class FileMask {
 public:
  // The most runs of "*" a well-formed mask may hold.
  static constexpr int kMaxStarRuns = 30;

  explicit FileMask(std::u16string_view mask);
  bool Matches(std::u16string_view name) const;
  bool WellFormed() const { return wellFormed_; }

 private:
  enum class Kind : uint8_t { kLiteral, kAnyOne, kStar, kSet };
  struct Token {
    Kind kind;
    char16_t ch;   // kLiteral: the character, ASCII letters in lower case
    uint32_t set;  // kSet: index into sets_ (a long filter may hold more than 65535 sets)
  };
  struct CharSet {
    bool negated = false;
    uint64_t ascii[2] = {0, 0};                     // membership of 0..127
    std::vector<std::pair<char16_t, char16_t>> wide;  // ranges that reach beyond ASCII
    bool Contains(char16_t c) const;
  };

  // A run of tokens between stars (or the mask's ends): tokens_[begin, end).
  struct Segment {
    uint32_t begin;
    uint32_t end;
    size_t size() const { return end - begin; }
  };

  bool Parse(std::u16string_view mask);
  bool ParseSet(std::u16string_view mask, size_t& i);
  bool TokenMatches(const Token& token, char16_t c) const;
  bool SegmentAt(const Segment& segment, std::u16string_view name, size_t at) const;

  std::vector<Token> tokens_;
  std::vector<CharSet> sets_;
  // The tokens cut at every star. Without a star there is one segment, and it must cover
  // the whole name; with stars the first is held at the start, the last at the end and
  // each one between at its leftmost place after the one before, which is enough because
  // every token but a star takes exactly one character.
  std::vector<Segment> segments_;
  bool hasStar_ = false;
  bool wellFormed_ = true;
};

// A whole filter text, cut at every ";" and compiled once.
class FileMaskList {
 public:
  FileMaskList() = default;
  explicit FileMaskList(std::u16string_view filter);
  // At least one mask covers `name`. An empty filter text holds one empty mask.
  bool Matches(std::u16string_view name) const;

 private:
  std::vector<FileMask> masks_;
};

}  // namespace qel
