/*
 * Checks how ReadSearchInfo takes a query, a scope path and a scope name from the second to fourth
 * lines of a saved search, each wrapped in an XML comment. The outcome tells loaded fields from a
 * file to ignore and from one that clears the search box.
 */
#include <gtest/gtest.h>

#include "host/SearchInfo.h"

namespace qel {
namespace {

using Outcome = SearchInfo::Outcome;

TEST(SearchInfo, ReadsTheThreeCommentLinesOfAFileTheProgramWrote) {
  std::string file =
      "<?xml version=\"1.0\"?>\r\n"
      "<!--report \xC3\xA9t\xC3\xA9 OR draft-->\r\n"
      "<!--C:\\Users\\me\\Documents-->\r\n"
      "<!--Documents-->\r\n"
      "<persistedQuery version=\"1.0\">\r\n";
  SearchInfo info = ReadSearchInfo(file);
  EXPECT_EQ(info.outcome, Outcome::Loaded);
  EXPECT_EQ(info.query, "report \xC3\xA9t\xC3\xA9 OR draft");
  EXPECT_EQ(info.scopePath, "C:\\Users\\me\\Documents");
  EXPECT_EQ(info.scopeName, "Documents");
}

TEST(SearchInfo, OnlyTheFirstCommentMarkersAreRemovedAndAnyLineEndWorks) {
  // Removing the first opening and closing marker turns "<!--a-->b-->" into "ab-->". An empty
  // comment gives an empty path but still counts as loaded, and the fourth line needs no closing
  // marker.
  SearchInfo info = ReadSearchInfo("x\n<!--a-->b-->\r<!---->\n<!--n<!--\nrest");
  EXPECT_EQ(info.outcome, Outcome::Loaded);
  EXPECT_EQ(info.query, "ab-->");
  EXPECT_EQ(info.scopePath, "");
  EXPECT_EQ(info.scopeName, "n<!--");
}

TEST(SearchInfo, ShortFilesChangeNothingAndANonCommentLineClearsTheSearchBox) {
  struct Row {
    const char* text;
    Outcome outcome;
  } rows[] = {
      {"", Outcome::Unchanged},
      {"a\r\n<!--q-->\r\n<!--p-->\r\n<!--n-->\r\n", Outcome::Unchanged},
      {"a\r\n<!--q-->\r\n<!--p-->\r\nn\r\nmore\r\n", Outcome::ClearSearchBox},
      {"a\r\nq\r\n<!--p-->\r\n<!--n-->\r\nmore", Outcome::ClearSearchBox},
      {"a\r\n <!--q-->\r\n<!--p-->\r\n<!--n-->\r\nmore", Outcome::ClearSearchBox},
  };
  // Four complete lines are not enough: text has to follow the fourth, as "more" does. A leading
  // space already makes a line no comment.
  for (const Row& r : rows) {
    SearchInfo info = ReadSearchInfo(r.text);
    EXPECT_EQ(info.outcome, r.outcome) << r.text;
    EXPECT_TRUE(info.query.empty() && info.scopePath.empty() && info.scopeName.empty()) << r.text;
  }
}

}  // namespace
}  // namespace qel
