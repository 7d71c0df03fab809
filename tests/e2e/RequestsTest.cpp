// A folder named on the command line, or handed over by a second process, opens in the
// window; a folder a tab already shows brings that tab forward instead.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "SessionDriver.h"

namespace qel::test {
namespace {

// The tab texts, for messages.
std::string TabList(HWND main) {
  std::string list;
  for (const auto& text : TabTexts(main)) list += (list.empty() ? "" : ", ") + Narrow(text);
  return "tabs: " + list;
}

// The name the shell shows for a folder, as a tab and the title show it.
std::wstring ShellDisplayName(const std::wstring& path) {
  SHFILEINFOW info{};
  SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME);
  return info.szDisplayName;
}

class Requests : public ProgramTest {
 protected:
  Requests() : ProgramTest(L"Root", {L"Alpha", L"Bravo"}) {}
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    MakeFile(L"Alpha\\notes.txt", "");
  }

  // A second process hands `argument` over; the user answers "&Yes, use the existing window".
  void HandOver(const std::wstring& argument) {
    // A backslash before the closing quote would escape it: it is doubled there.
    std::wstring quoted = L"\"" + argument + (argument.back() == L'\\' ? L"\\" : L"") + L"\"";
    RunningProgram second(quoted);
    HWND dialog = second.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    SendMessageW(dialog, TDM_CLICK_BUTTON, 100, 0);
    EXPECT_EQ(second.WaitForExit(), 0u);
  }
};

TEST_F(Requests, CommandLineLocationOpensInsteadOfTheStartFolder) {
  ASSERT_NE(StartOn(Folder(L"Bravo"), L"Bravo"), nullptr);
}

TEST_F(Requests, CommandLineFileOpensItsFolder) {
  RunningProgram program(L"\"" + root_.path() + L"\\Alpha\\notes.txt\"");
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha"}));
}

TEST_F(Requests, UncCommandLineFallsBackToTheStartFolder) {
  RunningProgram program(L"\\\\server\\share\\folder");
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root"}));
}

TEST_F(Requests, HandedOverFolderOpensATabOrSelectsTheTabThatShowsIt) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);

  HandOver(root_.path() + L"\\Alpha");
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));

  // Shown already, written in other letter case and with a trailing backslash.
  std::wstring upper = root_.path();
  for (auto& c : upper) c = static_cast<wchar_t>(towupper(c));
  HandOver(upper + L"\\");
  EXPECT_TRUE(WaitForTitle(main, Title(L"Root")));
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Root", L"Alpha"}));

  // A file: the tab of its folder comes forward.
  HandOver(root_.path() + L"\\Alpha\\notes.txt");
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  EXPECT_EQ(TabTexts(main).size(), 2u);
}

// A tabset handed over opens its tabs, asking first whether they are added, as a dropped
// tabset does; a folder whose name ends in the tabset's extension is a folder, on the first
// start's command line and handed over.
TEST_F(Requests, AHandedOverTabsetOpensItsTabsAndAFolderNamedLikeOneStaysAFolder) {
  const std::wstring set = Folder(L"set1.xtabs");
  WriteBytes(set, TabsetOf({Folder(L"Alpha"), Folder(L"Bravo")}, 1));
  const std::wstring named = MakeFolder(L"Charlie.xtabs");
  HWND main = StartOn(named, L"Charlie.xtabs");
  ASSERT_NE(main, nullptr);

  HandOver(set);
  HWND ask = WaitForDialogTitled(program_->id(), L"Add New Tabs?");
  ASSERT_NE(ask, nullptr) << TabList(main);
  SendMessageW(ask, TDM_CLICK_BUTTON, 100, 0);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Charlie.xtabs", L"Alpha", L"Bravo"})) << TabList(main);

  HandOver(MakeFolder(L"Delta.xtabs"));
  EXPECT_TRUE(WaitForTabTexts(main, {L"Charlie.xtabs", L"Alpha", L"Bravo", L"Delta.xtabs"})) << TabList(main);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Delta.xtabs")));
  EXPECT_EQ(WaitForDialogTitled(program_->id(), L"Add New Tabs?", 0), nullptr);
}

