#include "tabsets/LiveRecord.h"

#include <gtest/gtest.h>

#include "../../support/Wait.h"
#include "../../support/TestEnvironment.h"
#include "host/FolderWatchService.h"
#include "settings/Win32Registry.h"
#include "shell/Files.h"
#include "tabsets/TabsetFile.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace qel {
namespace {

using test::WaitUntil;

SessionRecord Record(std::vector<std::u16string> folders, uint32_t index) {
  SessionRecord r;
  r.folders = std::move(folders);
  r.index = index;
  r.bounds = WindowBounds{10, 20, 640, 480};
  return r;
}

class LiveRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    QEL_REQUIRE_PRIVATE_PREFIX();
    registry_.DeleteTree(kLiveRecordsKey);
  }
  void TearDown() override { registry_.DeleteTree(kLiveRecordsKey); }
  std::optional<SessionRecord> Stored(const std::u16string& name) {
    return ReadSession(registry_, LiveRecordPath(name), WithBounds::kYes);
  }
  Win32Registry registry_;
};

// The window's record rides on its folder watch's thread; a record without a host runs
// a worker of its own. Both write alike.
class LiveRecordWrites : public LiveRecordTest, public testing::WithParamInterface<bool> {};

TEST_P(LiveRecordWrites, TheLatestRecordAndNothingOnceRemoved) {
  FolderWatchService watch;
  LiveRecord live(GetParam() ? &watch : nullptr);
  ASSERT_EQ(live.name().size(), 38u);
  EXPECT_FALSE(Stored(live.name()));
  live.Update(Record({u"C:\\A"}, 0));
  live.Update(Record({u"C:\\A", u"C:\\B"}, 1));
  EXPECT_TRUE(WaitUntil([&] { return Stored(live.name()) == Record({u"C:\\A", u"C:\\B"}, 1); }));
  // A window without tabs keeps no record.
  live.Update(Record({}, 0));
  EXPECT_TRUE(WaitUntil([&] { return !Stored(live.name()); }));
  live.Update(Record({u"C:\\C"}, 0));
  EXPECT_TRUE(WaitUntil([&] { return Stored(live.name()).has_value(); }));
  live.Remove();
  EXPECT_FALSE(Stored(live.name()));
  // Once removed, updates are refused on the spot: no write is left to come.
  live.Update(Record({u"C:\\D"}, 0));
  EXPECT_FALSE(Stored(live.name()));
}

INSTANTIATE_TEST_SUITE_P(OwnWorkerOrHosted, LiveRecordWrites, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("OnTheFolderWatch") : std::string("OnItsOwnWorker");
                         });

TEST_F(LiveRecordTest, ARecordIsClaimedOnlyOnceItsWindowIsGone) {
  std::u16string name;
  {
    LiveRecord live;
    name = live.name();
    EXPECT_FALSE(LiveRecord::ClaimOrphan(name)) << "the window still holds it";
  }
  unique_handle claim = LiveRecord::ClaimOrphan(name);
  EXPECT_TRUE(claim);
  // While one start holds the claim, no other gets it.
  EXPECT_FALSE(LiveRecord::ClaimOrphan(name));
  claim.reset();
  EXPECT_TRUE(LiveRecord::ClaimOrphan(name));
}

TEST(TabsetFile, ReplacesWholeAndLeavesNoFileBehind) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"qel-tabset-file-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  std::wstring path = folder + L"\\a.xtabs";
  ASSERT_TRUE(ReplaceFileContents(path, {1, 2, 3}));
  ASSERT_TRUE(ReplaceFileContents(path, {4, 5}));
  EXPECT_EQ(ReadWholeFile(path), (std::vector<uint8_t>{4, 5}));
  // A folder that does not exist, and a path the file calls cannot take: nothing is
  // written, and the reason comes back for the caller to tell.
  uint32_t error = 0;
  EXPECT_FALSE(ReplaceFileContents(folder + L"\\missing\\b.xtabs", {1}, &error));
  EXPECT_EQ(error, static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(ReplaceFileContents(folder + L"\\" + std::wstring(MAX_PATH - folder.size(), L'n'), {1}, &error));
  EXPECT_EQ(error, static_cast<uint32_t>(ERROR_FILENAME_EXCED_RANGE));
  // Held open without sharing by another: the reader gets nothing.
  {
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(ReadWholeFile(path));
    CloseHandle(held);
  }
  int files = 0;
  WIN32_FIND_DATAW data{};
  unique_find find(FindFirstFileW((folder + L"\\*").c_str(), &data));
  ASSERT_TRUE(find);
  do {
    if (data.cFileName[0] != L'.') ++files;
  } while (FindNextFileW(find.get(), &data));
  EXPECT_EQ(files, 1);
  DeleteFileW(path.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace qel
