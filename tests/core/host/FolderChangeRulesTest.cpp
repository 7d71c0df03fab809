#include <gtest/gtest.h>

#include "host/FolderChangeRules.h"

namespace qel {
namespace {

struct Row {
  FolderChange kind;
  const char16_t* path1;
  const char16_t* path2;
  const char16_t* tabPath;
  TabMove move;
  const char16_t* target;
};

std::string Describe(const Row& r) {
  std::string s;
  for (const char16_t* p = r.tabPath; *p; ++p) s += static_cast<char>(*p);
  return s;
}

TEST(FolderChangeRules, RenameMovesTabsAtAndBelowTheOldPath) {
  const Row rows[] = {
      // The shown folder itself renamed: the tab follows, new name as reported.
      {FolderChange::NameChanged, u"C:\\Data\\Old", u"C:\\Data\\New", u"C:\\Data\\Old", TabMove::ToPath, u"C:\\Data\\New"},
      // An ancestor renamed: the rest of the tab's path follows in lower case.
      {FolderChange::NameChanged, u"C:\\Data\\Old", u"C:\\Data\\New", u"C:\\Data\\Old\\Sub\\Deep", TabMove::ToPath,
       u"C:\\Data\\New\\sub\\deep"},
      // Letter case does not matter when matching.
      {FolderChange::NameChanged, u"c:\\data\\OLD", u"C:\\Data\\Renamed", u"C:\\DATA\\old\\x", TabMove::ToPath,
       u"C:\\Data\\Renamed\\x"},
      // A sibling whose name only begins with the old name stays.
      {FolderChange::NameChanged, u"C:\\Data\\Old", u"C:\\Data\\New", u"C:\\Data\\Older", TabMove::Stay, u""},
      {FolderChange::NameChanged, u"C:\\Data\\Old", u"C:\\Data\\New", u"C:\\Other", TabMove::Stay, u""},
      // Virtual folders have no path and never move.
      {FolderChange::NameChanged, u"C:\\Data\\Old", u"C:\\Data\\New", u"", TabMove::Stay, u""},
      // A rename without a new name is not followed.
      {FolderChange::NameChanged, u"C:\\Data\\Old", u"", u"C:\\Data\\Old", TabMove::Stay, u""},
  };
  for (const Row& r : rows) {
    TabTarget t = TargetForTab({r.kind, r.path1, r.path2}, r.tabPath);
    EXPECT_EQ(t, (TabTarget{r.move, r.target})) << Describe(r);
  }
}

TEST(FolderChangeRules, DeletionSendsTabsBelowToTheNearestExistingFolder) {
  const Row rows[] = {
      {FolderChange::Deleted, u"C:\\Data\\Gone", u"", u"C:\\Data\\Gone", TabMove::ToNearestExisting, u"C:\\Data\\Gone"},
      {FolderChange::Deleted, u"C:\\Data\\Gone", u"", u"c:\\data\\gone\\below", TabMove::ToNearestExisting,
       u"C:\\Data\\Gone"},
      {FolderChange::Deleted, u"C:\\Data\\Gone", u"", u"C:\\Data\\Gone2", TabMove::Stay, u""},
      {FolderChange::Deleted, u"C:\\Data\\Gone", u"", u"C:\\Data", TabMove::Stay, u""},
      {FolderChange::Deleted, u"", u"", u"C:\\Data", TabMove::Stay, u""},
  };
  for (const Row& r : rows) {
    TabTarget t = TargetForTab({r.kind, r.path1, r.path2}, r.tabPath);
    EXPECT_EQ(t, (TabTarget{r.move, r.target})) << Describe(r);
  }
}

TEST(FolderChangeRules, DriveAndMediaRemovalSendTabsOnThatDriveToTheDesktop) {
  const Row rows[] = {
      {FolderChange::DriveRemoved, u"E:\\", u"", u"E:\\Photos", TabMove::ToDesktop, u""},
      {FolderChange::MediaRemoved, u"e:\\", u"", u"E:\\", TabMove::ToDesktop, u""},
      {FolderChange::DriveRemoved, u"E:\\", u"", u"C:\\E:\\", TabMove::Stay, u""},
      {FolderChange::MediaRemoved, u"E:\\", u"", u"C:\\Data", TabMove::Stay, u""},
      {FolderChange::DriveRemoved, u"E:\\", u"", u"", TabMove::Stay, u""},
  };
  for (const Row& r : rows) {
    TabTarget t = TargetForTab({r.kind, r.path1, r.path2}, r.tabPath);
    EXPECT_EQ(t, (TabTarget{r.move, r.target})) << Describe(r);
  }
}

}  // namespace
}  // namespace qel
