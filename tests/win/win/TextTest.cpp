// The text of a hand-over in the system's code page: a UTF-8 system (65001) carries
// every name, a Western one (1252) only its own characters, never a look-alike.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win/Text.h"

namespace qel {
namespace {

struct ConversionCase {
  const char* name;
  UINT codePage;
  const wchar_t* text;
  bool carried;
  const char* bytes;  // when carried
};

class AnsiConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(AnsiConversion, CarriesWhatTheCodePageCanAndRefusesTheRest) {
  const ConversionCase& c = GetParam();
  std::string ansi = "stale";
  ASSERT_EQ(WideToAnsi(c.text, ansi, c.codePage), c.carried);
  if (!c.carried) return;
  EXPECT_EQ(ansi, c.bytes);
  EXPECT_EQ(AnsiToWide(ansi, c.codePage), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiConversion,
    testing::Values(
        ConversionCase{"Utf8Ascii", 65001, L"C:\\windows", true, "C:\\windows"},
        ConversionCase{"Utf8Accented", 65001, L"C:\\Stra\u00DFe", true, "C:\\Stra\xC3\x9F" "e"},
        ConversionCase{"Utf8Chinese", 65001, L"C:\\\u4E2D\u6587", true, "C:\\\xE4\xB8\xAD\xE6\x96\x87"},
        ConversionCase{"Utf8SurrogatePair", 65001, L"C:\\\xD83D\xDE00", true, "C:\\\xF0\x9F\x98\x80"},
        ConversionCase{"Utf8LoneSurrogate", 65001, L"C:\\\xD800x", false, ""},
        ConversionCase{"Western", 1252, L"C:\\Stra\u00DFe \u20AC", true, "C:\\Stra\xDF" "e \x80"},
        ConversionCase{"WesternChinese", 1252, L"C:\\\u4E2D\u6587", false, ""},
        // Best fit would write "A" and name another folder.
        ConversionCase{"WesternLookAlike", 1252, L"C:\\\u0100", false, ""}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

TEST(AnsiConversionOfTheSystem, TheDefaultIsTheSystemCodePage) {
  std::string ansi, system;
  ASSERT_TRUE(WideToAnsi(L"C:\\windows", ansi));
  ASSERT_TRUE(WideToAnsi(L"C:\\windows", system, GetACP()));
  EXPECT_EQ(ansi, system);
  std::string empty = "stale";
  EXPECT_TRUE(WideToAnsi(L"", empty, 65001));
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace qel
