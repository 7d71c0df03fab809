// Other programs drive a running window: the shell through DDE, the suite's programs
// through request messages, and users' scripts through qelctl.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "DdeClient.h"
#include "SessionDriver.h"

namespace qel::test {
namespace {


// qelctl's output and exit code.
struct CtlRun {
  DWORD exitCode = STILL_ACTIVE;
  std::string output;
};

CtlRun RunQelCtl(const std::wstring& arguments) {
  std::wstring program = ProgramPath();
  program = program.substr(0, program.find_last_of(L'\\') + 1) + L"qelctl.exe";
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  CreatePipe(&read, &write, &inherit, 0);
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{sizeof(startup)};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  PROCESS_INFORMATION process{};
  CtlRun run;
  BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                nullptr, &startup, &process);
  CloseHandle(write);
  if (started) {
    // Read as it comes, until the client has ended and its output is drained; a window it
    // started must not keep the reading open.
    char buffer[512];
    for (;;) {
      bool ended = WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0;
      DWORD available = 0, got = 0;
      while (PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
             ReadFile(read, buffer, std::min<DWORD>(available, sizeof(buffer)), &got, nullptr) && got > 0)
        run.output.append(buffer, got);
      if (ended) break;
    }
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(read);
  return run;
}

// The names of the items the folder view has selected, as it shows them.
std::vector<std::wstring> SelectedItemTexts(HWND main) {
  HWND list = VisibleFolderView(main);
  if (!list) return {};
  std::vector<std::wstring> texts = ListViewTexts(list), selected;
  for (int i = 0; i < static_cast<int>(texts.size()); ++i)
    if (SendMessageW(list, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED) selected.push_back(texts[i]);
  return selected;
}

bool BeginsWith(const std::vector<std::wstring>& texts, const std::wstring& prefix) {
  return texts.size() == 1 && texts[0].rfind(prefix, 0) == 0;
}

class RemoteRequests : public ProgramTest {
 protected:
  RemoteRequests() : ProgramTest(L"Remote", {L"Alpha", L"Bravo"}) {}
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    alpha_ = Folder(L"Alpha");
    bravo_ = Folder(L"Bravo");
    MakeFile(L"Alpha\\notes.txt", "");
  }

  std::wstring alpha_, bravo_;
};

TEST_F(RemoteRequests, DdeExecuteOpensOrSelectsTheQuotedFolderAndMalformedLinesDoNothing) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  DdeClient shell;
  ASSERT_TRUE(shell.connected());

  EXPECT_TRUE(shell.Execute(L"[ViewFolder(\"" + alpha_ + L"\", " + alpha_ + L", 1)]"));
  EXPECT_TRUE(WaitForTabTexts(main, {L"Remote", L"Alpha"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));

  // Shown already: its tab comes forward, no tab is added.
  EXPECT_TRUE(shell.Execute(L"[ViewFolder(\"" + root_.path() + L"\", " + root_.path() + L", 1)]"));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Remote")));

  for (const std::wstring& line : {std::wstring(L"[ViewFolder(" + bravo_ + L", 1)]"),
                                   std::wstring(L"[ViewFolder(\"" + bravo_ + L", 1)]"), std::wstring(100000, L'x'),
                                   std::wstring(L"\"\"")})
    shell.Execute(line);
  ASSERT_TRUE(Answers(main));
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Remote", L"Alpha"}));

  // The server still answers.
  EXPECT_TRUE(shell.Execute(L"[ViewFolder(\"" + bravo_ + L"\")]"));
  EXPECT_TRUE(WaitForTabTexts(main, {L"Remote", L"Alpha", L"Bravo"}));
}

TEST_F(RemoteRequests, AtomsNavigateOpenTabsAndAnswerThePathAndUpGoesUp) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);

  // Blanks around the location are trimmed; the window deletes every atom it is handed.
  ATOM navigate = GlobalAddAtomW((L"  " + alpha_ + L"\r\n").c_str());
  SendMessageW(main, QM_NAVIGATEATOM, navigate, 0);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  EXPECT_EQ(TabTexts(main), std::vector<std::wstring>{L"Alpha"});
  EXPECT_EQ(GlobalFindAtomW((L"  " + alpha_ + L"\r\n").c_str()), 0);

  ATOM answer = static_cast<ATOM>(SendMessageW(main, QM_GETFOLDERPATHATOM, 0, 0));
  ASSERT_NE(answer, 0);
  wchar_t path[256] = {};
  GlobalGetAtomNameW(answer, path, 256);
  GlobalDeleteAtom(answer);
  EXPECT_EQ(CompareStringOrdinal(path, -1, alpha_.c_str(), -1, TRUE), CSTR_EQUAL) << "the path answered";

  ATOM open = GlobalAddAtomW(bravo_.c_str());
  SendMessageW(main, QM_OPENTABATOM, open, 0);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Bravo"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Bravo")));

  SendMessageW(main, QM_GOUP, 0, 0);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Remote")));
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Alpha", L"Remote"}));
}

