// The search box driven as a user drives it: F3 (or a click on the box's place), the
// words, Enter. Checked by the saved-search files in the Searches folder, by what the
// tab shows (its caption and the view's items) and by the text the box shows again
// when the tab comes back to a search. Wine's shell cannot open a saved search, so the
// items here are the ones the program found itself.
#include <windows.h>
#include <commctrl.h>
#include <msxml2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "navigation/SearchBox.h"
#include "shell/Files.h"
#include "win/Handles.h"

namespace qel::test {
namespace {

std::wstring SearchesPath() { return SuiteDataFolder() + L"Searches\\"; }

// The folder with everything inside it.
void RemoveTree(const std::wstring& folder) {
  std::wstring from = folder + L'\0';
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  SHFileOperationW(&op);
}

std::string ReadBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The entries straight inside the Searches folder.
std::vector<std::wstring> SearchesEntries() {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data{};
  qel::unique_find find(FindFirstFileW((SearchesPath() + L"*").c_str(), &data));
  if (!find) return names;
  do {
    std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find.get(), &data));
  std::sort(names.begin(), names.end());
  return names;
}

// msxml's verdict on a file: empty when it parses, else its reason.
std::wstring XmlParserError(const std::wstring& path) {
  static const CLSID kDomDocument30 = {0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};
  static const IID kXmlDomDocument = {0x2933bf81, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
  IXMLDOMDocument* document = nullptr;
  if (FAILED(CoCreateInstance(kDomDocument30, nullptr, CLSCTX_INPROC_SERVER, kXmlDomDocument,
                              reinterpret_cast<void**>(&document))))
    return L"no XML parser";
  document->put_async(VARIANT_FALSE);
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocString(path.c_str());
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

// The items of another process's list view, sorted.
std::vector<std::wstring> ViewItemTexts(HWND list) {
  std::vector<std::wstring> texts = ListViewTexts(list);
  std::sort(texts.begin(), texts.end());
  return texts;
}

// A shortcut's item may show with or without its ".lnk": compare without it.
std::vector<std::wstring> WithoutLinkExtension(std::vector<std::wstring> texts) {
  for (std::wstring& text : texts)
    if (text.size() > 4 && _wcsicmp(text.c_str() + text.size() - 4, L".lnk") == 0) text.resize(text.size() - 4);
  std::sort(texts.begin(), texts.end());
  return texts;
}

HWND SearchEditOf(HWND main) {
  HWND found = nullptr;
  EnumChildWindows(
      main,
      [](HWND child, LPARAM lp) -> BOOL {
        if (ClassOf(child) != L"TQelAeroEdit" || GetDlgCtrlID(child) != static_cast<int>(SearchBox::kEditId))
          return TRUE;
        *reinterpret_cast<HWND*>(lp) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// "Documents" with an invoice at the top, an old invoice one level down, a report two
// levels down and another invoice three levels down.
class Search : public ProgramTest {
 protected:
  Search() : ProgramTest(L"Search", {}, StartFolder::kProgramDefault) {}
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    RemoveTree(SearchesPath().substr(0, SearchesPath().size() - 1));
    documents_ = MakeFolder(L"Documents");
    MakeFolder(L"Documents\\Archive\\2008\\Q4");
    MakeFile(L"Documents\\Invoice 2009.pdf");
    MakeFile(L"Documents\\Archive\\old invoice.txt");
    MakeFile(L"Documents\\Archive\\2008\\report.doc");
    MakeFile(L"Documents\\Archive\\2008\\Q4\\Invoice 2009.pdf");
    MakeFile(L"Documents\\e-mail to Ann.txt");
    SetProgramString(L"SetRoot", documents_);
  }
  void TearDown() override {
    second_.reset();
    ProgramTest::TearDown();
    RemoveTree(SearchesPath().substr(0, SearchesPath().size() - 1));
  }

  HWND StartOnDocuments() {
    HWND main = Start(L"Documents");
    if (!main) return nullptr;
    EXPECT_TRUE(WaitUntil([&] { return VisibleFolderView(main) != nullptr; }));
    return main;
  }

  // The window with the keyboard focus in the program's GUI thread.
  static HWND FocusOf(HWND main) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) ? info.hwndFocus : nullptr;
  }

  // F3, the words, Enter (or Ctrl+Enter), as typed.
  static void TypeSearch(HWND main, const std::wstring& query, bool ctrl = false) {
    Foreground(main);
    PressKey(VK_F3);
    // Looked for until it shows: a new window makes the box once its first folder painted.
    HWND edit = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      edit = SearchEditOf(main);
      return edit && IsWindowVisible(edit) && FocusOf(main) == edit;
    }, 5000)) << query;
    TypeText(query);
    EXPECT_TRUE(WaitUntil([&] { return EditText(edit) == query; })) << query;
    PressKey(VK_RETURN, ctrl);
  }