// "/force" before the location opens it in a window of its own, as after it does.
TEST_F(Requests, TheForceSwitchBeforeTheLocationOpensItWithoutAsking) {
  HWND first = Start();
  ASSERT_NE(first, nullptr);
  RunningProgram second(L"/force " + Quoted(Folder(L"Bravo")));
  HWND main = second.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Bravo"})) << TabList(main);
  EXPECT_TRUE(TopLevelWindowsOf(second.id(), L"#32770").empty());
  EXPECT_EQ(TabTexts(first), std::vector<std::wstring>{L"Root"});
}

TEST_F(Requests, TheHelpSwitchDescribesTheCommandLineAndOpensNoWindow) {
  RunningProgram help(L"/?");
  HWND box = help.WaitForDialog();
  ASSERT_NE(box, nullptr);
  std::wstring text = Joined(ChildTexts(box));
  for (const wchar_t* word : {L"/force", L"/filter ", L"/filters", L"/logonrestore", L"/restoresession", L"/dde", L".xtabs"})
    EXPECT_NE(text.find(word), std::wstring::npos) << Narrow(word) << " in " << Narrow(text);
  EXPECT_TRUE(TopLevelWindowsOf(help.id(), L"TEHostClientWin").empty());
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(help.WaitForExit(), 0u);
}

// The shell's verb quotes the folder it passes, a drive root included: "C:\" and
// "C:\Some Folder\". The window opens that folder, and a second process offers it to a
// running window, which opens it too.
struct QuotedPathCase {
  const char* name;
  const wchar_t* underRoot;  // a folder under the scratch root, or none for the drive root
};

class QuotedPath : public Requests, public testing::WithParamInterface<QuotedPathCase> {
 protected:
  // The path with its trailing backslash, and the name its tab shows.
  std::wstring Path() const {
    const QuotedPathCase& c = GetParam();
    return c.underRoot ? root_.Make(c.underRoot) + L"\\" : L"C:\\";
  }
  std::wstring Name() const {
    const QuotedPathCase& c = GetParam();
    if (c.underRoot) return c.underRoot;
    // The shell's name; Wine's unlabelled " (C:)" shows without its blank.
    std::wstring given = ShellDisplayName(L"C:\\");
    return given.size() == 5 && given.starts_with(L" (") && given.ends_with(L":)") ? given.substr(1) : given;
  }
};

TEST_P(QuotedPath, OpensInANewWindow) {
  std::wstring name = Name();
  ASSERT_FALSE(name.empty());
  RunningProgram program(Quoted(Path()));
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTabTexts(main, {name})) << TabTexts(main).size();
  EXPECT_TRUE(WaitForTitle(main, Title(name))) << WindowText(main);
}

TEST_P(QuotedPath, OpensInTheRunningWindow) {
  std::wstring name = Name();
  HWND main = Start();
  ASSERT_NE(main, nullptr);

  RunningProgram second(Quoted(Path()));
  HWND dialog = second.WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(dialog), L"Use Existing Window?");
  SendMessageW(dialog, TDM_CLICK_BUTTON, 100, 0);
  EXPECT_EQ(second.WaitForExit(), 0u);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", name}));
  EXPECT_TRUE(WaitForTitle(main, Title(name))) << WindowText(main);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuotedPath,
                         testing::Values(QuotedPathCase{"DriveRoot", nullptr},
                                         QuotedPathCase{"FolderWithABlank", L"Some Folder"}),
                         [](const testing::TestParamInfo<QuotedPathCase>& info) { return std::string(info.param.name); });

// Written with "." and "..", doubled separators or forward slashes, a location names the
// folder it ends in, not the folder the shell's parser would stop at.
struct SpelledCase {
  const char* name;
  const wchar_t* underRoot;
};

class SpelledLocation : public Requests, public testing::WithParamInterface<SpelledCase> {};

// A parser that reads ".." as a name gives a folder that is named like the right one
// but lists nothing: Alpha shows its two items, "x" and "notes.txt".
TEST_P(SpelledLocation, CommandLineOpensTheFolderItNames) {
  root_.Make(L"Alpha\\x");
  RunningProgram program(Quoted(root_.path() + GetParam().underRoot));
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha"))) << WindowText(main);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha"})) << TabList(main);
  EXPECT_TRUE(WaitUntil([&] { return ShownItemCount(main) == 2; })) << ShownItemCount(main) << " items";
}

