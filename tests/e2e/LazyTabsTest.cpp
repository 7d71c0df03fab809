// Many tabs at once: a session or a tabset of 50 tabs comes back with the view of its
// selected tab alone; each other tab gets its view when it is first shown, and what the
// window writes (the live record, the exit session) holds every tab's folder whether it
// was shown or not. Views are counted from outside, as the shell's folder views below the
// window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "../support/Wait.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "SessionDriver.h"

namespace qel::test {
namespace {

constexpr int kTabs = 50;

std::wstring NameOf(int i) {
  wchar_t name[8];
  swprintf(name, 8, L"F%02d", i + 1);
  return name;
}

std::vector<std::wstring> Names() {
  std::vector<std::wstring> names;
  for (int i = 0; i < kTabs; ++i) names.push_back(NameOf(i));
  return names;
}

size_t ViewCount(HWND main) { return DescendantsOfClass(main, L"SHELLDLL_DefView").size(); }

class LazyTabs : public ProgramTest {
 protected:
  LazyTabs() : ProgramTest(L"LazyRoot", Names()) {}

  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    // Each folder holds a file named after it, so a view shows which folder it lists.
    for (const std::wstring& name : Names()) MakeFile(name + L"\\in " + name + L".txt");
  }

  // The folders as sessions store them: the shell's names.
  std::vector<std::u16string> Stored() const {
    std::vector<std::u16string> folders;
    for (const std::wstring& name : Names()) folders.push_back(ToU16(PathOrParsingName(PidlFromPath(Folder(name)).get())));
    return folders;
  }

  // The shown view lists the file of the folder `name`.
  static bool ViewShows(HWND main, const std::wstring& name) {
    HWND view = VisibleFolderView(main);
    if (!view) return false;
    // With or without the extension, as the shell's setting has it.
    for (const std::wstring& text : ListViewTexts(view))
      if (text.rfind(L"in " + name, 0) == 0) return true;
    return false;
  }
};

TEST_F(LazyTabs, ARestoredSessionMakesOneViewAndEachTabItsOwnWhenFirstShown) {
  SetProgramDword(L"SaveSession", 1);
  SessionRecord session;
  session.folders = Stored();
  session.index = 0;
  {
    Win32Registry registry;
    ASSERT_TRUE(WriteSession(registry, kExitSessionKey, session, WithBounds::kNo));
  }
  HWND main = StartShowing(Names());
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTitle(main, Title(NameOf(0))));
  EXPECT_TRUE(WaitUntil([&] { return ViewShows(main, NameOf(0)); }));
  ASSERT_TRUE(Answers(main));
  EXPECT_EQ(ViewCount(main), 1u) << "only the selected tab has a view";

  // The live record, written from tabs never shown, holds every folder.
  EXPECT_TRUE(WaitUntil([&] {
    std::vector<std::u16string> names = LiveRecords();
    if (names.size() != 1) return false;
    auto record = SessionAt(LiveRecordPath(names.front()), WithBounds::kYes);
    return record && record->folders == session.folders && record->index == 0u;
  }));

  // Ctrl+Tab shows each tab in turn, with its own folder in a view made for it.
  LetFocusArrive(main);
  for (int i = 1; i < kTabs; ++i) {
    PressKey(VK_TAB, true);
    ASSERT_TRUE(WaitForTitle(main, Title(NameOf(i)))) << i;
    EXPECT_TRUE(WaitUntil([&] { return ViewShows(main, NameOf(i)); })) << i;
    EXPECT_EQ(ViewCount(main), static_cast<size_t>(i + 1)) << i;
  }
  EXPECT_EQ(TabTexts(main), Names());
}

TEST_F(LazyTabs, TabsNeverShownKeepTheirFoldersAndViewModesInWhatTheWindowWrites) {
  SetProgramDword(L"SaveSession", 1);
  // A tabset of 50 whose last entry asks for the list view.
  std::vector<TabEntry> entries;
  for (const std::wstring& name : Names()) entries.push_back({0, ListBytesOf(Folder(name))});
  entries.back().viewMode = 3;  // list
  std::wstring file = RootPath() + L"\\fifty.xtabs";
  WriteBytes(file, EncodeTabset(entries, 0));
  HWND main = StartShowing(Names(), Quoted(file) + L" /force");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTitle(main, Title(NameOf(0))));
  ASSERT_TRUE(Answers(main));
  EXPECT_EQ(ViewCount(main), 1u);

  // Ctrl+Shift+Tab wraps to the last tab: its first show takes its view mode.
  LetFocusArrive(main);
  PressKey(VK_TAB, true, true);
  ASSERT_TRUE(WaitForTitle(main, Title(NameOf(kTabs - 1))));
  EXPECT_TRUE(WaitUntil([&] {
    HWND view = VisibleFolderView(main);
    return view && ViewShows(main, NameOf(kTabs - 1)) && ViewStyle(view) == LVS_LIST;
  }));
  EXPECT_EQ(ViewCount(main), 2u);

  // The exit session holds the 50 folders, 48 of them never shown, and the selection.
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program_->WaitForExit(), 0u);
  auto saved = SessionAt(kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->folders, Stored());
  EXPECT_EQ(saved->index, static_cast<uint32_t>(kTabs - 1));
}

}  // namespace
}  // namespace qel::test
