// Saved-search files as a tab that arrives at one reads them: any ".search-ms" file the
// user opens, not only the program's own. Reading the record of the search and the
// conditions never fails on any text, and the conditions read, made ready for names,
// match names without failing either. Input: the file's bytes.
#include <algorithm>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "host/SearchInfo.h"
#include "navigation/SearchMatcher.h"

using namespace qel;

namespace {

size_t Depth(const SearchCondition& root) {
  size_t deepest = 0;
  std::vector<std::pair<const SearchCondition*, size_t>> pending{{&root, 1}};
  while (!pending.empty()) {
    auto [condition, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (const SearchCondition& child : condition->children) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file = fuzz::Bytes(data, size);
  SearchInfo info = ReadSearchInfo(file);
  if (info.outcome != SearchInfo::Outcome::Loaded)
    FUZZ_CHECK(info.query.empty() && info.scopePath.empty() && info.scopeName.empty());
  for (const std::string* text : {&info.query, &info.scopePath, &info.scopeName})
    FUZZ_CHECK(text->size() <= size && text->find_first_of("\r\n") == std::string::npos);

  std::optional<ParsedSavedSearch> parsed = ParseSavedSearch(fuzz::Text(file));
  if (!parsed) return 0;
  // The groups, a leaf inside them, and the AND of several conditions side by side.
  FUZZ_CHECK(Depth(parsed->condition) <= kMaxConditionNesting + 2);
  NameMatcher matcher(parsed->condition);
  for (std::u16string_view name : {u"", u"Invoice 2009.pdf", u"a", u"report-final (2).docx"}) matcher.Matches(name);
  for (const std::u16string& word : NameWords(parsed->scopePath)) FUZZ_CHECK(!word.empty());
  return 0;
}