  // Waits for the saved search `name` and for the tab to show its results; the items of
  // the view, sorted.
  std::vector<std::wstring> ResultsOf(HWND main, const std::wstring& name, size_t expectedCount) {
    const std::wstring caption = name.substr(0, name.size() - std::wstring(L".search-ms").size());
    EXPECT_TRUE(WaitUntil([&] { return FileExists(SearchesPath() + name); })) << name;
    EXPECT_TRUE(WaitForTitle(main, Title(caption))) << name;
    std::vector<std::wstring> items;
    WaitUntil([&] {
      HWND list = VisibleFolderView(main);
      items = list ? ViewItemTexts(list) : std::vector<std::wstring>();
      return items.size() == expectedCount;
    });
    return WithoutLinkExtension(items);
  }

  std::wstring documents_;
  std::unique_ptr<RunningProgram> second_;
};

TEST_F(Search, TwoWordsWriteAnAndOfTwoLeavesAndTheTabShowsTheMatchesAtEveryDepth) {
  HWND main = StartOnDocuments();
  TypeSearch(main, L"invoice 2009");
  std::vector<std::wstring> items = ResultsOf(main, L"Search Results in Documents.search-ms", 2);
  EXPECT_EQ(items, (std::vector<std::wstring>{L"Invoice 2009.pdf", L"Invoice 2009.pdf (2)"}));
  std::string file = ReadBytes(SearchesPath() + L"Search Results in Documents.search-ms");
  EXPECT_EQ(file.substr(0, 5), "<?xml");  // no byte-order mark
  // Eight fixed lines, the and-group's four, the closing line: each ends with CR LF.
  EXPECT_EQ(CountOf(file, "\r\n"), 13);
  EXPECT_EQ(CountOf(file, "\n"), 13);
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  EXPECT_EQ(CountOf(file, "type=\"andCondition\""), 1);
  EXPECT_EQ(CountOf(file, "operator=\"wordmatch\""), 2);
  EXPECT_NE(file.find("<!--" + std::string("invoice 2009") + "-->"), std::string::npos);
  EXPECT_EQ(XmlParserError(SearchesPath() + L"Search Results in Documents.search-ms"), L"");
  EXPECT_TRUE(TabTexts(main) == std::vector<std::wstring>{L"Search Results in Documents"});

  // The same search again gets the next number.
  TypeSearch(main, L"invoice 2009");
  items = ResultsOf(main, L"Search Results (2) in Documents.search-ms", 2);
  EXPECT_EQ(items, (std::vector<std::wstring>{L"Invoice 2009.pdf", L"Invoice 2009.pdf (2)"}));
}

// Each search starts from the results of the one before, so each also shows that the
// results view searches the first folder again and names the file after it.
TEST_F(Search, EachQueryShowsExactlyItsMatches) {
  struct Row {
    const wchar_t* query;
    const char* conditions;  // what the file's conditions must hold
    std::vector<std::wstring> items;
  } rows[] = {
      {L"\"invoice 2009\"", "operator=\"word eq\" value=\"invoice 2009\"",
       {L"Invoice 2009.pdf", L"Invoice 2009.pdf (2)"}},
      {L"-old invoice", "<condition type=\"notCondition\"><attributes/><condition type=\"leafCondition\"",
       {L"Invoice 2009.pdf", L"Invoice 2009.pdf (2)"}},
      {L"report OR old OR 2008", "<condition type=\"orCondition\"><attributes/>\r\n",
       {L"2008", L"old invoice.txt", L"report.doc"}},
      {L"invoice txt OR report",
       "<condition type=\"orCondition\"><attributes/>\r\n<condition type=\"andCondition\"><attributes/>\r\n",
       {L"old invoice.txt", L"report.doc"}},
      {L"or", "value=\"or\"", {}},
      // A hyphen inside a word is part of it: no exclusion of everything else.
      {L"e-mail", "operator=\"wordmatch\" value=\"e-mail\"", {L"e-mail to Ann.txt"}},
  };
  HWND main = StartOnDocuments();
  int number = 1;
  for (const Row& row : rows) {
    TypeSearch(main, row.query);
    std::wstring name = number == 1 ? L"Search Results in Documents.search-ms"
                                    : L"Search Results (" + std::to_wstring(number) + L") in Documents.search-ms";
    ++number;
    std::vector<std::wstring> items = ResultsOf(main, name, row.items.size());
    EXPECT_EQ(items, row.items) << row.query;
    std::string file = ReadBytes(SearchesPath() + name);
    EXPECT_NE(file.find(row.conditions), std::string::npos) << row.query << "\n" << file;
    EXPECT_NE(file.find("<include path=\""), std::string::npos);
    EXPECT_NE(file.find("\\Documents\"/></scope>"), std::string::npos) << row.query;
    EXPECT_EQ(EditText(SearchEditOf(main)), row.query);
  }
}

