#pragma once
// The fixture of the end-to-end suites. A test begins and ends with no window of the
// program running and none of its settings stored, so that it neither sees what a test
// before it left nor leaves anything to the next; it has a scratch folder tree of its own,
// and it starts the real program as the shell, another program or the user would.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"

namespace qel::test {

// Where a window of the suite starts when no argument says otherwise.
enum class StartFolder {
  kScratchRoot,  // the scratch root, written as the program's start folder (SetRoot)
  kProgramDefault,  // what the program chooses with no start folder stored
};

class ProgramTest : public testing::Test {
 protected:
  // A scratch root named `rootName` holding the subfolders `folders` (a relative path
  // makes the folders on the way).
  explicit ProgramTest(const std::wstring& rootName = L"Root", std::vector<std::wstring> folders = {},
                       StartFolder start = StartFolder::kScratchRoot);
  explicit ProgramTest(StartFolder start) : ProgramTest(L"Root", {}, start) {}
  void SetUp() override;
  void TearDown() override;

  // The scratch root and paths below it.
  const std::wstring& RootPath() const { return root_.path(); }
  std::wstring RootName() const;
  std::wstring Folder(const std::wstring& relative) const { return root_.path() + L"\\" + relative; }
  std::wstring MakeFolder(const std::wstring& relative) const { return root_.Make(relative); }
  // A file below the root holding `contents`; its path.
  std::wstring MakeFile(const std::wstring& relative, const std::string& contents = "data") const;

  // Starts `program` (the executable at `path`) with `arguments` (its command line's tail)
  // and waits until its main window shows the tabs `tabs` (their texts, left to right; none:
  // a first tab with a caption, whatever its folder); the window, or none when it never
  // showed.
  static HWND StartShowing(std::optional<RunningProgram>& program, const std::vector<std::wstring>& tabs,
                           const std::wstring& arguments = L"", const std::wstring& path = ProgramPath());
  // The same with the test's own program_.
  HWND StartShowing(const std::vector<std::wstring>& tabs, const std::wstring& arguments = L"",
                    const std::wstring& path = ProgramPath()) {
    return StartShowing(program_, tabs, arguments, path);
  }
  // On its start folder (the scratch root, say): one tab, and the title naming it.
  static HWND Start(std::optional<RunningProgram>& program, const std::wstring& firstTab);
  HWND Start(const std::wstring& firstTab) { return Start(program_, firstTab); }
  HWND Start() { return Start(program_, RootName()); }
  // On `folder` as the shell's verb starts it: the path between double quotes ("C:\"),
  // then `switches` ("/force", say); one tab, and the title naming it.
  static HWND StartOn(std::optional<RunningProgram>& program, const std::wstring& folder, const std::wstring& tab,
                      const std::wstring& switches = L"");
  HWND StartOn(const std::wstring& folder, const std::wstring& tab, const std::wstring& switches = L"") {
    return StartOn(program_, folder, tab, switches);
  }
  // On the scratch root as its start folder, then one tab for each of `folders` (below the
  // root), handed over as another process hands a folder over (WM_COPYDATA): the last one
  // comes forward.
  HWND StartWithTabs(std::optional<RunningProgram>& program, const std::vector<std::wstring>& folders);
  HWND StartWithTabs(const std::vector<std::wstring>& folders) { return StartWithTabs(program_, folders); }

  // The user types the first letter of `name` in the view and presses Enter: the tab
  // enters that subfolder, and the title names it.
  void EnterFolder(HWND main, const std::wstring& name);

  // The scratch root, removed with everything in it after the test.
  ScratchFolder root_;
  // The window the test started through Start and its kin; ended with the test, before
  // the scratch folders go.
  std::optional<RunningProgram> program_;

 private:
  std::vector<std::wstring> folders_;
  StartFolder start_;
  bool oleInitialized_ = false;
};

}  // namespace qel::test