TEST_F(RemoteRequests, AnAtomForAWindowWithoutTabsIsStillDeleted) {
  RunningProgram program(L"/dde");
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  const std::wstring name = alpha_ + L"\\.";
  ATOM atom = GlobalAddAtomW(name.c_str());
  SendMessageW(main, QM_NAVIGATEATOM, atom, 0);
  EXPECT_EQ(GlobalFindAtomW(name.c_str()), 0);
  EXPECT_TRUE(TabTexts(main).empty());
}

// The suite's programs write the location into the window's process and send its address.
TEST_F(RemoteRequests, NavigateByAddressReadsOnlyATextInTheWindowsOwnMemory) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, program_->id());
  ASSERT_NE(process, nullptr);

  // Garbage: nothing mapped, the null page, a kernel address, a page without access, and
  // a text that runs into the end of its memory without a zero.
  void* noAccess = VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS);
  char* unterminated = static_cast<char*>(VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  std::string filler(4096, 'C');
  WriteProcessMemory(process, unterminated, filler.data(), filler.size(), nullptr);
  const LPARAM garbage[] = {1, 0x10, static_cast<LPARAM>(0x00007FF0DEAD0000), static_cast<LPARAM>(0xFFFF800000000000),
                            reinterpret_cast<LPARAM>(noAccess), reinterpret_cast<LPARAM>(unterminated)};
  for (LPARAM address : garbage) {
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutW(main, QM_NAVIGATEPTR, 0, address, SMTO_ABORTIFHUNG, 5000, &result))
        << std::hex << address;
  }
  EXPECT_TRUE(program_->Running());
  EXPECT_TRUE(WaitForTitle(main, Title(L"Remote")));

  std::string location(alpha_.begin(), alpha_.end());
  char* text = static_cast<char*>(VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  WriteProcessMemory(process, text, location.c_str(), location.size() + 1, nullptr);
  SendMessageW(main, QM_NAVIGATEPTR, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  CloseHandle(process);
}

TEST_F(RemoteRequests, QelCtlDrivesTheRunningWindowAndStartsOneWhenNoneRuns) {
  // Windows of programs ended just before are gone.
  ASSERT_TRUE(WaitUntil([] { return FindWindowW(L"TEHostClientWin", nullptr) == nullptr; }))
      << "a window runs: " << [] {
           HWND w = FindWindowW(L"TEHostClientWin", nullptr);
           std::wstring t = WindowText(w);
           return std::string(t.begin(), t.end());
         }();
  CtlRun help = RunQelCtl(L"--help");
  EXPECT_EQ(help.exitCode, 0u);
  EXPECT_NE(help.output.find("qelctl tab PATH"), std::string::npos) << help.output;
  CtlRun wrong = RunQelCtl(L"opne C:\\");
  EXPECT_EQ(wrong.exitCode, 2u);
  EXPECT_NE(wrong.output.find("unknown command"), std::string::npos) << wrong.output;
  CtlRun noWindow = RunQelCtl(L"path");
  EXPECT_EQ(noWindow.exitCode, 1u);

  // No window runs: open starts one on the folder.
  EXPECT_EQ(RunQelCtl(L"open \"" + alpha_ + L"\"").exitCode, 0u);
  HWND main = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (main = FindWindowW(L"TEHostClientWin", nullptr)) != nullptr; }));
  DWORD processId = 0;
  GetWindowThreadProcessId(main, &processId);
  // The window qelctl started ends with the test, whatever the test found.
  struct EndsWithTheTest {
    HANDLE process;
    ~EndsWithTheTest() {
      if (!process) return;
      TerminateProcess(process, 0);
      WaitForSingleObject(process, 10000);
      CloseHandle(process);
    }
  } started{OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId)};
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));

  CtlRun path = RunQelCtl(L"path");
  EXPECT_EQ(path.exitCode, 0u);
  // A line as Windows writes lines.
  EXPECT_EQ(path.output, std::string(alpha_.begin(), alpha_.end()) + "\r\n");

  EXPECT_EQ(RunQelCtl(L"tab \"" + bravo_ + L"\"").exitCode, 0u);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Bravo"}));
  EXPECT_EQ(RunQelCtl(L"up").exitCode, 0u);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Remote")));
}