INSTANTIATE_TEST_SUITE_P(Cases, SpelledLocation,
                         testing::Values(SpelledCase{"DotDot", L"\\Alpha\\x\\.."},
                                         SpelledCase{"DotsAndDoubledSeparators", L"\\Bravo\\..\\\\Alpha\\.\\x\\\\.."},
                                         SpelledCase{"ForwardSlashes", L"/Alpha/x/.."}),
                         [](const testing::TestParamInfo<SpelledCase>& info) { return std::string(info.param.name); });

TEST_F(Requests, HandedOverDotDotOpensTheFolderItNamesAndFindsItsTab) {
  root_.Make(L"Alpha\\x");
  HWND main = Start();
  ASSERT_NE(main, nullptr);

  HandOver(root_.path() + L"\\Alpha\\x\\..");
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha"})) << TabList(main);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  EXPECT_TRUE(WaitUntil([&] { return ShownItemCount(main) == 2; })) << ShownItemCount(main) << " items";

  // The tab that shows Root comes forward for a spelling of Root.
  HandOver(root_.path() + L"\\Alpha\\..\\Bravo\\..");
  EXPECT_TRUE(WaitForTitle(main, Title(L"Root")));
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha"})) << TabList(main);
}

// Folders nested so deep that the whole path is longer than 260 characters, made and
// removed through the long-path form, which the ordinary calls cannot reach.
class DeepFolder {
 public:
  explicit DeepFolder(const std::wstring& under) {
    std::wstring path = under + L"\\Long";
    Make(path);
    for (int i = 10; path.size() <= 280; ++i) {
      path += L"\\segment" + std::to_wstring(i);
      Make(path);
    }
    path += L"\\Leaf";
    Make(path);
    path_ = path;
  }
  ~DeepFolder() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) RemoveDirectoryW((L"\\\\?\\" + *it).c_str());
  }
  const std::wstring& path() const { return path_; }
  bool Exists() const {
    DWORD attributes = GetFileAttributesW((L"\\\\?\\" + path_).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

 private:
  void Make(const std::wstring& path) {
    CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr);
    made_.push_back(path);
  }
  std::vector<std::wstring> made_;
  std::wstring path_;
};

// A path the shell cannot take whole never opens one of its ancestors: either its own
// folder opens, or nothing does, as for a missing path ("Path Not Found", then the window
// opens its start folder). The start folder here lies outside the deep path.
TEST_F(Requests, CommandLineLongerThan260CharactersOpensThatFolderOrTheStartFolder) {
  SetProgramString(L"SetRoot", root_.Make(L"Start"));
  DeepFolder deep(root_.path());
  ASSERT_GT(deep.path().size(), 260u);
  ASSERT_TRUE(deep.Exists());

  RunningProgram program(Quoted(deep.path()));
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitUntil([&] {
    if (HWND warning = WaitForDialogTitled(program.id(), L"Path Not Found", 0))
      SendMessageW(warning, TDM_CLICK_BUTTON, IDOK, 0);
    std::wstring title = WindowText(main);
    auto tabs = TabTexts(main);
    return (title == Title(L"Leaf") && tabs == std::vector<std::wstring>{L"Leaf"}) ||
           (title == Title(L"Start") && tabs == std::vector<std::wstring>{L"Start"});
  })) << WindowText(main);
}

TEST_F(Requests, HandedOverPathLongerThan260CharactersNeverOpensAnAncestor) {
  DeepFolder deep(root_.path());
  ASSERT_TRUE(deep.Exists());
  HWND main = Start();
  ASSERT_NE(main, nullptr);

  HandOver(deep.path());
  // Requests open in the order they come: once Bravo's tab is there, the deep path had
  // its turn.
  HandOver(root_.path() + L"\\Bravo");
  ASSERT_TRUE(WaitForTitle(main, Title(L"Bravo")));
  std::vector<std::wstring> tabs;
  EXPECT_TRUE(WaitUntil([&] {
    tabs = TabTexts(main);
    return tabs == std::vector<std::wstring>{L"Root", L"Bravo"} || tabs == std::vector<std::wstring>{L"Root", L"Leaf", L"Bravo"};
  })) << tabs.size() << " tabs, the second " << (tabs.size() > 1 ? Narrow(tabs[1]) : "");
}

