#include "tabsets/RecentlyClosed.h"

#include <gtest/gtest.h>

#include <thread>

#include "../../support/TestEnvironment.h"
#include "host/FolderWatchService.h"
#include "settings/Win32Registry.h"

namespace qel {
namespace {

ClosedTab Tab(const std::u16string& name) { return {u"C:\\" + name, {}, 4, name, {}}; }

// "Aa", "Ab", ...
std::u16string Numbered(char16_t prefix, int i) {
  std::u16string name(1, prefix);
  name.push_back(static_cast<char16_t>(u'a' + i));
  return name;
}

class RecentlyClosedTest : public testing::Test {
 protected:
  void SetUp() override {
    QEL_REQUIRE_PRIVATE_PREFIX();
    Clear();
  }
  void TearDown() override { Clear(); }
  void Clear() {
    registry_.DeleteTree(kClosedTabsKey);
    registry_.DeleteTree(kClosedWindowsKey);
  }
  Win32Registry registry_;
};

// Written off the caller's thread, on the folder watch's or a worker of its own; a read
// waits for the caller's own edits, so it lists what was just closed.
TEST_F(RecentlyClosedTest, AReadListsTheEditsJustMadeOnEitherThread) {
  FolderWatchService watch;
  for (WaitHost* host : {static_cast<WaitHost*>(&watch), static_cast<WaitHost*>(nullptr)}) {
    Clear();
    RecentlyClosed recent(host);
    recent.AddTab(Tab(u"Alpha"));
    recent.AddTab(Tab(u"Bravo"));
    recent.AddWindow({{Tab(u"Charlie"), Tab(u"Delta")}, 1});
    std::vector<ClosedTab> tabs = recent.Tabs();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0], Tab(u"Bravo"));
    recent.RemoveTab(Tab(u"Bravo"));
    EXPECT_EQ(recent.Tabs(), std::vector<ClosedTab>{Tab(u"Alpha")});
    ASSERT_EQ(recent.Windows().size(), 1u);
    EXPECT_EQ(recent.Windows()[0].selectedIndex, 1);
  }
}

// Two windows closing tabs at the same time lose none of them: each edit reads and writes
// the list while the other waits.
TEST_F(RecentlyClosedTest, WindowsClosingTabsAtOnceKeepEveryTab) {
  RecentlyClosed first, second;
  std::thread a([&] {
    for (int i = 0; i < 12; ++i) first.AddTab(Tab(Numbered(u'A', i)));
  });
  std::thread b([&] {
    for (int i = 0; i < 12; ++i) second.AddTab(Tab(Numbered(u'B', i)));
  });
  a.join();
  b.join();
  ASSERT_TRUE(first.Flush(10000));
  ASSERT_TRUE(second.Flush(10000));
  EXPECT_EQ(ReadClosedTabs(registry_).size(), 24u);
}

}  // namespace
}  // namespace qel
