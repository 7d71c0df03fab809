// A frame's view filter against Wine's real Explorer Browser: which items the view keeps,
// and that the filter stays through rebuilds and navigation.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <gtest/gtest.h>

#include "HostTestWindow.h"
#include "win/Text.h"

namespace qel {
namespace {

using test::ListTexts;
using test::WaitUntil;
using Names = std::vector<std::wstring>;

// Orders names ordinally without regard to case, so each expected list must be written in that
// order: "c.log" comes before "Sub.txt.d", where a plain wstring comparison would put the capital
// S first.
Names Sorted(Names names) {
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  return names;
}

class ExplorerHostFilter : public test::HostTestWindow {
 protected:
  void HostFilterChanged(TExplorerHost&) override { ++filterChanges_; }

  // The view's items once they are `expected`.
  bool WaitForItems(TExplorerHost& host, const Names& expected) {
    Names shown;
    bool same = WaitUntil(
        [&] {
          // The list is looked up again on each poll because a rebuild replaces the browser's
          // windows, and a handle kept from before would go stale. While there is no list, the
          // view counts as empty.
          HWND list = FindDescendant(host.hwnd(), L"SysListView32");
          shown = list ? Sorted(ListTexts(list)) : Names{};
          return shown == expected;
        },
        10000);
    // On a timeout, the names from the last poll go into the failure message.
    if (!same) {
      std::string text;
      for (const auto& name : shown) text += test::Narrow(name) + " ";
      ADD_FAILURE() << "shown: " << text;
    }
    return same;
  }

  int filterChanges_ = 0;
};

TEST_F(ExplorerHostFilter, KeepsMatchingFilesAndEveryFolderThroughRebuildsAndNavigation) {
  MakeFile(L"a.txt");
  MakeFile(L"b.TXT");
  MakeFile(L"c.log");
  MakeFolder(L"Sub.txt.d");
  MakeFile(L"Sub.txt.d\\inner.log");
  MakeFile(L"Sub.txt.d\\inner.txt");
  TExplorerHost& host = AddHost(Root());
  ASSERT_TRUE(WaitForItems(host, {L"a.txt", L"b.TXT", L"c.log", L"Sub.txt.d"}));

  // True hides what matches: of the four items only c.log goes.
  host.SetFilter(u"*.log", true);
  EXPECT_TRUE(host.IsFiltered());
  EXPECT_EQ(filterChanges_, 1);
  EXPECT_TRUE(WaitForItems(host, {L"a.txt", L"b.TXT", L"Sub.txt.d"}));
  // A pane change rebuilds the browser: the filter holds.
  host.RebuildKeepingSelection();
  EXPECT_TRUE(WaitForItems(host, {L"a.txt", L"b.TXT", L"Sub.txt.d"}));
  // So does a view mode change, and entering a folder.
  host.SetViewMode(4);
  unique_pidl sub = PidlFromPath(PathOf(L"Sub.txt.d"));
  host.BrowseTo(sub.get());
  // The filter set in the parent folder still applies here and hides inner.log.
  EXPECT_TRUE(WaitForItems(host, {L"inner.txt"}));

  host.SetFilter(u"", false);
  EXPECT_FALSE(host.IsFiltered());
  // One call for setting the filter and one for clearing it; the rebuild, the view mode change and
  // the navigation in between added none.
  EXPECT_EQ(filterChanges_, 2);
  EXPECT_TRUE(WaitForItems(host, {L"inner.log", L"inner.txt"}));
}

TEST_F(ExplorerHostFilter, VirtualItemsAlwaysShow) {
  TExplorerHost& host = AddHost(L"");  // Computer: drives and Control Panel
  HWND list = nullptr;
  // Waits for at least one item, since an empty list taken as the reference would make the final
  // comparison meaningless.
  ASSERT_TRUE(WaitUntil([&] {
    list = FindDescendant(host.hwnd(), L"SysListView32");
    return list && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0;
  }));
  Names before = Sorted(ListTexts(list));
  // False keeps only what matches, and the pattern is meant to match nothing here, so an unchanged
  // list shows that these items are exempt.
  host.SetFilter(u"*.nothing", false);
  EXPECT_TRUE(WaitForItems(host, before));
}

TEST_F(ExplorerHostFilter, ATabOpenedWithAFilterShowsItsFirstFolderFiltered) {
  MakeFile(L"keep.jpg");
  MakeFile(L"drop.png");
  // Built by hand instead of through AddHost, because the filter has to be in the tab's state
  // before the browser is created.
  states_.push_back(std::make_unique<TabState>());
  states_.back()->FViewMode = -1;
  // The upper-case pattern has to match keep.jpg, so case must not count.
  states_.back()->FFilter = u"*.JPG";
  hosts_.push_back(std::make_unique<TExplorerHost>(*this, *states_.back()));
  TExplorerHost& host = *hosts_.back();
  RECT client{};
  GetClientRect(window_, &client);
  ASSERT_TRUE(host.Create(window_, client, 0));
  unique_pidl folder = PidlFromPath(Root());
  ASSERT_TRUE(host.CreateBrowser(folder.get()));
  EXPECT_TRUE(WaitForItems(host, {L"keep.jpg"}));
}

}  // namespace
}  // namespace qel
