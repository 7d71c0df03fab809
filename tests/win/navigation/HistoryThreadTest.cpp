#include "navigation/HistoryThread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/Wait.h"
#include "../../support/TestEnvironment.h"
#include "../../support/Threads.h"
#include "host/FolderWatchService.h"
#include "settings/Win32Registry.h"
#include "win/Handles.h"

namespace qel {
namespace {

using List = std::vector<std::u16string>;

// The history key lies below a scratch key of its own, which the registry treats as the hive.
constexpr wchar_t kScratchW[] = L"Software\\Qel\\Vantrel\\Test\\HistoryThread";

std::u16string Entry(int n) {
  std::string text = "C:\\Folder" + std::to_string(n);
  return std::u16string(text.begin(), text.end());
}

class HistoryThreadTest : public testing::Test {
 protected:
  void SetUp() override {
    QEL_REQUIRE_PRIVATE_PREFIX();
    RegDeleteTreeW(HKEY_CURRENT_USER, kScratchW);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kScratchW, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, root_.put(), nullptr),
              ERROR_SUCCESS);
    registry_.emplace(root_.get());
  }
  void TearDown() override {
    registry_.reset();
    root_.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, kScratchW);
  }

  unique_hkey root_;
  std::optional<Win32Registry> registry_;
};

// Visits recorded faster than the registry is written are all written, in order, and
// the key ends up as one update per visit would leave it.
TEST_F(HistoryThreadTest, ABurstOfVisitsLeavesTheNewestOnTopTrimmedToTheCapacity) {
  THistoryThread history(*registry_);
  for (int i = 0; i < 40; ++i) history.Record(Entry(i % 25), 18);
  history.Record(u"c:\\FOLDER3", 18);  // the same folder spelled otherwise
  ASSERT_TRUE(history.WaitIdle(10000));
  List expected{u"c:\\FOLDER3"};
  for (int i = 39; expected.size() < 18; --i)
    if (i % 25 != 3 && std::find(expected.begin(), expected.end(), Entry(i % 25)) == expected.end())
      expected.push_back(Entry(i % 25));
  EXPECT_EQ(ReadHistory(*registry_, 100), expected);
  auto key = registry_->OpenKey(kHistoryKey);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ValueNames().size(), 18u);
}

TEST_F(HistoryThreadTest, ACapacityLoweredBetweenVisitsTrimsFromThatVisitOn) {
  THistoryThread history(*registry_);
  for (int i = 0; i < 5; ++i) history.Record(Entry(i), 18);
  history.Record(Entry(5), 2);
  history.Record(Entry(6), 4);
  ASSERT_TRUE(history.WaitIdle(10000));
  EXPECT_EQ(ReadHistory(*registry_, 100), (List{Entry(6), Entry(5), Entry(4)}));
}

// Another update holding the lock past the claim limit makes the waiting one give up.
TEST_F(HistoryThreadTest, AnUpdateThatCannotStartWithinTheLimitIsDropped) {
  THistoryThread history(*registry_);
  {
    std::unique_lock held(HistoryUpdateLock());
    const ULONGLONG recorded = GetTickCount64();
    history.Record(Entry(1), 18);
    EXPECT_TRUE(history.WaitIdle(kHistoryClaimLimitMs + 5000));
    // It waited on the lock for the whole limit (a tick's rounding aside), and wrote nothing.
    EXPECT_GE(GetTickCount64() - recorded + 20, ULONGLONG{kHistoryClaimLimitMs});
    EXPECT_TRUE(ReadHistory(*registry_, 100).empty());
  }
  EXPECT_TRUE(ReadHistory(*registry_, 100).empty());
  history.Record(Entry(2), 18);
  ASSERT_TRUE(history.WaitIdle(10000));
  EXPECT_EQ(ReadHistory(*registry_, 100), List{Entry(2)});
}

// Closing: the visits queued are written before the window goes, unless the history is
// about to be cleared; visits after that are not taken.
TEST_F(HistoryThreadTest, FinishWritesWhatIsQueuedOrDropsItForAClear) {
  {
    THistoryThread history(*registry_);
    for (int i = 0; i < 10; ++i) history.Record(Entry(i), 18);
    EXPECT_TRUE(history.Finish(5000, false));
    history.Record(Entry(99), 18);
    EXPECT_TRUE(history.WaitIdle(1000));
    EXPECT_EQ(ReadHistory(*registry_, 100).front(), Entry(9));
    EXPECT_EQ(ReadHistory(*registry_, 100).size(), 10u);
  }
  {
    // An update that has taken its visits and waits for the lock (another update runs):
    // closing waits for it, then clears, and nothing writes the key again.
    THistoryThread history(*registry_);
    std::unique_lock held(HistoryUpdateLock());
    history.Record(Entry(50), 18);
    ASSERT_TRUE(test::WaitUntil([&] { return history.Queued() == 0; }, 5000));
    history.Record(Entry(51), 18);
    EXPECT_FALSE(history.Finish(200, true));
    EXPECT_EQ(history.Queued(), 0u);
    held.unlock();
    EXPECT_TRUE(history.Finish(5000, true));
    EXPECT_EQ(ReadHistory(*registry_, 100).front(), Entry(50));
    EXPECT_TRUE(ClearHistoryNow(*registry_, 2000));
    EXPECT_TRUE(history.WaitIdle(1000));
    EXPECT_FALSE(registry_->OpenKey(kHistoryKey));
  }
}

TEST_F(HistoryThreadTest, NothingIsQueuedWithoutCapacityOrEntryAndNoThreadStaysIdle) {
  THistoryThread history(*registry_);
  history.Record(Entry(1), 0);
  history.Record(u"", 18);
  EXPECT_TRUE(history.WaitIdle(0));
  EXPECT_FALSE(registry_->OpenKey(kHistoryKey));
}

// The window's history rides on its folder watch's thread: visits are written there and
// no thread of their own starts (each costs about a megabyte under Wine).
TEST_F(HistoryThreadTest, OnAHostsThreadVisitsAreWrittenWithoutAThreadOfTheirOwn) {
  FolderWatchService host;
  THistoryThread history(*registry_, &host);
  const int threads = test::ThreadCountOf(GetCurrentProcessId());
  for (int i = 0; i < 5; ++i) history.Record(Entry(i), 18);
  ASSERT_TRUE(history.WaitIdle(10000));
  EXPECT_EQ(ReadHistory(*registry_, 100), (List{Entry(4), Entry(3), Entry(2), Entry(1), Entry(0)}));
  EXPECT_EQ(test::ThreadCountOf(GetCurrentProcessId()), threads);
  history.Record(Entry(7), 18);
  EXPECT_TRUE(history.Finish(10000, false));
  EXPECT_EQ(ReadHistory(*registry_, 1), List{Entry(7)});
}

}  // namespace
}  // namespace qel
