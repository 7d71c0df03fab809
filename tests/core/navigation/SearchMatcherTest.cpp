/*
 * Checks which file names a query finds, going the whole way from typed text to saved search, back
 * through the parser, and into the matcher. A change in the writer or the parser can therefore
 * break the matching tests as well. The remaining tests look at the parser's refusals and at how a
 * name is split into words, which the matching rests on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/SearchBuilder.h"
#include "navigation/SearchMatcher.h"

namespace qel {
namespace {

// Matches are reported in this order, so adding or moving a name changes the expected strings
// below.
const std::vector<std::u16string> kNames = {
    u"Invoice 2009.pdf", u"old invoice.txt", u"report.doc", u"Invoices", u"reinvoice.txt",
    u"2009-invoice-final.PDF", u"\u00c9t\u00e9 r\u00e9sum\u00e9.txt", u"a&b <c>.txt", u"notes",
};

// The names the query finds, read from the very file the search box writes.
std::string Found(const char16_t* query) {
  std::string text = SavedSearchFileText(BuildQueryLines(query, u"Docs", u"C:\\Docs"));
  std::optional<ParsedSavedSearch> parsed = ParseSavedSearch(FromUtf8(text));
  // A marker that equals no expected result, so a parse failure shows as a mismatch instead of
  // passing for an empty search.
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

TEST(NameMatcher, TermsOfSeveralWordsNeedThemInARow) {
  // The term splits into "2009" and "pd", which must be neighbours in the name, and the last may
  // be just the beginning of a word. "2009-invoice-final.PDF" fails because "invoice" follows
  // "2009".
  EXPECT_EQ(Found(u"2009.pd"), "Invoice 2009.pdf");
  EXPECT_EQ(Found(u"invoice.t"), "old invoice.txt");
  // A term without letters or digits is looked for as it stands.
  EXPECT_EQ(Found(u"&"), "a&b <c>.txt");
  EXPECT_EQ(Found(u"<c>"), "a&b <c>.txt");
}

TEST(NameMatcher, PhrasesMatchWholeWordsInARow) {
  EXPECT_EQ(Found(u"\"invoice 2009\""), "Invoice 2009.pdf");
  EXPECT_EQ(Found(u"\"old invoice\""), "old invoice.txt");
  // Unlike a plain term, a phrase does not accept the beginning of a word, so "invo" does not
  // stand for "invoice".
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
  // "reinvoice.txt" stays in, since none of its words begins with "invoice".
  EXPECT_EQ(Found(u"-invoice"), "report.doc | reinvoice.txt | \u00c9t\u00e9 r\u00e9sum\u00e9.txt | a&b <c>.txt | notes");
  EXPECT_EQ(Found(u"or"), "");  // a word here, found in no name
}

TEST(ParseSavedSearch, ReadsTheScopeAndRefusesWhatItDoesNotKnow) {
  std::string text = SavedSearchFileText(BuildQueryLines(u"a", u"Tom & Jerry", u"C:\\Tom & \"Jerry\""));
  std::optional<ParsedSavedSearch> parsed = ParseSavedSearch(FromUtf8(text));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->scopePath, u"C:\\Tom & \"Jerry\"");
  EXPECT_EQ(parsed->condition.kind, SearchCondition::Kind::kLeaf);
  EXPECT_EQ(parsed->condition.value, u"a");
  // Refused are empty input, no condition at all, an unknown type, a group without members, and a
  // negation that is cut off.
  for (const char16_t* bad : {u"", u"<conditions></conditions>", u"<conditions><condition type=\"x\"/></conditions>",
                              u"<conditions><condition type=\"andCondition\"><attributes/></condition></conditions>",
                              u"<conditions><condition type=\"notCondition\"><attributes/>"})
    EXPECT_FALSE(ParseSavedSearch(bad)) << ToUtf8(bad);
}

TEST(NameWords, SplitAtEverythingButLettersAndDigits) {
  EXPECT_EQ(NameWords(u"My_File-2009 (copy).TXT"),
            (std::vector<std::u16string>{u"my", u"file", u"2009", u"copy", u"txt"}));
  // Lower-casing reaches beyond ASCII, here to Cyrillic letters.
  EXPECT_EQ(NameWords(u"\u0416\u0443\u043a.doc"), (std::vector<std::u16string>{u"\u0436\u0443\u043a", u"doc"}));
}

}  // namespace
}  // namespace qel
