// The saved-search file the search box's query becomes, and the two readers of that
// file: the record of the search that a tab arriving at it reads back, and the program's
// own matcher that reads the conditions where the shell cannot run the search. Input:
// the query, then the scope's name and path on the next lines. Whenever the query holds
// a term, the file is well-formed XML, the record gives the query back, and the
// conditions hold the query's terms in order, negated where marked NOT: every file the
// program writes, it reads back whole. (SearchQuery fuzzes the splitting on its own.)
// A run costs in proportion to the query's length, so inputs stay short enough for ten
// million runs in an hour; long queries are the splitter's and the native tests'.
// Fuzz options: -max_len=256
#include "FuzzInput.h"
#include "host/SearchInfo.h"
#include "navigation/SearchBuilder.h"
#include "navigation/SearchMatcher.h"
#include "shell/PathText.h"

using namespace qel;

namespace {

bool NotACharacter(char16_t c) { return c == 0xFFFE || c == 0xFFFF; }

// The query as the file records it: control characters count as blanks, the two
// non-characters become U+FFFD (as a lone surrogate does in UTF-8).
std::u16string Recorded(std::u16string_view query) {
  std::u16string out(query);
  for (char16_t& c : out) {
    if (c < u' ') c = u' ';
    else if (NotACharacter(c)) c = 0xFFFD;
  }
  return FromUtf8(ToUtf8(out));
}

// A folder's name and parsing name hold no control characters and no non-characters.
std::u16string FolderText(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text)
    if (c >= u' ' && !NotACharacter(c)) out += c;
  return out;
}

struct Leaf {
  std::u16string op;
  std::u16string value;
  bool negated;
  bool operator==(const Leaf&) const = default;
};

// The leaves in the order the file has them, without recursion: the groups nest deep.
std::vector<Leaf> LeavesOf(const SearchCondition& root) {
  std::vector<Leaf> leaves;
  std::vector<std::pair<const SearchCondition*, bool>> pending{{&root, false}};
  while (!pending.empty()) {
    auto [condition, negated] = pending.back();
    pending.pop_back();
    if (condition->kind == SearchCondition::Kind::kLeaf) {
      leaves.push_back({condition->op, condition->value, negated});
      continue;
    }
    for (auto child = condition->children.rbegin(); child != condition->children.rend(); ++child)
      pending.emplace_back(&*child, condition->kind == SearchCondition::Kind::kNot);
  }
  return leaves;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::u16string> parts = fuzz::Lines(fuzz::Bytes(data, size));
  const std::u16string& query = parts[0];
  // The scope name is the folder's display name without the characters a file name cannot hold.
  std::u16string scopeName = RemoveInvalidNameChars(FolderText(parts.size() > 1 ? parts[1] : u"Data"));
  std::u16string scopePath = FolderText(parts.size() > 2 ? parts[2] : u"C:\\Data");

  std::u16string recorded = Recorded(query);
  std::vector<QueryTerm> written = SplitQuery(recorded);
  std::vector<std::u16string> lines = BuildQueryLines(query, scopeName, scopePath);
  FUZZ_CHECK(lines.empty() == written.empty());
  if (lines.empty()) return 0;
  std::string file = SavedSearchFileText(lines);
  std::string problem = fuzz::XmlProblem(file);
  if (!problem.empty()) {
    std::fprintf(stderr, "not well-formed: %s\n", problem.c_str());
    FUZZ_CHECK(problem.empty());
  }

  SearchInfo info = ReadSearchInfo(file);
  FUZZ_CHECK(info.outcome == SearchInfo::Outcome::Loaded);
  FUZZ_CHECK(FromUtf8(info.query) == recorded);
  FUZZ_CHECK(info.scopePath == ToUtf8(scopePath));
  FUZZ_CHECK(info.scopeName == ToUtf8(scopeName));

  std::optional<ParsedSavedSearch> parsed = ParseSavedSearch(FromUtf8(file));
  FUZZ_CHECK(parsed.has_value());
  FUZZ_CHECK(parsed->scopePath == FromUtf8(ToUtf8(scopePath)));
  std::vector<Leaf> leaves = LeavesOf(parsed->condition), expected;
  for (const QueryTerm& term : written) {
    // A phrase is matched as words in a row. The operator is filled in after the value,
    // so a term holding "%op%" holds the operator there, as the file has always been written.
    std::u16string op = term.text.find(u' ') != std::u16string::npos ? u"word eq" : u"wordmatch";
    std::u16string value = term.text;
    for (size_t at = value.find(u"%op%"); at != std::u16string::npos; at = value.find(u"%op%", at + op.size()))
      value.replace(at, 4, op);
    expected.push_back({op, value, term.mark == TermMark::kNot});
  }
  FUZZ_CHECK(leaves == expected);
  return 0;
}
