// The window's folder watch against Wine's file system: renames and deletions of
// subfolders reach each subscriber as events, whichever thread or process makes them, at
// every watched level; folders are shared between subscribers and all are served by one
// thread.
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>

#include "../../support/Threads.h"
#include "HostTestWindow.h"
#include "host/FolderWatchService.h"
#include "win/Text.h"

namespace qel {
namespace {

using test::WaitUntil;
using test::ThreadCountOf;
using Id = FolderWatchService::SubscriptionId;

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
    service_.reset();
    DestroyWindow(window_);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(root_), ignored);
  }

  std::wstring PathOf(const std::wstring& name) const { return root_ + L"\\" + name; }

  // A subscription watching `folders`, once the worker has opened them.
  Id Watching(const std::vector<std::wstring>& folders, UINT message = kMessage) {
    Id id = service_->Subscribe(window_, message);
    service_->Watch(id, folders);
    EXPECT_TRUE(service_->WaitArmed(id, 10000));
    return id;
  }

  // Pumps until the subscription has `count` events, and takes them.
  std::vector<FolderChangeEvent> TakeEvents(Id id, size_t count) {
    std::vector<FolderChangeEvent> events;
    WaitUntil([&] {
      for (FolderChangeEvent& e : service_->TakeEvents(id)) events.push_back(std::move(e));
      return events.size() >= count;
    }, 10000);
    return events;
  }

  // Waits, without taking anything, until `message` is posted to the window.
  bool WaitForPosted(UINT message) {
    MSG posted{};
    ULONGLONG end = GetTickCount64() + 10000;
    while (!PeekMessageW(&posted, window_, message, message, PM_NOREMOVE) && GetTickCount64() < end)
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_POSTMESSAGE);
    return posted.message == message;
  }
  bool IsPosted(UINT message) {
    MSG posted{};
    return PeekMessageW(&posted, window_, message, message, PM_NOREMOVE) != FALSE;
  }

  HWND window_ = nullptr;
  std::wstring root_;
  std::unique_ptr<FolderWatchService> service_ = std::make_unique<FolderWatchService>();
};

TEST_F(FolderWatchTest, ReportsSubfolderRenamesAsOneEventAndDeletions) {
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"Old").c_str(), nullptr));
  HANDLE file = CreateFileW(PathOf(L"file.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  Id id = Watching({root_});
  EXPECT_TRUE(service_->WorkerRunning());
  EXPECT_EQ(service_->WatchedFolders(id), std::vector<std::wstring>{root_});

  // Files are not watched: only the folder's rename comes.
  ASSERT_TRUE(DeleteFileW(PathOf(L"file.txt").c_str()));
  ASSERT_TRUE(MoveFileW(PathOf(L"Old").c_str(), PathOf(L"New").c_str()));
  std::vector<FolderChangeEvent> events = TakeEvents(id, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, FolderChange::NameChanged);
  EXPECT_EQ(events[0].path1, ToU16(PathOf(L"Old")));
  EXPECT_EQ(events[0].path2, ToU16(PathOf(L"New")));

  ASSERT_TRUE(RemoveDirectoryW(PathOf(L"New").c_str()));
  events = TakeEvents(id, 1);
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
  Id id = Watching({PathOf(L"A\\B"), PathOf(L"A"), root_, PathOf(L"missing")});
  EXPECT_EQ(service_->WatchedFolders(id), (std::vector<std::wstring>{PathOf(L"A\\B"), PathOf(L"A"), root_}));

  // Two levels above the shown folder.
  ASSERT_TRUE(MoveFileW(PathOf(L"A").c_str(), PathOf(L"Renamed").c_str()));
  std::vector<FolderChangeEvent> events = TakeEvents(id, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, FolderChange::NameChanged);
  EXPECT_EQ(events[0].path1, ToU16(PathOf(L"A")));
  EXPECT_EQ(events[0].path2, ToU16(PathOf(L"Renamed")));

  // The watches below keep watching the renamed folders, under their new names.
  EXPECT_EQ(service_->WatchedFolders(id),
            (std::vector<std::wstring>{PathOf(L"Renamed\\B"), PathOf(L"Renamed"), root_}));
  ASSERT_TRUE(MoveFileW(PathOf(L"Renamed\\B\\Shown").c_str(), PathOf(L"Renamed\\B\\Moved").c_str()));
  events = TakeEvents(id, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, FolderChange::NameChanged);
  EXPECT_EQ(events[0].path1, ToU16(PathOf(L"Renamed\\B\\Shown")));
  EXPECT_EQ(events[0].path2, ToU16(PathOf(L"Renamed\\B\\Moved")));

  ASSERT_TRUE(RemoveDirectoryW(PathOf(L"Renamed\\B\\Moved").c_str()));
  events = TakeEvents(id, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, FolderChange::Deleted);
  EXPECT_EQ(events[0].path1, ToU16(PathOf(L"Renamed\\B\\Moved")));
}

// A tab between two folders is paused: what happens to its folders meanwhile (the
// folder above its next one renamed by another program) is held and told once it
// watches again, not lost.
TEST_F(FolderWatchTest, EventsOfAPausedSubscriptionAreHeldForItsNextWatch) {
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"Sub").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"Old").c_str(), nullptr));
  constexpr UINT kOther = kMessage + 1;
  Id id = Watching({root_});
  // Another subscriber of the same folder shows when the worker has read the changes.
  Id witness = Watching({root_}, kOther);
  ASSERT_TRUE(RemoveDirectoryW(PathOf(L"Sub").c_str()));
  ASSERT_TRUE(WaitForPosted(kMessage));
  service_->Pause(id);
  EXPECT_TRUE(service_->WatchedFolders(id).empty());
  EXPECT_TRUE(service_->TakeEvents(id).empty());
  ASSERT_EQ(TakeEvents(witness, 1).size(), 1u);

  ASSERT_TRUE(MoveFileW(PathOf(L"Old").c_str(), PathOf(L"New").c_str()));
  ASSERT_EQ(TakeEvents(witness, 1).size(), 1u);
  EXPECT_TRUE(service_->TakeEvents(id).empty());

  service_->Watch(id, {root_});
  std::vector<FolderChangeEvent> events = TakeEvents(id, 2);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, FolderChange::Deleted);
  EXPECT_EQ(events[0].path1, ToU16(PathOf(L"Sub")));
  EXPECT_EQ(events[1].kind, FolderChange::NameChanged);
  EXPECT_EQ(events[1].path1, ToU16(PathOf(L"Old")));
  EXPECT_EQ(events[1].path2, ToU16(PathOf(L"New")));
}

