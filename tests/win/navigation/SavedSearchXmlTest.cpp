// The saved-search files the search box writes, read by the system's XML parser: whatever
// the query and the searched folder's name and path hold, the file parses, and the
// program's record of the search gives the texts back as they were.
#include <windows.h>
#include <msxml2.h>

#include <gtest/gtest.h>

#include <string>

#include "host/SearchInfo.h"
#include "navigation/SearchBuilder.h"

namespace qel {
namespace {

// The parser's complaint about `text`, empty when it parses.
std::wstring ParserError(const std::string& text) {
  static const CLSID kDomDocument30 = {0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};
  static const IID kXmlDomDocument = {0x2933bf81, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
  IXMLDOMDocument* document = nullptr;
  if (FAILED(CoCreateInstance(kDomDocument30, nullptr, CLSCTX_INPROC_SERVER, kXmlDomDocument,
                              reinterpret_cast<void**>(&document))))
    return L"no XML parser";
  document->put_async(VARIANT_FALSE);
  // As bytes, so that the parser reads the UTF-8 itself, as it would from the file.
  SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(text.size()));
  void* data = nullptr;
  SafeArrayAccessData(bytes, &data);
  memcpy(data, text.data(), text.size());
  SafeArrayUnaccessData(bytes);
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_ARRAY | VT_UI1;
  source.parray = bytes;
  VARIANT_BOOL loaded = VARIANT_FALSE;
  HRESULT hr = document->load(source, &loaded);
  std::wstring error;
  if (FAILED(hr) || loaded != VARIANT_TRUE) {
    error = L"not loaded";
    IXMLDOMParseError* parseError = nullptr;
    if (SUCCEEDED(document->get_parseError(&parseError)) && parseError) {
      BSTR reason = nullptr;
      if (SUCCEEDED(parseError->get_reason(&reason)) && reason) error += L": " + std::wstring(reason);
      SysFreeString(reason);
      parseError->Release();
    }
  }
  VariantClear(&source);
  document->Release();
  return error;
}

class SavedSearchXml : public ::testing::Test {
 protected:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(SavedSearchXml, HostileQueriesAndScopesParseAndComeBack) {
  struct Row {
    const char16_t* query;
    const char16_t* scopeName;
    const char16_t* scopePath;
  } rows[] = {
      {u"invoice 2009", u"Documents", u"C:\\users\\me\\Documents"},
      {u"a<b c>d \"e&f\" --", u"Tom & Jerry", u"C:\\Tom & Jerry"},
      {u"<!-- x -->", u"A", u"C:\\a-"},
      {u"-->", u"--", u"C:\\--\\---\\"},
      {u"x- y--", u"y-", u"C:\\z-"},
      {u"-~ --~ a-~-", u"~-", u"C:\\-~"},
      {u"&amp; &lt; &#60; & &#", u"&;", u"C:\\&amp;"},
      {u"\"<\" OR \">\" -\"&\"", u"N", u"\\\\server\\share & <co>"},
      {u"]]> <![CDATA[ x", u"]]>", u"C:\\]]>"},
      {u"a' 'b <?pi?>", u"it's", u"C:\\it's \"quoted\""},
      {u"r\u00e9sum\u00e9 \u6587\u6863 \U0001F600", u"\u6587\u6863", u"C:\\\u6587\u6863"},
  };
  for (const Row& row : rows) {
    std::string text = SavedSearchFileText(BuildQueryLines(row.query, row.scopeName, row.scopePath));
    EXPECT_EQ(ParserError(text), L"") << ToUtf8(row.query);
    SearchInfo info = ReadSearchInfo(text);
    EXPECT_EQ(info.query, ToUtf8(row.query));
    EXPECT_EQ(info.scopePath, ToUtf8(row.scopePath));
    EXPECT_EQ(info.scopeName, ToUtf8(row.scopeName));
  }
  // The parser does complain about what the file must avoid.
  EXPECT_NE(ParserError("<?xml version=\"1.0\"?><a><!-- x -- y --></a>"), L"");
  EXPECT_NE(ParserError("<?xml version=\"1.0\"?><a v=\"<\"/>"), L"");
}

}  // namespace
}  // namespace qel
