/*
 * Runs queries end to end over a fixed list of file names: a query is built into a saved search
 * file, the file's text is parsed back, and the matcher made from the parsed conditions picks the
 * names. Matching is thus tested on what is really written rather than on hand-made condition
 * trees. Later tests go to the limits of the parser, with malformed text, very deep groups and the
 * nesting bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "navigation/SearchBuilder.h"
#include "navigation/SearchMatcher.h"

namespace qel {
namespace {

// Results list the names in this order, so an added or moved entry can change the expected strings
// below. The name reinvoice.txt holds invoice inside a word and must stay out of its results.
const std::vector<std::u16string> kNames = {
    u"Invoice 2009.pdf", u"old invoice.txt", u"report.doc", u"Invoices", u"reinvoice.txt",
    u"2009-invoice-final.PDF", u"\u00c9t\u00e9 r\u00e9sum\u00e9.txt", u"a&b <c>.txt", u"notes",
};

// The names the query finds, read from the very file the search box writes.
std::string Found(const char16_t* query) {
  std::string text = SavedSearchFileText(BuildQueryLines(query, u"Docs", u"C:\\Docs"));
  std::optional<ParsedSavedSearch> parsed = ParseSavedSearch(FromUtf8(text));
  // The marker keeps a file that could not be parsed apart from a query that finds no name.
  if (!parsed) return "<unreadable>";
  NameMatcher matcher(parsed->condition);
  std::string found;
  for (const std::u16string& name : kNames) {
    if (!matcher.Matches(name)) continue;
    if (!found.empty()) found += " | ";
    found += ToUtf8(name);
  }
  return found;
}

TEST(NameMatcher, WordmatchFindsWordsThatBeginWithTheTermIgnoringCase) {
  EXPECT_EQ(Found(u"invoice"), "Invoice 2009.pdf | old invoice.txt | Invoices | 2009-invoice-final.PDF");
  EXPECT_EQ(Found(u"INV"), "Invoice 2009.pdf | old invoice.txt | Invoices | 2009-invoice-final.PDF");
  EXPECT_EQ(Found(u"voice"), "");  // inside a word is not the beginning of one
  EXPECT_EQ(Found(u"pdf"), "Invoice 2009.pdf | 2009-invoice-final.PDF");
  EXPECT_EQ(Found(u"\u00e9t\u00e9"), "\u00c9t\u00e9 r\u00e9sum\u00e9.txt");
  EXPECT_EQ(Found(u"R\u00c9SUM"), "\u00c9t\u00e9 r\u00e9sum\u00e9.txt");
}

// The last word of such a term may be a mere beginning: 2009.pd becomes 2009 and pd, and pd fits
// pdf right after 2009. The other name with 2009 has invoice next, so it is left out.
TEST(NameMatcher, TermsOfSeveralWordsNeedThemInARow) {
  EXPECT_EQ(Found(u"2009.pd"), "Invoice 2009.pdf");
  EXPECT_EQ(Found(u"invoice.t"), "old invoice.txt");
  // A term without letters or digits is looked for as it stands.
  EXPECT_EQ(Found(u"&"), "a&b <c>.txt");
  EXPECT_EQ(Found(u"<c>"), "a&b <c>.txt");
}

TEST(NameMatcher, PhrasesMatchWholeWordsInARow) {
  EXPECT_EQ(Found(u"\"invoice 2009\""), "Invoice 2009.pdf");
  EXPECT_EQ(Found(u"\"old invoice\""), "old invoice.txt");
  // Unlike a plain term, a phrase needs its last word whole, so invo does not fit invoice.
  EXPECT_EQ(Found(u"\"old invo\""), "");
  EXPECT_EQ(Found(u"\"invoice old\""), "");
  EXPECT_EQ(Found(u"\"2009 invoice\""), "2009-invoice-final.PDF");
}

TEST(NameMatcher, AndOrNotAsWritten) {
  EXPECT_EQ(Found(u"invoice 2009"), "Invoice 2009.pdf | 2009-invoice-final.PDF");
  EXPECT_EQ(Found(u"-old invoice"), "Invoice 2009.pdf | Invoices | 2009-invoice-final.PDF");
  EXPECT_EQ(Found(u"invoice -pdf"), "old invoice.txt | Invoices");
  EXPECT_EQ(Found(u"report OR notes OR old"), "old invoice.txt | report.doc | notes");
  // (invoice AND txt) OR report
  EXPECT_EQ(Found(u"invoice txt OR report"), "old invoice.txt | report.doc");
  // (report OR invoice) AND txt
  EXPECT_EQ(Found(u"report OR invoice txt"), "old invoice.txt");
  // The name reinvoice.txt is listed because its word does not begin with invoice, so the NOT lets
  // it through.
  EXPECT_EQ(Found(u"-invoice"), "report.doc | reinvoice.txt | \u00c9t\u00e9 r\u00e9sum\u00e9.txt | a&b <c>.txt | notes");
  EXPECT_EQ(Found(u"or"), "");  // a word here, found in no name
  // A hyphen inside a word joins its parts in a row; it excludes nothing.
  EXPECT_EQ(Found(u"invoice-final"), "2009-invoice-final.PDF");
  EXPECT_EQ(Found(u"old-invoice"), "old invoice.txt");
  EXPECT_EQ(Found(u"invoice-old"), "");
}

TEST(ParseSavedSearch, ReadsTheScopeAndRefusesWhatItDoesNotKnow) {
  std::string text = SavedSearchFileText(BuildQueryLines(u"a", u"Tom & Jerry", u"C:\\Tom & \"Jerry\""));
  std::optional<ParsedSavedSearch> parsed = ParseSavedSearch(FromUtf8(text));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->scopePath, u"C:\\Tom & \"Jerry\"");
  EXPECT_EQ(parsed->condition.kind, SearchCondition::Kind::kLeaf);
  EXPECT_EQ(parsed->condition.value, u"a");
  for (const char16_t* bad : {u"", u"<conditions></conditions>", u"<conditions><condition type=\"x\"/></conditions>",
                              u"<conditions><condition type=\"andCondition\"><attributes/></condition></conditions>",
                              u"<conditions><condition type=\"notCondition\"><attributes/>"})
    EXPECT_FALSE(ParseSavedSearch(bad)) << ToUtf8(bad);
}

std::u16string Numbered(size_t number) {
  std::string digits = std::to_string(number);
  std::u16string word(1, u'n');
  word.append(digits.begin(), digits.end());
  return word;
}

// "n0 OR n1 n2 OR n3 n4 ...": each change between OR and AND nests the groups one deeper.
TEST(ParseSavedSearch, AQueryOfAThousandOrGroupsIsReadBackWholeAndMatchesLeftToRight) {
  std::u16string query = Numbered(0);
  // Entry i tells how term i joins what stands before it. Entry 0 is a filler, since the first
  // term has nothing to join.
  std::vector<bool> joinedByOr{false};
  for (size_t i = 1; i <= 2000; ++i) {
    query += i % 2 ? u" OR " : u" ";
    query += Numbered(i);
    joinedByOr.push_back(i % 2 == 1);
  }
  std::string text = SavedSearchFileText(BuildQueryLines(query, u"Docs", u"C:\\Docs"));
  std::optional<ParsedSavedSearch> parsed = ParseSavedSearch(FromUtf8(text));
  ASSERT_TRUE(parsed);
  size_t leaves = 0;
  // An explicit stack walks the tree, because recursion would go as deep as the 2000 nested
  // groups.
  std::vector<const SearchCondition*> pending{&parsed->condition};
  while (!pending.empty()) {
    const SearchCondition* condition = pending.back();
    pending.pop_back();
    if (condition->kind == SearchCondition::Kind::kLeaf) ++leaves;
    for (const SearchCondition& child : condition->children) pending.push_back(&child);
  }
  EXPECT_EQ(leaves, joinedByOr.size());

  NameMatcher matcher(parsed->condition);
  // The copy gets its own matcher to show that copying a tree this deep keeps it whole.
  SearchCondition copy = parsed->condition;
  NameMatcher fromCopy(copy);
  for (const char16_t* name : {u"n2000", u"n1999 n2000", u"n1999", u"n0 n2000", u"n1998 n2000", u"none"}) {
    std::vector<std::u16string> words = NameWords(name);
    bool expected = false;
    // Folds the terms strictly from the left: for n1999 n2000, term 1999 turns the result true by
    // OR and term 2000 keeps it by AND, while n1999 alone ends false. Whole words are compared
    // here, although a term also fits a beginning (n1 finds n1999); for the names listed both ways
    // agree.
    for (size_t i = 0; i < joinedByOr.size(); ++i) {
      bool has = std::find(words.begin(), words.end(), Numbered(i)) != words.end();
      expected = i == 0 ? has : joinedByOr[i] ? (expected || has) : (expected && has);
    }
    EXPECT_EQ(matcher.Matches(name), expected) << ToUtf8(name);
    EXPECT_EQ(fromCopy.Matches(name), expected) << ToUtf8(name);
  }
}

// Only a file made by hand nests deeper than the bound; it is refused, not a crash.
TEST(ParseSavedSearch, NestingBeyondTheBoundIsRefused) {
  auto nested = [](size_t groups) {
    std::u16string text = u"<conditions>";
    for (size_t i = 0; i < groups; ++i) text += u"<condition type=\"notCondition\">";
    text += u"<condition type=\"leafCondition\" operator=\"wordmatch\" value=\"a\"/>";
    for (size_t i = 0; i < groups; ++i) text += u"</condition>";
    return text + u"</conditions>";
  };
  std::optional<ParsedSavedSearch> deepest = ParseSavedSearch(nested(kMaxConditionNesting));
  ASSERT_TRUE(deepest);
  // Each group negates what it holds, so an even number of them cancels out and the name a
  // matches, while an odd number excludes it.
  EXPECT_EQ(NameMatcher(deepest->condition).Matches(u"a"), kMaxConditionNesting % 2 == 0);
  EXPECT_FALSE(ParseSavedSearch(nested(kMaxConditionNesting + 1)));
}

TEST(NameWords, SplitAtEverythingButLettersAndDigits) {
  // The words come out in lower case, and an underscore separates just as a hyphen or a dot does.
  EXPECT_EQ(NameWords(u"My_File-2009 (copy).TXT"),
            (std::vector<std::u16string>{u"my", u"file", u"2009", u"copy", u"txt"}));
  EXPECT_EQ(NameWords(u"\u0416\u0443\u043a.doc"), (std::vector<std::u16string>{u"\u0436\u0443\u043a", u"doc"}));
}

}  // namespace
}  // namespace qel