TEST_F(FolderWatchTest, AMissingFolderIsNotWatched) {
  Id id = Watching({root_});
  service_->Watch(id, {PathOf(L"Sub")});
  EXPECT_TRUE(service_->WaitArmed(id, 10000));
  EXPECT_TRUE(service_->WatchedFolders(id).empty());
  EXPECT_EQ(service_->WatchedFolderCount(), 0u);
  service_->Watch(id, {});
  EXPECT_TRUE(service_->WaitArmed(id, 10000));
  EXPECT_TRUE(service_->WatchedFolders(id).empty());
}

// Many tabs in one folder: one handle, and each of them hears of a rename made by
// another process.
TEST_F(FolderWatchTest, SubscribersOfOneFolderShareOneHandleAndEachGetsTheRename) {
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"Old").c_str(), nullptr));
  constexpr UINT kOther = kMessage + 1;
  Id first = Watching({root_});
  Id second = Watching({root_}, kOther);
  EXPECT_EQ(service_->WatchedFolderCount(), 1u);

  std::wstring command = L"cmd.exe /c ren \"" + PathOf(L"Old") + L"\" New";
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                             &si, &pi));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  ASSERT_TRUE(WaitForPosted(kMessage));
  ASSERT_TRUE(WaitForPosted(kOther));
  for (Id id : {first, second}) {
    std::vector<FolderChangeEvent> events = TakeEvents(id, 1);
    ASSERT_EQ(events.size(), 1u) << "subscription " << id;
    EXPECT_EQ(events[0].kind, FolderChange::NameChanged);
    EXPECT_EQ(events[0].path1, ToU16(PathOf(L"Old")));
    EXPECT_EQ(events[0].path2, ToU16(PathOf(L"New")));
  }
}

// What a tab relies on when it moves to a neighbouring folder: the folders another
// subscription keeps open, or its own chain kept while it was paused between two
// folders, are watched from the call on, without waiting for the worker.
TEST_F(FolderWatchTest, FoldersAlreadyOpenAreWatchedAtOnce) {
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"A").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"B").c_str(), nullptr));
  Id first = Watching({PathOf(L"A"), root_});
  Id second = service_->Subscribe(window_, kMessage + 1);
  service_->Watch(second, {root_});
  EXPECT_EQ(service_->WatchedFolders(second), std::vector<std::wstring>{root_});
  EXPECT_TRUE(service_->WaitArmed(second, 0));
  service_->Unsubscribe(second);

  service_->Pause(first);
  EXPECT_EQ(service_->WatchedFolderCount(), 2u);
  service_->Watch(first, {PathOf(L"B"), root_, PathOf(L"A")});
  // The open folders at once; B comes with the worker, which may have opened it already.
  const std::vector<std::wstring> atOnce = service_->WatchedFolders(first);
  EXPECT_TRUE(atOnce == (std::vector<std::wstring>{root_, PathOf(L"A")}) ||
              atOnce == (std::vector<std::wstring>{PathOf(L"B"), root_, PathOf(L"A")}))
      << atOnce.size() << " folders watched";
  ASSERT_TRUE(service_->WaitArmed(first, 10000));
  EXPECT_EQ(service_->WatchedFolders(first), (std::vector<std::wstring>{PathOf(L"B"), root_, PathOf(L"A")}));
}

