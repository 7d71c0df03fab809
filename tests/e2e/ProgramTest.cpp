/*
 * Runs the real program against a scratch folder tree and a cleared registry, once per test. SetUp
 * prepares both before a test starts a window, and TearDown undoes it in turn. The start helpers
 * all go through StartShowing, which launches the program and waits for its tabs; the others then
 * wait for the title too. A wait that fails is recorded without ending the test, so callers get a
 * null window only when no main window appeared.
 */
#include "ProgramTest.h"

#include <ole2.h>

#include <utility>

namespace qel::test {

ProgramTest::ProgramTest(const std::wstring& rootName, std::vector<std::wstring> folders,
                         StartFolder start)
    : root_(rootName), folders_(std::move(folders)), start_(start) {}

void ProgramTest::SetUp() {
  QEL_REQUIRE_PRIVATE_PREFIX();
  // Each successful OleInitialize, S_FALSE included, needs one OleUninitialize, and a failed one
  // needs none; the flag carries that to TearDown.
  oleInitialized_ = SUCCEEDED(OleInitialize(nullptr));
  // Programs end before the registry is cleared, since one still running could write to it
  // afterwards. SetRoot comes last because the clearing would remove it.
  EndEveryProgram();
  ClearProgramRegistry();
  for (const std::wstring& name : folders_) root_.Make(name);
  if (start_ == StartFolder::kScratchRoot) SetProgramString(L"SetRoot", root_.path());
}

void ProgramTest::TearDown() {
  program_.reset();
  EndEveryProgram();
  ClearProgramRegistry();
  if (oleInitialized_) OleUninitialize();
  oleInitialized_ = false;
}

std::wstring ProgramTest::RootName() const { return root_.path().substr(root_.path().find_last_of(L'\\') + 1); }

std::wstring ProgramTest::MakeFile(const std::wstring& relative, const std::string& contents) const {
  const std::wstring path = Folder(relative);
  // CREATE_ALWAYS empties a file that already exists, but creates no folders: the parent of
  // `relative` must be there already.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  if (file != INVALID_HANDLE_VALUE) {
    if (!contents.empty()) WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    CloseHandle(file);
  }
  return path;
}

HWND ProgramTest::StartShowing(std::optional<RunningProgram>& program, const std::vector<std::wstring>& tabs,
                               const std::wstring& arguments, const std::wstring& path) {
  // emplace first destroys a RunningProgram that `program` already holds.
  program.emplace(arguments, path);
  HWND main = program->WaitForMainWindow();
  EXPECT_NE(main, nullptr);
  if (!main) return nullptr;
  if (tabs.empty()) {
    EXPECT_TRUE(WaitUntil([&] { return !TabTexts(main).empty() && !TabTexts(main)[0].empty(); }));
  } else {
    EXPECT_TRUE(WaitForTabTexts(main, tabs)) << "the tabs show " << Narrow(Joined(TabTexts(main)));
  }
  return main;
}

HWND ProgramTest::Start(std::optional<RunningProgram>& program, const std::wstring& firstTab) {
  HWND main = StartShowing(program, {firstTab});
  if (!main) return nullptr;
  EXPECT_TRUE(WaitForTitle(main, Title(firstTab))) << Narrow(WindowText(main));
  return main;
}

HWND ProgramTest::StartOn(std::optional<RunningProgram>& program, const std::wstring& folder,
                          const std::wstring& tab, const std::wstring& switches) {
  HWND main = StartShowing(program, {tab}, Quoted(folder) + (switches.empty() ? L"" : L" " + switches));
  if (!main) return nullptr;
  EXPECT_TRUE(WaitForTitle(main, Title(tab))) << Narrow(WindowText(main));
  return main;
}

HWND ProgramTest::StartWithTabs(std::optional<RunningProgram>& program, const std::vector<std::wstring>& folders) {
  HWND main = Start(program, RootName());
  if (!main) return nullptr;
  std::vector<std::wstring> tabs{RootName()};
  for (const std::wstring& name : folders) {
    std::wstring path = Folder(name);
    std::string text(path.begin(), path.end());  // the scratch paths are plain ASCII
    COPYDATASTRUCT data{0, static_cast<DWORD>(text.size()), text.data()};
    // SendMessageW returns only after the window has handled the message, so `text` outlives its
    // use and the folders arrive in order.
    SendMessageW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    // "A\B" gives the tab "B"; without a backslash, npos + 1 wraps to 0 and the whole name is
    // kept.
    tabs.push_back(name.substr(name.find_last_of(L'\\') + 1));
  }
  EXPECT_TRUE(WaitForTabTexts(main, tabs)) << "the tabs show " << Narrow(Joined(TabTexts(main)));
  EXPECT_TRUE(WaitForTitle(main, Title(tabs.back()))) << Narrow(WindowText(main));
  return main;
}

void ProgramTest::EnterFolder(HWND main, const std::wstring& name) {
  // Only the first letter is passed on, "B" for "Beta", so a sibling with the same initial may be
  // opened instead.
  OpenItemInView(main, name.substr(0, 1));
  ASSERT_TRUE(WaitForTitle(main, Title(name))) << "entering " << Narrow(name);
  // The title changes midway through the tab's handling of its arrival, before its watch
  // of the new folders begins; a message sent now is answered once that is over.
  DWORD_PTR ignored = 0;
  EXPECT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, kWaitTimeoutMs, &ignored));
}

}  // namespace qel::test
