// The Edit Folder Group dialog gives up on a group it cannot read whole: it does not
// open, and the value stays as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include "../../support/TestEnvironment.h"
#include "favourites/FavouriteDialogs.h"
#include "settings/Win32Registry.h"
#include "shell/Pidls.h"

namespace qel {
namespace {

class FolderGroupEditor : public testing::Test {
 protected:
  void SetUp() override {
    QEL_REQUIRE_PRIVATE_PREFIX();
    OleInitialize(nullptr);
  }
  void TearDown() override {
    registry_.DeleteTree(kFavouritesKey);
    OleUninitialize();
  }
  Win32Registry registry_;
};

TEST_F(FolderGroupEditor, AGroupCutShortOrOfAnotherTypeDoesNotOpen) {
  unique_pidl windows = PidlFromPath(L"C:\\windows");
  ASSERT_TRUE(windows);
  std::string bytes = PidlBytes(windows.get());
  std::vector<TabEntry> records(2, TabEntry{0, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  std::vector<uint8_t> cut = EncodeFolderGroup(records, 0);
  cut.pop_back();
  auto key = registry_.CreateKey(kFavouritesKey);
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->WriteBinary(u"Cut", cut));
  ASSERT_TRUE(key->WriteString(u"Folder", u"C:\\windows"));
  for (const wchar_t* name : {L"Cut", L"Folder", L"Missing"}) {
    bool accepted = true;
    int icon = 7;
    EXPECT_FALSE(ShowEditFolderGroup(nullptr, nullptr, name, accepted, icon));
    EXPECT_FALSE(accepted);
    EXPECT_EQ(icon, -1);
  }
  EXPECT_EQ(key->ReadBinary(u"Cut"), cut);
}

}  // namespace
}  // namespace qel