// An open handle keeps a deleted folder in place until it is closed: a folder nobody
// watches any more must be closed, or its deletion would never be seen.
TEST_F(FolderWatchTest, AFolderNobodyWatchesIsClosedSoItsDeletionGoesThrough) {
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"A").c_str(), nullptr));
  Id id = Watching({PathOf(L"A"), root_});
  service_->Watch(id, {root_});
  ASSERT_TRUE(RemoveDirectoryW(PathOf(L"A").c_str()));
  std::vector<FolderChangeEvent> events = TakeEvents(id, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, FolderChange::Deleted);
  EXPECT_EQ(events[0].path1, ToU16(PathOf(L"A")));
}

// A tab that went to a virtual folder is paused for good: its folders are let go.
TEST_F(FolderWatchTest, APausedSubscriptionLetsItsFoldersGoAfterAWhile) {
  Id id = Watching({root_});
  service_->Pause(id);
  EXPECT_EQ(service_->WatchedFolderCount(), 1u);
  EXPECT_TRUE(WaitUntil([&] { return service_->WatchedFolderCount() == 0; }));
}

TEST_F(FolderWatchTest, MoreFoldersThanWaitSlotsAreWatchedByOneThread) {
  constexpr int kFolders = 70;
  static_assert(kFolders > MAXIMUM_WAIT_OBJECTS);
  for (int i = 0; i < kFolders; ++i)
    ASSERT_TRUE(CreateDirectoryW(PathOf(L"F" + std::to_wstring(i)).c_str(), nullptr));
  for (int i : {0, 35, 69}) ASSERT_TRUE(CreateDirectoryW(PathOf(L"F" + std::to_wstring(i) + L"\\Sub").c_str(), nullptr));
  const int threadsBefore = ThreadCountOf(GetCurrentProcessId());
  std::vector<Id> ids;
  for (int i = 0; i < kFolders; ++i) ids.push_back(Watching({PathOf(L"F" + std::to_wstring(i))}));
  EXPECT_EQ(service_->WatchedFolderCount(), static_cast<size_t>(kFolders));
  EXPECT_LE(ThreadCountOf(GetCurrentProcessId()), threadsBefore + 1);

  for (int i : {0, 35, 69}) {
    std::wstring folder = PathOf(L"F" + std::to_wstring(i));
    ASSERT_TRUE(MoveFileW((folder + L"\\Sub").c_str(), (folder + L"\\Moved").c_str()));
    std::vector<FolderChangeEvent> events = TakeEvents(ids[i], 1);
    ASSERT_EQ(events.size(), 1u) << "folder " << i;
    EXPECT_EQ(events[0].path2, ToU16(folder + L"\\Moved"));
  }
  // Only the subscriptions whose folders changed heard of it.
  for (int i = 0; i < kFolders; ++i)
    if (i != 0 && i != 35 && i != 69) {
      EXPECT_TRUE(service_->TakeEvents(ids[i]).empty()) << "folder " << i;
    }
}

// A share that does not exist and a drive that is not there: the call returns, the
// worker gives up on them, and the rest of the chain is watched.
TEST_F(FolderWatchTest, UnreachableFoldersAreSimplyNotWatched) {
  DWORD drives = GetLogicalDrives();
  wchar_t missingDrive = 0;
  for (wchar_t letter = L'Y'; letter > L'D' && !missingDrive; --letter)
    if (!(drives & (1u << (letter - L'A')))) missingDrive = letter;
  ASSERT_NE(missingDrive, 0);
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"Old").c_str(), nullptr));
  Id id = Watching({L"\\\\nosuchserver\\share", std::wstring(1, missingDrive) + L":\\", root_});
  EXPECT_EQ(service_->WatchedFolders(id), std::vector<std::wstring>{root_});

  ASSERT_TRUE(MoveFileW(PathOf(L"Old").c_str(), PathOf(L"New").c_str()));
  std::vector<FolderChangeEvent> events = TakeEvents(id, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].path2, ToU16(PathOf(L"New")));
}

