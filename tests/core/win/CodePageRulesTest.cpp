#include "win/CodePageRules.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

// UTF-8 takes neither the no-best-fit flag nor the default-character report: asked with
// them, the conversion fails outright (a UTF-8 system could then hand nothing over).
TEST(CodePageRules, EachCodePageGetsOnlyTheChecksItAccepts) {
  struct Row {
    uint32_t codePage;
    bool noBestFit, reportsDefaultChar, failsOnInvalidChars;
  } rows[] = {
      {1252, true, true, false},    // Western
      {932, true, true, false},     // Japanese, double-byte
      {1251, true, true, false},    // Cyrillic
      {65001, false, false, true},  // UTF-8
      {54936, false, false, true},  // GB18030
      {65000, false, false, false}, // UTF-7
      {50220, false, true, false},  // ISO-2022-JP: no flags
      {57002, false, true, false},  // ISCII Devanagari: no flags
      {57011, false, true, false},
      {42, false, true, false},     // Symbol
  };
  for (const Row& r : rows) {
    AnsiConversionRule rule = AnsiConversionRuleFor(r.codePage);
    EXPECT_EQ(rule.noBestFit, r.noBestFit) << r.codePage;
    EXPECT_EQ(rule.reportsDefaultChar, r.reportsDefaultChar) << r.codePage;
    EXPECT_EQ(rule.failsOnInvalidChars, r.failsOnInvalidChars) << r.codePage;
  }
}

}  // namespace
}  // namespace qel
