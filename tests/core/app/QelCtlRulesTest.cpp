/*
 * Checks ParseCtlArguments, which takes the arguments without the program's name and gives either
 * a verb with its operands and an empty error, or kInvalid with a one-line error. Operands a verb
 * does not take stay empty.
 */
#include "app/QelCtlRules.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(QelCtlRules, EachCommandTakesItsOperands) {
  struct Case {
    std::vector<std::u16string> args;
    CtlVerb verb;
    std::u16string path, masks;
  } cases[] = {
      {{u"open", u"C:\\Data"}, CtlVerb::kOpen, u"C:\\Data", u""},
      {{u"tab", u"C:\\"}, CtlVerb::kTab, u"C:\\", u""},
      {{u"filter", u"C:\\Data", u"*.jpg;*.png"}, CtlVerb::kFilter, u"C:\\Data", u"*.jpg;*.png"},
      {{u"up"}, CtlVerb::kUp, u"", u""},
      {{u"path"}, CtlVerb::kPath, u"", u""},
      {{u"--help"}, CtlVerb::kHelp, u"", u""},
      {{u"/?"}, CtlVerb::kHelp, u"", u""},
  };
  for (const Case& c : cases) {
    CtlCommand command = ParseCtlArguments(c.args);
    EXPECT_EQ(command.verb, c.verb) << std::string(c.args[0].begin(), c.args[0].end());
    EXPECT_EQ(command.path, c.path);
    EXPECT_EQ(command.masks, c.masks);
    EXPECT_TRUE(command.error.empty());
  }
}

TEST(QelCtlRules, AWrongCommandLineSaysWhyInOneLine) {
  // The number of operands must fit exactly, and an empty folder counts as a wrong one. Verbs keep
  // their case, so "OPEN" is as unknown as "opne".
  const std::vector<std::u16string> wrong[] = {
      {}, {u"opne", u"C:\\"}, {u"open"}, {u"open", u"C:\\", u"D:\\"}, {u"open", u""}, {u"filter", u"C:\\"},
      {u"up", u"now"}, {u"OPEN", u"C:\\"},
  };
  for (const auto& args : wrong) {
    CtlCommand command = ParseCtlArguments(args);
    EXPECT_EQ(command.verb, CtlVerb::kInvalid);
    EXPECT_FALSE(command.error.empty());
    EXPECT_EQ(command.error.find(u'\n'), std::u16string::npos);
  }
  // The error for a known verb with missing operands shows how that verb is written.
  EXPECT_NE(ParseCtlArguments({u"filter", u"C:\\"}).error.find(u"qelctl filter FOLDER MASKS"), std::u16string::npos);
}

}  // namespace
}  // namespace qel