TEST_F(FolderWatchTest, AfterUnsubscribingNothingMoreIsDelivered) {
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"Old").c_str(), nullptr));
  constexpr UINT kGone = kMessage + 1;
  Id staying = Watching({root_});
  Id leaving = Watching({root_}, kGone);
  service_->Unsubscribe(leaving);
  EXPECT_TRUE(service_->WatchedFolders(leaving).empty());

  ASSERT_TRUE(MoveFileW(PathOf(L"Old").c_str(), PathOf(L"New").c_str()));
  ASSERT_EQ(TakeEvents(staying, 1).size(), 1u);
  // Both would have been told by the same read.
  EXPECT_FALSE(IsPosted(kGone));
  EXPECT_TRUE(service_->TakeEvents(leaving).empty());

  service_->Unsubscribe(staying);
  EXPECT_EQ(service_->WatchedFolderCount(), 0u);
}

// The tab may arrive at a folder that is already gone: once the watch is in place, the
// subscriber is told to look for itself.
TEST_F(FolderWatchTest, AShownFolderGoneBeforeTheWatchIsInPlaceIsReportedAsLostChanges) {
  Id id = service_->Subscribe(window_, kMessage);
  service_->Watch(id, {root_}, PathOf(L"NeverThere"));
  ASSERT_TRUE(service_->WaitArmed(id, 10000));
  // Told by the time the watch counts as armed.
  EXPECT_TRUE(IsPosted(kMessage));
  EXPECT_TRUE(service_->TakeEvents(id).empty());

  MSG posted{};
  while (PeekMessageW(&posted, window_, kMessage, kMessage, PM_REMOVE)) {
  }
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"Here").c_str(), nullptr));
  service_->Watch(id, {root_}, PathOf(L"Here"));
  ASSERT_TRUE(service_->WaitArmed(id, 10000));
  EXPECT_FALSE(IsPosted(kMessage));
}

TEST_F(FolderWatchTest, TheWorkerStartsWithTheFirstWatchAndEndsWithTheService) {
  Id id = service_->Subscribe(window_, kMessage);
  EXPECT_FALSE(service_->WorkerRunning());
  const int threadsBefore = ThreadCountOf(GetCurrentProcessId());
  service_->Watch(id, {root_});
  ASSERT_TRUE(service_->WaitArmed(id, 10000));
  EXPECT_TRUE(service_->WorkerRunning());
  EXPECT_EQ(ThreadCountOf(GetCurrentProcessId()), threadsBefore + 1);
  service_.reset();
  EXPECT_EQ(ThreadCountOf(GetCurrentProcessId()), threadsBefore);
}

// A wait on an event of its own, counting what its host calls and on which thread.
class CountingWait : public HostedWait {
 public:
  bool Arm() override {
    thread_ = GetCurrentThreadId();
    return true;
  }
  HANDLE Event() const override { return event_.get(); }
  bool Signalled() override {
    ResetEvent(event_.get());
    ++signalled_;
    return true;
  }
  void Dropped() override { SetEvent(dropped_.get()); }
  HANDLE DroppedEvent() const override { return dropped_.get(); }

  void Signal() { SetEvent(event_.get()); }
  int signalled() const { return signalled_; }
  DWORD thread() const { return thread_; }
  bool dropped() const { return WaitForSingleObject(dropped_.get(), 0) == WAIT_OBJECT_0; }

 private:
  unique_handle event_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  unique_handle dropped_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::atomic<int> signalled_{0};
  std::atomic<DWORD> thread_{0};
};

// A hosted wait and the folder watches share the one worker: each keeps working while the
// other is served, and a removed wait is no longer called.
TEST_F(FolderWatchTest, AHostedWaitSharesTheWorkerWithTheWatches) {
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"Old").c_str(), nullptr));
  const int threadsBefore = ThreadCountOf(GetCurrentProcessId());
  CountingWait wait;
  service_->AddWait(wait);
  Id id = Watching({root_});
  EXPECT_EQ(ThreadCountOf(GetCurrentProcessId()), threadsBefore + 1);

  wait.Signal();
  ASSERT_TRUE(WaitUntil([&] { return wait.signalled() == 1; }));
  EXPECT_NE(wait.thread(), GetCurrentThreadId());
  ASSERT_TRUE(MoveFileW(PathOf(L"Old").c_str(), PathOf(L"New").c_str()));
  EXPECT_EQ(TakeEvents(id, 1).size(), 1u);
  wait.Signal();
  ASSERT_TRUE(WaitUntil([&] { return wait.signalled() == 2; }));

  service_->RemoveWait(wait);
  EXPECT_TRUE(wait.dropped());
  wait.Signal();
  ASSERT_TRUE(RemoveDirectoryW(PathOf(L"New").c_str()));
  EXPECT_EQ(TakeEvents(id, 1).size(), 1u);
  EXPECT_EQ(wait.signalled(), 2);
}

}  // namespace
}  // namespace qel