TEST_F(Search, QueriesWithoutTermsWriteNothingAndGoBackToTheFolder) {
  HWND main = StartOnDocuments();
  TypeSearch(main, L"report");
  ResultsOf(main, L"Search Results in Documents.search-ms", 1);
  int number = 2;
  for (const wchar_t* query : {L"OR", L"AND NOT", L"   "}) {
    size_t entries = SearchesEntries().size();
    TypeSearch(main, query);
    // From the results, a query without terms goes back to the searched folder.
    EXPECT_TRUE(WaitForTitle(main, Title(L"Documents"))) << query;
    EXPECT_EQ(SearchesEntries().size(), entries) << query;
    // A search from there takes the next number: nothing was written in between.
    TypeSearch(main, L"report");
    ResultsOf(main, L"Search Results (" + std::to_wstring(number++) + L") in Documents.search-ms", 1);
  }
  EXPECT_EQ(SearchesEntries().size(), 8u);
}

// Whatever is typed, the file parses, and coming back to the results puts the query
// back into the box as typed.
TEST_F(Search, AHostileQueryWritesWellFormedXmlAndComesBackUnchanged) {
  const std::wstring query = L"<a> \"b&c\" x--y invoice\" -- ->";
  HWND main = StartOnDocuments();
  TypeSearch(main, query);
  ResultsOf(main, L"Search Results in Documents.search-ms", 0);
  EXPECT_EQ(XmlParserError(SearchesPath() + L"Search Results in Documents.search-ms"), L"");
  HWND edit = SearchEditOf(main);
  // Another text, then back and forth: the results put the query back.
  TypeSearch(main, L"OR");
  EXPECT_TRUE(WaitForTitle(main, Title(L"Documents")));
  EXPECT_EQ(EditText(edit), L"OR");
  PressKey(VK_LEFT, false, false, true);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Search Results in Documents")));
  EXPECT_TRUE(WaitUntil([&] { return EditText(edit) == query; })) << EditText(edit);
}

// Matches in many folders come in batches while the tab already shows the results
// folder: the view takes in the shortcuts made after it was filled.
TEST_F(Search, ManyMatchesInManyFoldersAllShow) {
  for (int a = 0; a < 20; ++a) {
    std::wstring folder = L"Documents\\Bulk\\f" + std::to_wstring(a);
    MakeFolder(folder);
    for (int i = 0; i < 100; ++i)
      MakeFile(folder + (i % 10 == 3 ? L"\\bill " : L"\\note ") + std::to_wstring(a * 1000 + i) + L".txt");
  }
  HWND main = StartOnDocuments();
  TypeSearch(main, L"bill");
  std::vector<std::wstring> items = ResultsOf(main, L"Search Results in Documents.search-ms", 200);
  EXPECT_EQ(items.size(), 200u);
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const std::wstring& item) { return item.rfind(L"bill ", 0) == 0; }),
            200);
}

// A file where the Searches folder should be: Enter says that the saved search cannot be
// written and why, and the tab stays on its folder.
TEST_F(Search, ASearchThatCannotWriteItsSavedSearchSaysWhy) {
  const std::wstring searches = SearchesPath().substr(0, SearchesPath().size() - 1);
  {
    unique_file file(CreateFileW(searches.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file);
  }
  HWND main = StartOnDocuments();
  TypeSearch(main, L"invoice");
  HWND warning = WaitForDialogTitled(program_->id(), L"Search Not Saved");
  ASSERT_NE(warning, nullptr);
  const std::wstring head = L"Could not write the saved search \"" + SearchesPath() + L"Search Results in Documents.search-ms\": ";
  EXPECT_TRUE(std::ranges::any_of(ChildTexts(warning), [&](const std::wstring& text) {
    return text.rfind(head, 0) == 0 && text.size() > head.size();
  }));
  SendMessageW(warning, TDM_CLICK_BUTTON, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(warning); }));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Documents")));
  EXPECT_TRUE(FileExists(searches));
}

TEST_F(Search, CtrlEnterSearchesIntoANewTab) {
  HWND main = StartOnDocuments();
  TypeSearch(main, L"report", true);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Documents", L"Search Results in Documents"}));
  std::vector<std::wstring> items = ResultsOf(main, L"Search Results in Documents.search-ms", 1);
  EXPECT_EQ(items, (std::vector<std::wstring>{L"report.doc"}));
}

