// The search box's query split into terms and grouped into the saved search's condition
// lines, for any text: every term is a word or phrase (never empty, never a keyword),
// there is a line for a query exactly when it holds a term, each term has its leaf in
// order (wrapped in NOT where marked), and the groups open and close in balance, the
// outermost first. Reading the file back is SavedSearchRoundTrip's. Input: the query
// (on the first line, as SavedSearchRoundTrip's inputs have it).
#include "FuzzInput.h"

using namespace qel;

namespace {

bool Starts(std::u16string_view line, std::u16string_view head) { return line.substr(0, head.size()) == head; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string query = fuzz::Lines(fuzz::Bytes(data, size))[0];
  std::vector<QueryTerm> terms = SplitQuery(query);
  for (const QueryTerm& term : terms) {
    FUZZ_CHECK(!term.text.empty());
    FUZZ_CHECK(term.text != u"AND" && term.text != u"OR" && term.text != u"NOT");
    FUZZ_CHECK(term.text.find(u'"') == std::u16string::npos);
  }
  std::vector<std::u16string> lines = ConditionLines(terms);
  FUZZ_CHECK(lines.empty() == terms.empty());
  constexpr std::u16string_view kLeaf = u"<condition type=\"leafCondition\"";
  constexpr std::u16string_view kNot = u"<condition type=\"notCondition\"><attributes/><condition type=\"leafCondition\"";
  constexpr std::u16string_view kGroup = u"<condition type=\"";
  size_t term = 0, open = 0, opened = 0;
  bool inBody = false;
  for (const std::u16string& line : lines) {
    if (Starts(line, kLeaf) || Starts(line, kNot)) {
      FUZZ_CHECK(term < terms.size());
      FUZZ_CHECK(Starts(line, kNot) == (terms[term].mark == TermMark::kNot));
      // A term holding "%op%" has the operator written there.
      FUZZ_CHECK(line.find(EscapeXmlAttribute(terms[term].text)) != std::u16string::npos ||
                 terms[term].text.find(u"%op%") != std::u16string::npos);
      ++term;
      inBody = true;
    } else if (line == u"</condition>") {
      FUZZ_CHECK(open > 0);
      --open;
      inBody = true;
    } else {
      // A group's opening: they all come before the first leaf.
      FUZZ_CHECK(Starts(line, kGroup) && !inBody);
      ++open;
      ++opened;
    }
  }
  FUZZ_CHECK(term == terms.size());
  FUZZ_CHECK(open == 0);
  FUZZ_CHECK(terms.empty() || opened < terms.size());
  return 0;
}
