// Many tabs at once: a session or a tabset of 50 tabs comes back with the view of its
// selected tab alone; each other tab gets its view when it is first shown, and what the
// window writes (the live record, the exit session) holds every tab's folder whether it
// was shown or not. Views are counted from outside, as the shell's folder views below the
// window.
#include <windows.h>
#include <commctrl.h>
#include <dbt.h>

#include <gtest/gtest.h>

#include <optional>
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
    // Each folder holds one file, so a populated view of it shows one item.
    for (const std::wstring& name : Names()) MakeFile(name + L"\\in " + name + L".txt");
  }

  // The folders as sessions store them: the shell's names.
  std::vector<std::u16string> Stored() const {
    std::vector<std::u16string> folders;
    for (const std::wstring& name : Names()) folders.push_back(ToU16(PathOrParsingName(PidlFromPath(Folder(name)).get())));
    return folders;
  }

  // The window shows the folder `name` (its title) in a populated view: every folder of
  // the test holds one file.
  static bool ViewShows(HWND main, const std::wstring& name) {
    return WindowText(main) == Title(name) && ShownItemCount(main) == 1;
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

// Drive Q: of the test prefix is the prefix's "offline-drive" folder (scripts/wine-env.sh):
// the drive is there while the folder is, and goes when the folder is moved away.
class OfflineDrive {
 public:
  OfflineDrive() {
    wchar_t prefix[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    folder_ = L"Z:" + std::wstring(prefix) + L"\\offline-drive";
    for (wchar_t& c : folder_)
      if (c == L'/') c = L'\\';
    away_ = folder_ + L".away";
  }
  ~OfflineDrive() {
    for (const std::wstring& root : {folder_, away_}) {
      DeleteFileW((root + L"\\Inside\\in Inside.txt").c_str());
      RemoveDirectoryW((root + L"\\Inside").c_str());
      RemoveDirectoryW(root.c_str());
    }
  }
  // Q:\Inside with a file; false where the prefix has no such drive.
  bool Make() {
    if (folder_.empty() || !CreateDirectoryW(folder_.c_str(), nullptr)) return false;
    CreateDirectoryW((folder_ + L"\\Inside").c_str(), nullptr);
    HANDLE file = CreateFileW((folder_ + L"\\Inside\\in Inside.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return GetFileAttributesW(L"Q:\\Inside") != INVALID_FILE_ATTRIBUTES;
  }
  bool Remove() { return MoveFileW(folder_.c_str(), away_.c_str()) != FALSE; }
  bool Restore() { return MoveFileW(away_.c_str(), folder_.c_str()) != FALSE; }

 private:
  std::wstring folder_;
  std::wstring away_;
};

// What the system tells top-level windows when a volume goes or comes.
void TellDeviceChange(HWND main, WPARAM event, wchar_t letter) {
  DEV_BROADCAST_VOLUME volume{sizeof(volume), DBT_DEVTYP_VOLUME, 0, 1u << (letter - L'A'), 0};
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(main, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume), SMTO_NORMAL, 5000, &answer);
}

HWND ShownOfflinePage(HWND main) {
  for (HWND page : DescendantsOfClass(main, L"QelOfflinePage"))
    if (IsWindowVisible(page)) return page;
  return nullptr;
}

TEST_F(LazyTabs, ATabOnARemovedDriveWaitsWithItsPageAndComesBackWithTheDrive) {
  SetProgramDword(L"SaveSession", 1);
  OfflineDrive drive;
  ASSERT_TRUE(drive.Make()) << "drive Q: of the prefix";
  const std::u16string inside = ToU16(PathOrParsingName(PidlFromPath(L"Q:\\Inside").get()));
  std::wstring file = RootPath() + L"\\drive.xtabs";
  WriteBytes(file, TabsetOf({Folder(NameOf(0)), L"Q:\\Inside"}, 1));
  HWND main = StartShowing({NameOf(0), L"Inside"}, Quoted(file) + L" /force");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return ViewShows(main, L"Inside"); }));

  // The drive goes: the tab stays, its view gives way to the page.
  ASSERT_TRUE(drive.Remove());
  TellDeviceChange(main, DBT_DEVICEREMOVECOMPLETE, L'Q');
  HWND page = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (page = ShownOfflinePage(main)) != nullptr; }));
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{NameOf(0), L"Inside"}));
  EXPECT_NE(DescendantWithText(page, L"Button", L"Try again"), nullptr);
  EXPECT_EQ(ViewCount(main), 0u) << "the tab in front gave up its view";
  // What the window writes meanwhile still holds the folder.
  EXPECT_TRUE(WaitUntil([&] {
    std::vector<std::u16string> names = LiveRecords();
    auto record = names.size() == 1 ? SessionAt(LiveRecordPath(names.front()), WithBounds::kYes) : std::nullopt;
    return record && record->folders.size() == 2 && record->folders[1] == inside;
  }));

  // Back with nothing said: the tab finds its folder by itself.
  ASSERT_TRUE(drive.Restore());
  EXPECT_TRUE(WaitUntil([&] { return ViewShows(main, L"Inside"); }, 35000));
  EXPECT_EQ(ShownOfflinePage(main), nullptr);

  // Gone and back once more: "Try again" finds it at once.
  ASSERT_TRUE(drive.Remove());
  TellDeviceChange(main, DBT_DEVICEREMOVECOMPLETE, L'Q');
  ASSERT_TRUE(WaitUntil([&] { return (page = ShownOfflinePage(main)) != nullptr; }));
  ASSERT_TRUE(drive.Restore());
  HWND tryAgain = DescendantWithText(page, L"Button", L"Try again");
  ASSERT_NE(tryAgain, nullptr);
  SendMessageW(tryAgain, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return ViewShows(main, L"Inside"); }, 3000));

  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program_->WaitForExit(), 0u);
  auto saved = SessionAt(kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->folders.size(), 2u);
  EXPECT_EQ(saved->folders[1], inside);
}

