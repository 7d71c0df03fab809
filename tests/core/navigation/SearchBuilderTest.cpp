/*
 * Follows a typed query along its path: split into marked terms, grouped into nested conditions,
 * written as a saved search file, then read back. Tables of rows pin the single stages, and later
 * tests join them to show that the query, the scope path and the scope name come back from the
 * file's comments. Small helpers turn terms and conditions into plain strings that can be compared
 * and printed. The naming of saved searches, their results folders and the UTF-8 conversions
 * follow.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/SearchInfo.h"
#include "navigation/SearchBuilder.h"
#include "navigation/SearchMatcher.h"
#include "XmlCheck.h"

namespace qel {
namespace {

// Terms as one string: "a b|OR -c" is a plain, b marked OR, c marked NOT; "[x y]" is a
// phrase.
std::string Describe(const std::vector<QueryTerm>& terms) {
  std::string out;
  for (const QueryTerm& term : terms) {
    if (!out.empty()) out += ' ';
    if (term.mark == TermMark::kOr) out += "|";
    if (term.mark == TermMark::kNot) out += "-";
    std::string text = ToUtf8(term.text);
    // Brackets show that a term holds a space, not that quotes were typed: a quoted a-b prints
    // without them.
    out += text.find(' ') != std::string::npos ? "[" + text + "]" : text;
  }
  return out;
}

// A mark belongs to the term after it, so a OR b OR c gives a plain, then b and c marked OR. A
// keyword or hyphen with no term after it leaves nothing. Quotes shield spaces without ending a
// term: x"y z"w is the single term xy zw.
TEST(SplitQuery, WordsPhrasesAndMarksAsTyped) {
  struct Row {
    const char16_t* query;
    const char* terms;
  } rows[] = {
      {u"invoice 2009", "invoice 2009"},
      {u"a AND b", "a b"},
      {u"a OR b", "a |b"},
      {u"a OR b OR c", "a |b |c"},
      {u"a NOT b", "a -b"},
      {u"a -b", "a -b"},
      {u"a - b", "a -b"},
      {u"-old report", "-old report"},
      {u"a b OR c", "a b |c"},
      {u"a OR -b", "a |b"},  // one mark only: OR wins
      {u"NOT a", "-a"},
      {u"a OR  b", "a b"},   // two spaces clear the OR flag
      {u"a - b", "a -b"},    // the space right after a hyphen keeps its NOT...
      {u"a -  b", "a b"},    // ...the next one clears it
      {u"a NOT  b", "a b"},
      {u"re-port", "re-port"},  // a hyphen inside a word is part of it
      {u"e-mail -ban-ana x-", "e-mail -ban-ana x-"},
      {u"--a", "-a"},
      {u"\"invoice 2009\" paid", "[invoice 2009] paid"},
      {u"\"a-b\"", "a-b"},
      {u"\"open quote rest", "[open quote rest]"},
      {u"x\"y z\"w", "[xy zw]"},
      {u"or and not", "or and not"},  // keywords only in upper case
      {u"Or", "Or"},
      {u"(a+b)", "(a+b)"},
      {u"\"OR\" b", "|b"},  // the quotes go; the word is still the keyword
      {u"a\tb", "a\tb"},   // only the space separates
      {u"OR", ""},
      {u"AND NOT", ""},
      {u"   ", ""},
      {u"", ""},
      {u"-", ""},
      {u"\"\"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(Describe(SplitQuery(row.query)), row.terms) << ToUtf8(row.query);
}

// The value goes in as given, so a caller passes text that is already escaped, as in the
// Tom&amp;Jerry row. Lines are compared as strings, so even the order of the attributes counts.
std::string Leaf(const std::string& op, const std::string& value) {
  return "<condition type=\"leafCondition\" property=\"System.Generic.String\" propertyType=\"string\" operator=\"" +
         op + "\" value=\"" + value + "\" valuetype=\"System.StructuredQueryType.String\"><attributes/></condition>";
}
std::string Not(const std::string& leaf) { return "<condition type=\"notCondition\"><attributes/>" + leaf + "</condition>"; }
// The opening tag of a group is a line by itself and needs a matching kEnd later in the list,
// whereas a leaf, negated or not, is one closed line.
const std::string kAnd = "<condition type=\"andCondition\"><attributes/>";
const std::string kOr = "<condition type=\"orCondition\"><attributes/>";
const std::string kEnd = "</condition>";
std::string W(const std::string& value) { return Leaf("wordmatch", value); }

std::vector<std::string> Conditions(const char16_t* query) {
  std::vector<std::string> lines;
  for (const std::u16string& line : ConditionLines(SplitQuery(query))) lines.push_back(ToUtf8(line));
  return lines;
}

// A change between AND and OR wraps everything so far in a new group. For a OR b c, or(a, b) comes
// first, then c joins by AND, giving and(or(a, b), c). The same join again extends the open group,
// so a OR b OR c is one group of three. A NOT term joins by AND with its leaf negated. Opening
// tags stand before the first leaf, outermost first: a b OR c d begins with and, or, and.
TEST(ConditionLines, GroupsTermsLeftToRightWithoutPrecedence) {
  struct Row {
    const char16_t* query;
    std::vector<std::string> lines;
  } rows[] = {
      {u"invoice", {W("invoice")}},
      {u"-invoice", {Not(W("invoice"))}},
      {u"OR invoice", {W("invoice")}},  // nothing before it to join
      {u"\"invoice 2009\"", {Leaf("word eq", "invoice 2009")}},
      {u"invoice 2009", {kAnd, W("invoice"), W("2009"), kEnd}},
      {u"-old report", {kAnd, Not(W("old")), W("report"), kEnd}},
      {u"a -b", {kAnd, W("a"), Not(W("b")), kEnd}},
      {u"a OR b OR c", {kOr, W("a"), W("b"), W("c"), kEnd}},
      {u"-a OR b", {kOr, Not(W("a")), W("b"), kEnd}},
      {u"a b OR c", {kOr, kAnd, W("a"), W("b"), kEnd, W("c"), kEnd}},
      {u"a OR b c", {kAnd, kOr, W("a"), W("b"), kEnd, W("c"), kEnd}},
      {u"a OR b -c d", {kAnd, kOr, W("a"), W("b"), kEnd, Not(W("c")), W("d"), kEnd}},
      {u"a b OR c d", {kAnd, kOr, kAnd, W("a"), W("b"), kEnd, W("c"), kEnd, W("d"), kEnd}},
      {u"-a b OR c", {kOr, kAnd, Not(W("a")), W("b"), kEnd, W("c"), kEnd}},
      {u"Tom&Jerry", {W("Tom&amp;Jerry")}},
      {u"%op%", {W("wordmatch")}},  // the operator goes in after the value
  };
  for (const Row& row : rows) EXPECT_EQ(Conditions(row.query), row.lines) << ToUtf8(row.query);
}

TEST(BuildQueryLines, TheWholeFileForTwoWordsInDocuments) {
  std::vector<std::u16string> lines = BuildQueryLines(u"invoice 2009", u"Documents", u"C:\\Users\\me\\Documents");
  // Query, scope path and scope name stand in the three comments in that order, and the path comes
  // again in the include element that sets the scope. The line breaks are part of the comparison,
  // the one after the root's closing tag included.
  std::string expected =
      "<?xml version=\"1.0\"?><persistedQuery version=\"1.0\">\r\n"
      "<!--invoice 2009-->\r\n"
      "<!--C:\\Users\\me\\Documents-->\r\n"
      "<!--Documents-->\r\n"
      "<viewInfo viewMode=\"icons\" iconSize=\"32\" stackIconSize=\"0\" displayName=\"Search Results in Documents\" "
      "autoListFlags=\"0\">\r\n"
      "<visibleColumns><column viewField=\"System.ItemNameDisplay\"/><column viewField=\"System.DateModified\"/>"
      "<column viewField=\"System.ItemTypeText\"/><column viewField=\"System.Size\"/>\r\n"
      "<column viewField=\"System.ItemFolderPathDisplayNarrow\"/></visibleColumns><sortList>"
      "<sort viewField=\"System.ItemNameDisplay\" direction=\"descending\"/>\r\n"
      "<sort viewField=\"System.DateModified\" direction=\"descending\"/>"
      "<sort viewField=\"System.Search.Rank\" direction=\"descending\"/></sortList></viewInfo><query><conditions>\r\n" +
      kAnd + "\r\n" + W("invoice") + "\r\n" + W("2009") + "\r\n" + kEnd + "\r\n" +
      "</conditions><kindList><kind name=\"item\"/></kindList><providers>"
      "<provider clsid=\"{88CF4A86-5D7A-48EB-B53E-EA388A390096}\"/></providers>"
      "<scope><include path=\"C:\\Users\\me\\Documents\"/></scope></query></persistedQuery>\r\n";
  EXPECT_EQ(SavedSearchFileText(lines), expected);
  // The quotes of a phrase stay in the record of the query but not in the value.
  std::string phrase = SavedSearchFileText(BuildQueryLines(u"\"invoice 2009\"", u"D", u"C:\\D"));
  EXPECT_NE(phrase.find("<!--\"invoice 2009\"-->\r\n"), std::string::npos);
  EXPECT_NE(phrase.find(Leaf("word eq", "invoice 2009")), std::string::npos);
}

// An empty list is the sign that there is nothing to search for, so no file with empty conditions
// is built. The last query combines quotes around nothing with a hyphen that has no word after it.
TEST(BuildQueryLines, NoTermNoLines) {
  for (const char16_t* query : {u"", u"   ", u"OR", u"AND NOT", u"NOT", u"\"\" -"})
    EXPECT_TRUE(BuildQueryLines(query, u"Documents", u"C:\\Documents").empty()) << ToUtf8(query);
}

TEST(BuildQueryLines, UnicodeIsWrittenAsUtf8WithoutByteOrderMark) {
  std::string text = SavedSearchFileText(BuildQueryLines(u"r\u00e9sum\u00e9 \U0001F600", u"\u6587\u6863", u"C:\\\u6587\u6863"));
  // With a start position of 0, rfind can match at the very beginning alone, so a byte order mark
  // before the declaration would make this fail.
  EXPECT_NE(text.rfind("<?xml", 0), std::string::npos);
  EXPECT_NE(text.find("<!--r\xC3\xA9sum\xC3\xA9 \xF0\x9F\x98\x80-->"), std::string::npos);
  EXPECT_NE(text.find("<!--\xE6\x96\x87\xE6\xA1\xA3-->"), std::string::npos);
}

// Whatever the query and the scope hold, the file is well-formed and its record gives
// the texts back unchanged.
TEST(BuildQueryLines, HostileTextsStayWellFormedAndComeBackUnchanged) {
  // The rows aim at the places where text meets markup: hyphens that a comment may not hold,
  // ampersands and angle brackets in attribute values, the tilde that the comment encoding uses
  // itself, and names between percent signs, which must reach the record unreplaced.
  struct Row {
    const char16_t* query;
    const char16_t* scopeName;
    const char16_t* scopePath;
  } rows[] = {
      {u"a<b c>d \"e&f\" --", u"Tom & Jerry", u"C:\\Tom & Jerry"},
      {u"<!-- x -->", u"A", u"C:\\a-"},
      {u"-->", u"--", u"C:\\--\\---\\"},
      {u"x-", u"y-", u"C:\\z-"},
      {u"-~ --~ a-~-", u"~-", u"C:\\-~"},
      {u"&amp; &lt; &#60; &", u"&", u"C:\\&amp;"},
      {u"\"<\" OR \">\" -\"&\"", u"N", u"\\\\server\\share & co"},
      {u"]]> <![CDATA[ x", u"]]>", u"C:\\]]>"},
      {u"a' 'b", u"it's", u"C:\\it's"},
      {u"%op% %query% %path% %disp%", u"%disp%", u"%path%"},
      {u"--- x", u"-", u"-"},
  };
  for (const Row& row : rows) {
    std::string text = SavedSearchFileText(BuildQueryLines(row.query, row.scopeName, row.scopePath));
    std::string problem = test::XmlProblem(text);
    EXPECT_EQ(problem, "") << ToUtf8(row.query) << "\n" << text;
    SearchInfo info = ReadSearchInfo(text);
    EXPECT_EQ(info.outcome, SearchInfo::Outcome::Loaded);
    EXPECT_EQ(info.query, ToUtf8(row.query));
    EXPECT_EQ(info.scopePath, ToUtf8(row.scopePath));
    EXPECT_EQ(info.scopeName, ToUtf8(row.scopeName));
  }
}

// A query pasted with control characters (tabs, line breaks, others) or the two
// non-characters still writes a well-formed file: the control characters count as blanks
// between words, the non-characters become U+FFFD, and the record gives back the query
// as written, one line, splitting into the same terms.
TEST(BuildQueryLines, ControlCharactersInTheQueryCountAsBlanks) {
  using namespace std::string_literals;
  struct Row {
    // A counted string is needed because the first row holds a NUL, at which a plain pointer would
    // end; the s suffix keeps the full length. There the carriage return and the NUL become two
    // blanks in the record.
    std::u16string query;
    std::string recorded;
    std::string terms;
  } rows[] = {
      {u"holi<!\r\0day ph\x91\x8b"s, "holi<!  day ph\xC2\x91\xC2\x8B", "holi<! day ph\xC2\x91\xC2\x8B"},
      {u"a\tb OR\nc", "a b OR c", "a b |c"},
      {u"\"x\x01y\" -\x1Fz", "\"x y\" - z", "[x y] -z"},
      {u"\x0B\x0C", "  ", ""},
      {u"a\uFFFEb \uFFFF", "a\xEF\xBF\xBD" "b \xEF\xBF\xBD", "a\xEF\xBF\xBD" "b \xEF\xBF\xBD"},
      // Lone surrogates that only the quote between them parts are no pair in the conditions.
      {u"\xD800\"\xDC00\"", "\xEF\xBF\xBD\"\xEF\xBF\xBD\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Row& row : rows) {
    std::vector<std::u16string> lines = BuildQueryLines(row.query, u"Data", u"C:\\Data");
    if (row.terms.empty()) {
      EXPECT_TRUE(lines.empty()) << row.recorded;
      continue;
    }
    std::string text = SavedSearchFileText(lines);
    EXPECT_EQ(test::XmlProblem(text), "") << text;
    SearchInfo info = ReadSearchInfo(text);
    EXPECT_EQ(info.outcome, SearchInfo::Outcome::Loaded);
    EXPECT_EQ(info.query, row.recorded);
    std::vector<QueryTerm> terms = SplitQuery(FromUtf8(info.query));
    EXPECT_EQ(Describe(terms), row.terms);
    std::optional<ParsedSavedSearch> parsed = ParseSavedSearch(FromUtf8(text));
    ASSERT_TRUE(parsed) << text;
    std::vector<std::u16string> values;
    std::vector<const SearchCondition*> pending{&parsed->condition};
    while (!pending.empty()) {
      const SearchCondition* condition = pending.back();
      pending.pop_back();
      if (condition->kind == SearchCondition::Kind::kLeaf) values.push_back(condition->value);
      // Children go on the stack last to first, so the leftmost is popped next and the leaf values
      // come out in query order, as the comparison by index below needs.
      for (auto child = condition->children.rbegin(); child != condition->children.rend(); ++child)
        pending.push_back(&*child);
    }
    ASSERT_EQ(values.size(), terms.size()) << text;
    for (size_t i = 0; i < terms.size(); ++i) EXPECT_EQ(ToUtf8(values[i]), ToUtf8(terms[i].text));
  }
}

// The checker the tests above rely on finds the faults an unescaped text would make.
TEST(XmlCheck, FindsWhatBreaksADocument) {
  EXPECT_EQ(test::XmlProblem("<?xml version=\"1.0\"?><a x=\"1\"><!--c--><b/>t&amp;&#60;</a>\r\n"), "");
  for (const char* bad : {"<a x=\"<\"/>", "<a x=\"\"\"/>", "<a>&</a>", "<a>&nbsp;</a>", "<a><!-- -- --></a>",
                          "<a><!--x---></a>", "<a></b>", "<a>", "<a/><b/>", "<a x=\"1\" x=\"2\"/>", "<a>]]></a>",
                          "<a>\x01</a>", "<a>\xC3</a>", "<a x=1/>"})
    EXPECT_NE(test::XmlProblem(bad), "") << bad;
}

TEST(CommentText, OnlyTextsThatACommentCannotHoldChange) {
  // A tilde is slipped in after a hyphen that is followed by another hyphen, a tilde or the end:
  // x- becomes x-~. Decoding drops a tilde that directly follows a hyphen, which is why -~ must
  // turn into -~~; left alone, it would come back as a bare hyphen.
  struct Row {
    const char16_t* text;
    const char16_t* written;
  } rows[] = {
      {u"invoice 2009", u"invoice 2009"},
      {u"a - b -c", u"a - b -c"},
      {u"C:\\Users\\x-y", u"C:\\Users\\x-y"},
      {u"a--b", u"a-~-b"},
      {u"x-", u"x-~"},
      {u"-~", u"-~~"},
      {u"---", u"-~-~-~"},
      {u"~", u"~"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(EncodeCommentText(row.text), row.written) << ToUtf8(row.text);
    EXPECT_EQ(DecodeCommentText(ToUtf8(row.written)), ToUtf8(row.text));
  }
}

TEST(SavedSearchFileName, NumbersFromTwoWhileTaken) {
  // The set stands in for the disk, and the lambda captures it by reference, so an insert below
  // changes what the next call finds taken. Numbering is separate for another scope name: Music is
  // free and gets no number.
  std::set<std::u16string> taken;
  auto exists = [&](const std::u16string& path) { return taken.count(path) != 0; };
  const std::u16string folder = u"C:\\Data\\Qel Vantrel\\Searches\\";
  std::u16string first = SavedSearchFileName(folder, u"Documents", exists);
  EXPECT_EQ(first, folder + u"Search Results in Documents.search-ms");
  taken.insert(first);
  std::u16string second = SavedSearchFileName(folder, u"Documents", exists);
  EXPECT_EQ(second, folder + u"Search Results (2) in Documents.search-ms");
  taken.insert(second);
  EXPECT_EQ(SavedSearchFileName(folder, u"Documents", exists), folder + u"Search Results (3) in Documents.search-ms");
  EXPECT_EQ(SavedSearchFileName(folder, u"Music", exists), folder + u"Search Results in Music.search-ms");
}

// The two functions undo each other for a direct child of the searches folder. Removing the
// extension keeps earlier dots, so A.b.search-ms gives A.b. On the way back the folder is compared
// without regard to case, and the result keeps the case of the path given. A deeper path, a saved
// search itself or the folder alone is no results folder.
TEST(ResultsFolder, BesideTheSavedSearchAndRecognisedOnlyThere) {
  const std::u16string folder = u"C:\\Data\\Qel Vantrel\\Searches\\";
  EXPECT_EQ(ResultsFolderOf(folder + u"Search Results in A.b.search-ms"), folder + u"Search Results in A.b");
  struct Row {
    std::u16string path;
    std::u16string savedSearch;
  } rows[] = {
      {folder + u"Search Results in Docs", folder + u"Search Results in Docs.search-ms"},
      {u"c:\\data\\qel vantrel\\searches\\R", u"c:\\data\\qel vantrel\\searches\\R.search-ms"},
      {folder + u"Sub\\Deeper", u""},
      {folder + u"X.search-ms", u""},
      {folder, u""},
      {u"C:\\Data\\Qel Vantrel\\Searches", u""},
      {u"C:\\Other\\Search Results in Docs", u""},
  };
  for (const Row& row : rows) EXPECT_EQ(SavedSearchOfResultsFolder(row.path, folder), row.savedSearch) << ToUtf8(row.path);
  EXPECT_EQ(SavedSearchOfResultsFolder(folder + u"R", u""), u"");
  EXPECT_TRUE(IsSavedSearchPath(u"C:\\x\\A.Search-MS"));
  EXPECT_FALSE(IsSavedSearchPath(u"C:\\x.search-ms\\A"));
}

// A surrogate without its partner has no UTF-8 form and is written as the three bytes of U+FFFD.
// In the other direction 0xC3 announces a second byte that is absent, so it is read as one U+FFFD.
TEST(Utf8, RoundTripsAndReplacesWhatCannotBeWritten) {
  std::u16string text = u"a\u00e9\u20ac\U0001F600z";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(FromUtf8("a\xC3"), u"a\uFFFD");
}

}  // namespace
}  // namespace qel