// Explorer's keys for the search box: each opens it with the keys in it.
TEST_F(Search, CtrlEAndCtrlFOpenTheBox) {
  HWND main = StartOnDocuments();
  for (char key : {'E', 'F'}) {
    SCOPED_TRACE(key);
    Foreground(main);
    PressKey(key, true);
    HWND edit = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      edit = SearchEditOf(main);
      return edit && IsWindowVisible(edit) && FocusOf(main) == edit;
    }, 5000));
    TypeText(L"report");
    EXPECT_TRUE(WaitUntil([&] { return EditText(edit) == L"report"; })) << Narrow(EditText(edit));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(edit); }));
  }
}

// Visible top-level windows of other processes whose title names `name`.
int OtherWindowsNaming(DWORD ownProcess, const std::wstring& name) {
  struct Look {
    DWORD own;
    const std::wstring* name;
    int found = 0;
  } look{ownProcess, &name};
  EnumWindows(
      [](HWND window, LPARAM lp) -> BOOL {
        auto* look = reinterpret_cast<Look*>(lp);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != look->own && process != GetCurrentProcessId() && IsWindowVisible(window) &&
            WindowText(window).find(*look->name) != std::wstring::npos)
          ++look->found;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&look));
  return look.found;
}

// A folder the window found itself opens in the tab on Enter, in a new tab on Ctrl+Enter;
// never in another program's window.
TEST_F(Search, AFolderInTheResultsOpensInTheTabOnEnterAndInANewTabOnCtrlEnter) {
  HWND main = StartOnDocuments();
  TypeSearch(main, L"2008");
  ASSERT_EQ(ResultsOf(main, L"Search Results in Documents.search-ms", 1), (std::vector<std::wstring>{L"2008"}));
  const std::wstring results = Title(L"Search Results in Documents");
  for (bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl ? "Ctrl+Enter" : "Enter");
    Foreground(main);
    HWND view = VisibleFolderView(main);
    RECT client{};
    GetClientRect(view, &client);
    ClickWindow(view, client.right - 5, client.bottom - 5);
    PressKey(VK_HOME);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }));
    PressKey(VK_RETURN, ctrl);
    if (ctrl) {
      EXPECT_TRUE(WaitForTabTexts(main, {L"Search Results in Documents", L"2008"})) << [&] {
        std::string tabs;
        for (const std::wstring& tab : TabTexts(main)) tabs += Narrow(tab) + "|";
        return tabs + Narrow(WindowText(main));
      }();
    } else {
      EXPECT_TRUE(WaitForTitle(main, Title(L"2008")));
      PressKey(VK_LEFT, false, false, true);
      ASSERT_TRUE(WaitForTitle(main, results));
      ASSERT_TRUE(WaitUntil([&] { return VisibleFolderView(main) && ListViewTexts(VisibleFolderView(main)).size() == 1; }));
    }
    EXPECT_EQ(OtherWindowsNaming(program_->id(), L"2008"), 0);
  }
}

TEST_F(Search, EscClosesTheBoxAndKeepsItsText) {
  HWND main = StartOnDocuments();
  Foreground(main);
  PressKey(VK_F3);
  HWND edit = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    edit = SearchEditOf(main);
    return edit && IsWindowVisible(edit);
  }, 3000));
  TypeText(L"draft");
  ASSERT_TRUE(WaitUntil([&] { return EditText(edit) == L"draft"; }));
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(edit) && !IsWindowEnabled(edit); }));
  EXPECT_TRUE(SearchesEntries().empty());
  // F3 again opens it with the text kept; F3 once more closes it.
  PressKey(VK_F3);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(edit) != 0; }));
  EXPECT_EQ(EditText(edit), L"draft");
  PressKey(VK_F3);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(edit); }));
}

TEST_F(Search, OnlyTheLastWindowToCloseDeletesTheSavedSearches) {
  HWND main = StartOnDocuments();
  TypeSearch(main, L"invoice");
  ResultsOf(main, L"Search Results in Documents.search-ms", 3);
  second_ = std::make_unique<RunningProgram>();
  HWND other = second_->WaitForMainWindow();
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(WaitForTitle(other, Title(L"Documents")));
  PostMessageW(other, WM_CLOSE, 0, 0);
  EXPECT_EQ(second_->WaitForExit(), 0u);
  std::vector<std::wstring> entries = SearchesEntries();
  EXPECT_EQ(entries, (std::vector<std::wstring>{L"Search Results in Documents", L"Search Results in Documents.search-ms"}));
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program_->WaitForExit(), 0u);
  EXPECT_TRUE(SearchesEntries().empty());
}

}  // namespace
}  // namespace qel::test
