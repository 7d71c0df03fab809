#pragma once
// Runs a saved search's conditions against item names, for where the shell cannot run
// the saved search itself. It reads the file the search box wrote (SearchBuilder): the
// conditions between <conditions> and </conditions> and the scope's include path.
//
// A name is split into words at every character that is not a letter or a digit
// ("Invoice 2009.pdf" is "invoice", "2009", "pdf"); case is ignored. A "wordmatch" leaf
// matches when a word of the name begins with the term ("inv" finds "Invoice"); a term
// of several words ("2009.pdf") needs them in a row, the last one as a beginning. A
// "word eq" leaf (a quoted phrase) matches when its words appear in a row as whole
// words. A term without any letter or digit matches a name that holds it as it stands.
// Portable; the walk over the folders is the caller's.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// The search box nests one group per change between AND and OR, so a long query nests
// thousands deep: conditions are copied, destroyed, read and matched without recursion.
struct SearchCondition {
  enum class Kind { kLeaf, kNot, kAnd, kOr };
  Kind kind = Kind::kLeaf;
  // Leaves only: the operator and the value as written, references resolved.
  std::u16string op;
  std::u16string value;
  std::vector<SearchCondition> children;

  SearchCondition() = default;
  SearchCondition(const SearchCondition& other);
  SearchCondition(SearchCondition&&) noexcept = default;
  SearchCondition& operator=(const SearchCondition& other);
  SearchCondition& operator=(SearchCondition&&) noexcept = default;
  ~SearchCondition();
};

// How deep a file's conditions may nest. The longest query the search box takes
// (32 767 characters) nests fewer than 10 000 deep; only a file made otherwise goes deeper.
inline constexpr size_t kMaxConditionNesting = 65536;

struct ParsedSavedSearch {
  SearchCondition condition;
  std::u16string scopePath;
};

// None when the text holds no conditions the matcher understands, or they nest deeper
// than kMaxConditionNesting.
std::optional<ParsedSavedSearch> ParseSavedSearch(std::u16string_view fileText);

// The words of a text as the matcher compares them: lower case, in order.
std::vector<std::u16string> NameWords(std::u16string_view text);

// A condition made ready for many names: each leaf's words are split once.
class NameMatcher {
 public:
  explicit NameMatcher(const SearchCondition& condition);
  ~NameMatcher();
  NameMatcher(NameMatcher&&) noexcept;
  NameMatcher& operator=(NameMatcher&&) noexcept;
  bool Matches(std::u16string_view name) const;

 private:
  struct Node;
  struct Tree;
  std::unique_ptr<Tree> tree_;
};

}  // namespace qel
