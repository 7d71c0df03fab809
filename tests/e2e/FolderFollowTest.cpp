// Tabs follow folders that another program renames or deletes above them, checked by
// what the window shows.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "../support/Threads.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "app/Commands.h"

namespace qel::test {
namespace {

// The program starts on a scratch folder "Root"; each test makes its folders first.
class FolderFollow : public ProgramTest {};

TEST_F(FolderFollow, RenamingAnAncestorFromOutsideKeepsTheTabInPlace) {
  // The rename comes right after the tab entered Inner: it may come while the tab is
  // still between two folders, and the tab must follow it all the same.
  MakeFolder(L"Bravo\\Inner");
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  EnterFolder(main, L"Bravo");
  EnterFolder(main, L"Inner");
  HWND viewBefore = VisibleFolderView(main);
  ASSERT_NE(viewBefore, nullptr);

  // No tab shows Root: only the tab's own watch of the folders above it sees this.
  ASSERT_TRUE(MoveFileW(Folder(L"Bravo").c_str(), Folder(L"Renamed").c_str()));
  // Following the rename is a navigation: the tab gets a new view.
  EXPECT_TRUE(WaitUntil([&] {
    HWND view = VisibleFolderView(main);
    return view && view != viewBefore;
  }));
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Inner"}));
  EXPECT_EQ(WindowText(main), Title(L"Inner"));
  // The tab names the folder by its new path, as the window answers another program
  // asking for it (a new view may show before the tab has taken the new path).
  std::wstring answered;
  EXPECT_TRUE(WaitUntil([&] {
    auto atom = static_cast<ATOM>(SendMessageW(main, 0x0423 /* QM_GETFOLDERPATHATOM */, 0, 0));
    if (!atom) return false;
    wchar_t path[256] = {};
    GlobalGetAtomNameW(atom, path, 256);
    GlobalDeleteAtom(atom);
    answered = path;
    return CompareStringOrdinal(path, -1, Folder(L"Renamed\\Inner").c_str(), -1, TRUE) == CSTR_EQUAL;
  })) << "the tab's folder: " << Narrow(answered);

  // Only a tab that is in Renamed\Inner now goes up to Renamed.
  ASSERT_TRUE(RemoveDirectoryW(Folder(L"Renamed\\Inner").c_str()));
  EXPECT_TRUE(WaitForTabTexts(main, {L"Renamed"})) << "tabs: " << Narrow(TabTexts(main).empty() ? L"" : TabTexts(main)[0]);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Renamed"))) << "title: " << Narrow(WindowText(main));
}

TEST_F(FolderFollow, TheShownFolderAndItsParentDeletedAtOnceSendTheTabAboveBoth) {
  MakeFolder(L"Alpha\\Inner\\Deepest");
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  EnterFolder(main, L"Alpha");
  EnterFolder(main, L"Inner");
  EnterFolder(main, L"Deepest");

  ASSERT_TRUE(RemoveDirectoryW(Folder(L"Alpha\\Inner\\Deepest").c_str()));
  ASSERT_TRUE(RemoveDirectoryW(Folder(L"Alpha\\Inner").c_str()));
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
}

// Each tab watches the folders above its own, yet all tabs of the window share one watch
// thread: fifty tabs add a handful of threads at most, not one each.
TEST_F(FolderFollow, FiftyTabsAddOnlyAHandfulOfThreads) {
  constexpr size_t kTabs = 50;
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  const int withOne = ThreadCountOf(program_->id());
  // Each command makes its tab and browses inside the call.
  for (size_t i = 1; i < kTabs; ++i) SendMessageW(main, WM_COMMAND, kCmdNewTab, 0);
  ASSERT_TRUE(WaitUntil([&] { return TabTexts(main).size() == kTabs; }));
  const int withFifty = ThreadCountOf(program_->id());
  std::cout << "program threads with 1 tab: " << withOne << ", with " << kTabs << " tabs: " << withFifty << std::endl;
  EXPECT_GT(withOne, 0);
  EXPECT_LE(withFifty, withOne + 3);

  // And the one thread still serves every tab: a rename of their folder moves them all.
  std::wstring moved = RootPath().substr(0, RootPath().find_last_of(L'\\')) + L"\\Moved";
  ASSERT_TRUE(MoveFileW(RootPath().c_str(), moved.c_str()));
  EXPECT_TRUE(WaitForTabTexts(main, std::vector<std::wstring>(kTabs, L"Moved")));
}

}  // namespace
}  // namespace qel::test