// The running window closes while the second process asks its question: "&Yes" then
// opens the folder in a window of the second process.
TEST_F(Requests, YesAfterTheRunningWindowClosedOpensTheFolderInANewWindow) {
  RunningProgram first;
  HWND firstWindow = first.WaitForMainWindow();
  ASSERT_NE(firstWindow, nullptr);
  RunningProgram second(Quoted(root_.path() + L"\\Alpha"));
  HWND dialog = second.WaitForDialog();
  ASSERT_NE(dialog, nullptr);

  PostMessageW(firstWindow, WM_CLOSE, 0, 0);
  ASSERT_EQ(first.WaitForExit(), 0u);
  SendMessageW(dialog, TDM_CLICK_BUTTON, 100, 0);

  HWND main = second.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
}

// Four programs hand folders over at once, twenty each, as WM_COPYDATA of kind 0. Each
// sender has its answer at once, before any folder opens, and the folders open in the
// order their requests were answered.
TEST_F(Requests, ManySendersAreAnsweredAtOnceAndTheirFoldersOpenInTheOrderAnswered) {
  constexpr int kSenders = 4;
  constexpr int kPerSender = 20;
  struct Request {
    std::wstring name;
    std::string text;  // the folder's path in the ANSI code page
    LARGE_INTEGER before{}, after{};
    DWORD_PTR result = 0;
    bool answered = false;
  };
  std::vector<std::vector<Request>> requests(kSenders, std::vector<Request>(kPerSender));
  for (int s = 0; s < kSenders; ++s)
    for (int r = 0; r < kPerSender; ++r) {
      Request& q = requests[s][r];
      q.name = L"s" + std::to_wstring(s) + L"r" + (r < 10 ? L"0" : L"") + std::to_wstring(r);
      std::wstring path = root_.Make(L"Many\\" + q.name);
      q.text.assign(path.begin(), path.end());  // the scratch path is plain ASCII
    }

  HWND main = Start();
  ASSERT_NE(main, nullptr);

  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  volatile LONG finished = 0;
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s)
    senders.emplace_back([&, s] {
      WaitForSingleObject(go, INFINITE);
      for (Request& q : requests[s]) {
        COPYDATASTRUCT data{0, static_cast<DWORD>(q.text.size()), q.text.data()};
        QueryPerformanceCounter(&q.before);
        // A generous limit keeps a hung window from hanging the test; a second is the goal.
        q.answered = SendMessageTimeoutW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 30000,
                                         &q.result) != 0;
        QueryPerformanceCounter(&q.after);
      }
      InterlockedIncrement(&finished);
    });
  SetEvent(go);
  bool allSent = WaitUntil([&] { return finished == kSenders; }, 2 * 60 * 1000);
  for (auto& t : senders) t.join();
  CloseHandle(go);
  ASSERT_TRUE(allSent);

  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  for (const auto& sender : requests)
    for (const Request& q : sender) {
      EXPECT_TRUE(q.answered && q.result == 1) << Narrow(q.name);
      double ms = 1000.0 * static_cast<double>(q.after.QuadPart - q.before.QuadPart) / frequency.QuadPart;
      EXPECT_LT(ms, 1000.0) << Narrow(q.name) << " waited for its answer";
    }

  ASSERT_TRUE(WaitUntil([&] { return TabTexts(main).size() == 1 + kSenders * kPerSender; }, 3 * 60 * 1000))
      << TabTexts(main).size() << " tabs";
  std::vector<std::wstring> tabs = TabTexts(main);
  auto position = [&](const Request& q) { return std::find(tabs.begin(), tabs.end(), q.name) - tabs.begin(); };
  // Each sender's folders in the order it sent them.
  for (const auto& sender : requests)
    for (int r = 1; r < kPerSender; ++r)
      EXPECT_LT(position(sender[r - 1]), position(sender[r])) << Narrow(sender[r].name);
  // Across senders: a request answered before another was even sent opens before it.
  int outOfOrder = 0;
  std::string example;
  for (const auto& a : requests)
    for (const auto& b : requests)
      for (const Request& x : a)
        for (const Request& y : b)
          if (x.after.QuadPart < y.before.QuadPart && position(x) > position(y)) {
            if (outOfOrder++ == 0)
              example = Narrow(x.name) + " after " + Narrow(y.name);
          }
  EXPECT_EQ(outOfOrder, 0) << example;
}

}  // namespace
}  // namespace qel::test
