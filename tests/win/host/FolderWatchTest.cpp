// The folder watch against Wine's file system: renames and deletions of subfolders reach
// the window as events, whichever thread or process makes them, at every watched level.
#include <windows.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "HostTestWindow.h"
#include "host/FolderWatch.h"
#include "win/Text.h"

namespace qel {
namespace {

using test::PumpUntil;

class FolderWatchTest : public ::testing::Test {
 protected:
  static constexpr UINT kMessage = WM_APP + 7;

  void SetUp() override {
    window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window_);
    root_ = TempFolder() + L"qel-watch-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount64());
    ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
  }
  void TearDown() override {
    watch_.Stop();
    DestroyWindow(window_);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(root_), ignored);
  }

  std::wstring PathOf(const std::wstring& name) const { return root_ + L"\\" + name; }

  // Pumps until the watch has posted and `count` events are taken.
  std::vector<FolderChangeEvent> TakeEvents(size_t count) {
    PumpUntil([&] {
      for (FolderChangeEvent& e : watch_.TakeEvents()) events_.push_back(std::move(e));
      return events_.size() >= count;
    });
    return std::exchange(events_, {});
  }

  HWND window_ = nullptr;
  std::wstring root_;
  FolderWatch watch_;
  std::vector<FolderChangeEvent> events_;
};

TEST_F(FolderWatchTest, ReportsSubfolderRenamesAsOneEventAndDeletions) {
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"Old").c_str(), nullptr));
  HANDLE file = CreateFileW(PathOf(L"file.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  ASSERT_TRUE(watch_.Start(root_, window_, kMessage));
  EXPECT_TRUE(watch_.active());
  EXPECT_EQ(watch_.folder(), root_);

  // Files are not watched: only the folder's rename comes.
  ASSERT_TRUE(DeleteFileW(PathOf(L"file.txt").c_str()));
  ASSERT_TRUE(MoveFileW(PathOf(L"Old").c_str(), PathOf(L"New").c_str()));
  std::vector<FolderChangeEvent> events = TakeEvents(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, FolderChange::NameChanged);
  EXPECT_EQ(events[0].path1, ToU16(PathOf(L"Old")));
  EXPECT_EQ(events[0].path2, ToU16(PathOf(L"New")));

  ASSERT_TRUE(RemoveDirectoryW(PathOf(L"New").c_str()));
  events = TakeEvents(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, FolderChange::Deleted);
  EXPECT_EQ(events[0].path1, ToU16(PathOf(L"New")));
  EXPECT_EQ(events[0].path2, u"");
}

// A tab's chain: its parent and the folders above it. Changes at every level are
// reported, under the names the folders have when they happen.
TEST_F(FolderWatchTest, WatchesAChainOfFoldersAndFollowsRenamesAboveThem) {
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"A").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"A\\B").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"A\\B\\Shown").c_str(), nullptr));
  ASSERT_TRUE(watch_.Start({PathOf(L"A\\B"), PathOf(L"A"), root_, PathOf(L"missing")}, window_, kMessage));
  EXPECT_EQ(watch_.folders(), (std::vector<std::wstring>{PathOf(L"A\\B"), PathOf(L"A"), root_}));
  EXPECT_EQ(watch_.folder(), PathOf(L"A\\B"));

  // Two levels above the shown folder.
  ASSERT_TRUE(MoveFileW(PathOf(L"A").c_str(), PathOf(L"Renamed").c_str()));
  std::vector<FolderChangeEvent> events = TakeEvents(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, FolderChange::NameChanged);
  EXPECT_EQ(events[0].path1, ToU16(PathOf(L"A")));
  EXPECT_EQ(events[0].path2, ToU16(PathOf(L"Renamed")));

  // The watches below keep watching the renamed folders, under their new names.
  ASSERT_TRUE(MoveFileW(PathOf(L"Renamed\\B\\Shown").c_str(), PathOf(L"Renamed\\B\\Moved").c_str()));
  events = TakeEvents(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, FolderChange::NameChanged);
  EXPECT_EQ(events[0].path1, ToU16(PathOf(L"Renamed\\B\\Shown")));
  EXPECT_EQ(events[0].path2, ToU16(PathOf(L"Renamed\\B\\Moved")));

  ASSERT_TRUE(RemoveDirectoryW(PathOf(L"Renamed\\B\\Moved").c_str()));
  events = TakeEvents(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, FolderChange::Deleted);
  EXPECT_EQ(events[0].path1, ToU16(PathOf(L"Renamed\\B\\Moved")));
}

TEST_F(FolderWatchTest, StoppingDropsWaitingEventsAndAMissingFolderIsNotWatched) {
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"Sub").c_str(), nullptr));
  ASSERT_TRUE(watch_.Start(root_, window_, kMessage));
  ASSERT_TRUE(RemoveDirectoryW(PathOf(L"Sub").c_str()));
  // Wait for the notice without taking it.
  MSG posted{};
  ULONGLONG end = GetTickCount64() + 10000;
  while (!PeekMessageW(&posted, window_, kMessage, kMessage, PM_NOREMOVE) && GetTickCount64() < end)
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_POSTMESSAGE);
  ASSERT_EQ(posted.message, kMessage);
  watch_.Stop();
  EXPECT_FALSE(watch_.active());
  EXPECT_TRUE(watch_.TakeEvents().empty());

  EXPECT_FALSE(watch_.Start(PathOf(L"Sub"), window_, kMessage));
  EXPECT_FALSE(watch_.active());
  EXPECT_EQ(watch_.folder(), L"");
  EXPECT_FALSE(watch_.Start(std::vector<std::wstring>{}, window_, kMessage));
  EXPECT_TRUE(watch_.folders().empty());
}

}  // namespace
}  // namespace qel
