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
      // An ancestor renamed: the rest of the tab's path follows, spelled as the tab had it.
      {FolderChange::NameChanged, u"C:\\Data\\Old", u"C:\\Data\\New", u"C:\\Data\\Old\\Sub\\Deep", TabMove::ToPath,
       u"C:\\Data\\New\\Sub\\Deep"},
      // Letter case does not matter when matching; the new name is taken as reported.
      {FolderChange::NameChanged, u"c:\\data\\OLD", u"C:\\Data\\Renamed", u"C:\\DATA\\old\\X\\yZ", TabMove::ToPath,
       u"C:\\Data\\Renamed\\X\\yZ"},
      // A top-level folder renamed, as the root's watch reports it.
      {FolderChange::NameChanged, u"C:\\Top", u"C:\\Moved", u"C:\\TOP\\Inner", TabMove::ToPath, u"C:\\Moved\\Inner"},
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

TEST(FolderChangeRules, WatchedFoldersRunFromTheParentUpToTheRoot) {
  struct Case {
    const char16_t* shown;
    size_t maxFolders;
    std::vector<std::u16string> folders;
  };
  const Case cases[] = {
      {u"C:\\A\\B\\C", 63, {u"C:\\A\\B", u"C:\\A", u"C:\\"}},
      {u"C:\\A\\B\\", 63, {u"C:\\A", u"C:\\"}},
      {u"C:\\A", 63, {u"C:\\"}},
      // A root watches itself.
      {u"C:\\", 63, {u"C:\\"}},
      {u"d:", 63, {u"d:\\"}},
      {u"\\\\srv\\share\\A\\B", 63, {u"\\\\srv\\share\\A", u"\\\\srv\\share\\"}},
      {u"\\\\srv\\share", 63, {u"\\\\srv\\share\\"}},
      // Only the nearest folders of a deep path.
      {u"C:\\A\\B\\C\\D", 2, {u"C:\\A\\B\\C", u"C:\\A\\B"}},
      {u"C:\\A\\B", 0, {}},
      // No file-system path: nothing to watch.
      {u"", 63, {}},
      {u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", 63, {}},
      {u"relative\\path", 63, {}},
      {u"\\\\srv", 63, {}},
      {u"\\\\\\share", 63, {}},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const char16_t* p = c.shown; *p; ++p) shown += static_cast<char>(*p);
    EXPECT_EQ(WatchedFolders(c.shown, c.maxFolders), c.folders) << shown;
  }
}

}  // namespace
}  // namespace qel