// Switches keep their letter case: with a saved window waiting under that key, the
// capital spelling restores nothing and the window opens its start folder, as for any
// argument it does not know; the switch as written brings the saved window back.
TEST_F(RemoteRequests, TheRestoreSwitchInCapitalsIsNotRecognised) {
  const std::wstring key = L"{6E1F9A52-3C1B-4D7E-9A1E-0B7D2C4F5A61}";
  HKEY saved = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (L"Software\\Qel\\Vantrel\\QelExplorer\\" + key).c_str(), 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &saved, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(saved, L"0", 0, REG_SZ, reinterpret_cast<const BYTE*>(alpha_.c_str()),
                 static_cast<DWORD>((alpha_.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(saved);
  {
    RunningProgram capitals(L"/RESTORESESSION " + key);
    HWND main = capitals.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitForTabTexts(main, {L"Remote"}));
  }
  RunningProgram written(L"/restoresession " + key);
  HWND main = written.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha"}));
}

// A path that does not exist fails with a line naming it, whether a window runs or not,
// and the window is asked nothing. The longest argument a command line carries is a path
// too long for any folder, and fails the same way.
TEST_F(RemoteRequests, QelCtlFailsInOneLineForAPathThatDoesNotExist) {
  const std::wstring missing = Folder(L"NoSuch");
  const std::wstring longest(32000, L'a');
  const std::wstring commands[] = {L"tab " + Quoted(missing), L"open Q:\\nothing", L"filter " + Quoted(missing) + L" *.txt",
                                   L"open " + longest, L"tab C:\\" + longest, L"filter C:\\" + longest + L" *.txt"};
  auto failsInOneLine = [&](const std::wstring& command) {
    CtlRun run = RunQelCtl(command);
    EXPECT_EQ(run.exitCode, 1u) << Narrow(command.substr(0, 40));
    EXPECT_EQ(run.output.rfind("qelctl: no such file or folder: ", 0), 0u) << run.output.substr(0, 200);
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line";
  };
  for (const std::wstring& command : commands) failsInOneLine(command);
  EXPECT_TRUE(AllMainWindows().empty()) << "no window started";

  HWND main = Start();
  ASSERT_NE(main, nullptr);
  for (const std::wstring& command : commands) failsInOneLine(command);
  ASSERT_TRUE(Answers(main));
  EXPECT_EQ(TabTexts(main), std::vector<std::wstring>{L"Remote"});
}

// Opening a file whose folder a tab shows brings that tab forward with the file selected,
// as a new tab on it selects it; a tabset opens its tabs after the usual question.
TEST_F(RemoteRequests, QelCtlOpenSelectsTheFileAndOpensATabset) {
  MakeFile(L"Alpha\\other.txt", "");
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(RunQelCtl(L"open " + Quoted(alpha_ + L"\\notes.txt")).exitCode, 0u);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  std::vector<std::wstring> selected;
  EXPECT_TRUE(WaitUntil([&] { return BeginsWith(selected = SelectedItemTexts(main), L"notes"); }))
      << Narrow(Joined(selected));
  EXPECT_EQ(RunQelCtl(L"tab " + Quoted(root_.path())).exitCode, 0u);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Remote", L"Alpha", L"Remote"}));

  EXPECT_EQ(RunQelCtl(L"open " + Quoted(alpha_ + L"\\other.txt")).exitCode, 0u);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  EXPECT_TRUE(WaitUntil([&] { return BeginsWith(selected = SelectedItemTexts(main), L"other"); }))
      << Narrow(Joined(selected));
  EXPECT_EQ(TabTexts(main).size(), 3u);

  const std::wstring set = root_.path() + L"\\set1.xtabs";
  WriteBytes(set, TabsetOf({bravo_, alpha_}, 0));
  EXPECT_EQ(RunQelCtl(L"open " + Quoted(set)).exitCode, 0u);
  HWND ask = WaitForDialogTitled(program_->id(), L"Add New Tabs?");
  ASSERT_NE(ask, nullptr);
  SendMessageW(ask, TDM_CLICK_BUTTON, 101, 0);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Bravo", L"Alpha"}));
}

// Five clients at the same moment with no window running: the first start opens the one
// window and every other folder joins it as a tab; nobody is asked anything.
TEST_F(RemoteRequests, ConcurrentFirstStartsEndInOneWindowHoldingEveryFolder) {
  const std::vector<std::wstring> names = {L"One", L"Two", L"Three", L"Four", L"Five"};
  std::vector<CtlRun> runs(names.size());
  {
    std::vector<std::thread> clients;
    for (size_t i = 0; i < names.size(); ++i) {
      std::wstring folder = MakeFolder(names[i]);
      clients.emplace_back([&runs, i, folder] { runs[i] = RunQelCtl(L"tab " + Quoted(folder)); });
    }
    for (std::thread& client : clients) client.join();
  }
  for (const CtlRun& run : runs) EXPECT_EQ(run.exitCode, 0u) << run.output;
  std::vector<HWND> windows;
  ASSERT_TRUE(WaitUntil([&] { return !(windows = AllMainWindows()).empty(); }));
  std::vector<std::wstring> expected = names, tabs;
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(WaitUntil([&] {
    tabs = TabTexts(windows[0]);
    std::sort(tabs.begin(), tabs.end());
    return tabs == expected;
  })) << Narrow(Joined(tabs));
  EXPECT_EQ(AllMainWindows().size(), 1u);
  EXPECT_TRUE(TopLevelWindowsOf(ProcessOf(windows[0]), L"#32770").empty());
}

}  // namespace
}  // namespace qel::test