TEST_F(LazyTabs, ASessionOnAMissingDriveComesBackAsOfflineTabsWithoutAQuestion) {
  SetProgramDword(L"SaveSession", 1);
  ASSERT_EQ(GetFileAttributesW(L"Q:\\"), INVALID_FILE_ATTRIBUTES) << "no drive Q: here";
  SessionRecord session;
  std::vector<std::wstring> captions;
  for (int i = 0; i < kTabs; ++i) {
    session.folders.push_back(ToU16(L"Q:\\Away\\" + NameOf(i)));
    captions.push_back(NameOf(i));
  }
  session.index = 3;
  {
    Win32Registry registry;
    ASSERT_TRUE(WriteSession(registry, kExitSessionKey, session, WithBounds::kNo));
  }
  HWND main = StartShowing(captions);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(Answers(main, 2000)) << "usable at once";
  EXPECT_TRUE(WaitUntil([&] { return ShownOfflinePage(main) != nullptr; }));
  EXPECT_EQ(ViewCount(main), 0u);
  EXPECT_EQ(TopLevelWindowsOf(program_->id(), L"#32770").size(), 0u) << "no message for any tab";
  // Closed at once, the session is the one it came from.
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program_->WaitForExit(), 0u);
  auto saved = SessionAt(kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->folders, session.folders);
  EXPECT_EQ(saved->index, 3u);
}

// The question before many tabs open; its buttons' texts, and the one pressed.
void AnswerManyTabs(DWORD pid, const std::wstring& all, bool cancellable, int button) {
  HWND ask = WaitForDialogTitled(pid, L"Open Many Tabs?");
  ASSERT_NE(ask, nullptr);
  std::vector<std::wstring> texts = ChildTexts(ask);
  EXPECT_TRUE(Contains(texts, L"&Open all " + all + L" tabs")) << Joined(texts);
  EXPECT_TRUE(Contains(texts, L"Open the &first 500 tabs")) << Joined(texts);
  EXPECT_EQ(Contains(texts, L"&Cancel"), cancellable) << Joined(texts);
  SendMessageW(ask, TDM_CLICK_BUTTON, button, 0);
}

TEST_F(LazyTabs, MoreThan500TabsAskFirstAndACrashRecordOf2000ComesBackBounded) {
  SetProgramDword(L"SaveSession", 1);
  // A tabset of 501 entries, the selected one last; cancelled, the window keeps one tab.
  std::vector<TabEntry> entries;
  for (int i = 0; i < 501; ++i) entries.push_back({0, ListBytesOf(Folder(NameOf(i % kTabs)))});
  std::wstring file = RootPath() + L"\\many.xtabs";
  WriteBytes(file, EncodeTabset(entries, 500));
  {
    std::optional<RunningProgram> program;
    program.emplace(Quoted(file) + L" /force");
    AnswerManyTabs(program->id(), L"501", true, 102);
    HWND main = program->WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitForTabTexts(main, {RootName()}));
    EXPECT_EQ(TabTexts(main).size(), 1u);
    // Closed, it leaves no record of its own to come back from.
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(program->WaitForExit(), 0u);
  }
  ASSERT_TRUE(LiveRecords().empty());
  Win32Registry().DeleteTree(kExitSessionKey);

  // A crash record of 2 000 tabs: no way to cancel; the first 500 come back, the selected
  // one (the 1 235th) in the last place and in front, with one view, and the window answers.
  SessionRecord record;
  const std::vector<std::u16string> stored = Stored();
  for (int i = 0; i < 2000; ++i) record.folders.push_back(stored[static_cast<size_t>(i % kTabs)]);
  record.index = 1234;
  record.bounds = WindowBounds{100, 100, 800, 600};
  {
    Win32Registry registry;
    ASSERT_TRUE(WriteSession(registry, LiveRecordPath(u"{0C0FFEE0-0000-4000-8000-000000002000}"), record,
                             WithBounds::kYes));
  }
  program_.emplace(L"");
  AnswerManyTabs(program_->id(), L"2000", false, 101);
  HWND main = program_->WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTitle(main, Title(NameOf(1234 % kTabs))));
  ASSERT_TRUE(Answers(main));
  // The strip's first tabs are in sight in their order; the rest lie past its end.
  std::vector<std::wstring> texts = TabTexts(main);
  ASSERT_EQ(texts.size(), 500u);
  EXPECT_EQ(std::vector<std::wstring>(texts.begin(), texts.begin() + 5),
            (std::vector<std::wstring>{NameOf(0), NameOf(1), NameOf(2), NameOf(3), NameOf(4)}));
  EXPECT_EQ(ViewCount(main), 1u);
  // Closed, the window's exit session is the 500 tabs it showed.
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program_->WaitForExit(), 0u);
  auto saved = SessionAt(kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->folders.size(), 500u);
  EXPECT_EQ(saved->folders[498], stored[498 % kTabs]);
  EXPECT_EQ(saved->folders[499], stored[1234 % kTabs]);
  EXPECT_EQ(saved->index, 499u);
}

}  // namespace
}  // namespace qel::test
