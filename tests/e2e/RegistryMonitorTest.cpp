// A change of the shell's navigation-pane options rebuilds the browser of every tab of a
// running window; other values under the same key rebuild nothing. A rebuilt browser
// brings new view windows, which is what another program can see.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "app/Commands.h"

namespace qel::test {
namespace {

constexpr wchar_t kAdvanced[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";

std::vector<HWND> FolderViews(HWND main) {
  std::vector<HWND> views;
  EnumChildWindows(
      main,
      [](HWND child, LPARAM lp) -> BOOL {
        if (ClassOf(child) == L"SysListView32") reinterpret_cast<std::vector<HWND>*>(lp)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&views));
  std::sort(views.begin(), views.end());
  return views;
}

void WriteAdvanced(const wchar_t* name, DWORD value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kAdvanced, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

void DeleteAdvanced(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kAdvanced, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueW(key, name);
  RegCloseKey(key);
}

// The suites' windows start on the folder the program chooses by itself.
class WithTwoTabs : public ProgramTest {
 protected:
  WithTwoTabs() : ProgramTest(StartFolder::kProgramDefault) {}

  // A window with two tabs, once both show their views.
  HWND StartWithTwoTabs() {
    HWND main = StartShowing({});
    if (!main) return nullptr;
    SendMessageW(main, WM_COMMAND, kCmdNewTab, 0);
    EXPECT_TRUE(WaitUntil([&] { return FolderViews(main).size() == 2; }));
    return main;
  }
};

// Whether every view of `old` is gone and `count` new ones show: the tabs were rebuilt.
bool Rebuilt(HWND main, const std::vector<HWND>& old, size_t count) {
  return FolderViews(main).size() == count && std::none_of(old.begin(), old.end(), [](HWND w) { return IsWindow(w); });
}

// A navigation-pane value written again and again until every tab is rebuilt: the monitor
// sees a change only while its notification is armed, which it does again only after the
// window has handled its last report.
bool WriteUntilRebuilt(HWND main, DWORD showAllFolders, size_t tabs) {
  const std::vector<HWND> old = FolderViews(main);
  return WaitUntil([&] {
    if (Rebuilt(main, old, tabs)) return true;
    WriteAdvanced(L"NavPaneShowAllFolders", showAllFolders);
    return false;
  });
}

// Every monitor of the program waits on one named event, which a change sets and the
// monitor resets once the window has handled its report. True once an unrelated value,
// written until the event is seen set, has been reported and the event reset.
bool UnrelatedChangeReported() {
  HANDLE change = nullptr;
  if (!WaitUntil([&] { return (change = OpenEventW(SYNCHRONIZE, FALSE, L"RegMonitorChange")) != nullptr; }))
    return false;
  DWORD value = 0;
  // A waiter is released when the event is set, however soon the monitor resets it.
  bool reported = WaitUntil([&] {
    WriteAdvanced(L"QelUnrelatedTestValue", ++value);
    return WaitForSingleObject(change, 50) == WAIT_OBJECT_0;
  });
  reported = reported && WaitUntil([&] { return WaitForSingleObject(change, 0) == WAIT_TIMEOUT; });
  CloseHandle(change);
  return reported;
}

using RegistryMonitor = WithTwoTabs;

TEST_F(RegistryMonitor, NavigationPaneChangeRebuildsEveryTabAndOtherValuesDoNot) {
  WriteAdvanced(L"NavPaneShowAllFolders", 0);
  HWND main = StartWithTwoTabs();
  ASSERT_EQ(FolderViews(main).size(), 2u);
  std::vector<HWND> before = FolderViews(main);

  // Unrelated: the window handles the report and rebuilds nothing. A rebuild it asked for
  // would be posted before a tab opened by a command posted now.
  ASSERT_TRUE(UnrelatedChangeReported());
  PostMessageW(main, WM_COMMAND, kCmdNewTab, 0);
  ASSERT_TRUE(WaitUntil([&] { return FolderViews(main).size() == 3; }));
  EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](HWND w) { return IsWindow(w); }))
      << "an unrelated value rebuilt the tabs";

  // Shown all folders now: every tab gets a new browser, hence a new view; and back again.
  EXPECT_TRUE(WriteUntilRebuilt(main, 1, 3));
  EXPECT_TRUE(WriteUntilRebuilt(main, 0, 3));

  DeleteAdvanced(L"NavPaneShowAllFolders");
  DeleteAdvanced(L"QelUnrelatedTestValue");
  ClearProgramRegistry();
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

int VisibleCount(const std::vector<HWND>& windows) {
  int count = 0;
  for (HWND window : windows) count += IsWindowVisible(window) ? 1 : 0;
  return count;
}

HWND OpenMenuWindow() {
  HWND menu = FindWindowW(L"#32768", nullptr);
  return menu && IsWindowVisible(menu) ? menu : nullptr;
}

// A system settings change rebuilds every tab, but never from under a menu of the view,
// and a tab in the background stays in the background.
using SettingsChange = WithTwoTabs;

TEST_F(SettingsChange, RebuildsEveryTabOnceTheViewsMenuIsClosedAndKeepsHiddenTabsHidden) {
  HWND main = StartWithTwoTabs();
  std::vector<HWND> before = FolderViews(main);
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(VisibleCount(before), 1);

  // The view's own menu, as the menu key opens it.
  Foreground(main);
  HWND shown = nullptr;
  for (HWND view : before)
    if (IsWindowVisible(view)) shown = view;
  PostMessageW(shown, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(shown), MAKELPARAM(-1, -1));
  ASSERT_TRUE(WaitUntil([] { return OpenMenuWindow() != nullptr; }));

  // The system sends the change and gets its answer once the window has handled it.
  SendMessageW(main, WM_SETTINGCHANGE, 0, 0);
  SendMessageW(main, WM_NULL, 0, 0);
  EXPECT_TRUE(IsWindow(before[0]) && IsWindow(before[1])) << "rebuilt under the open menu";
  EXPECT_EQ(FolderViews(main), before);

  // The menu closes: now both tabs get new browsers.
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([] { return OpenMenuWindow() == nullptr; }));
  EXPECT_TRUE(WaitUntil([&] {
    auto now = FolderViews(main);
    return now.size() == 2 && std::none_of(before.begin(), before.end(), [](HWND old) { return IsWindow(old); });
  }));
  EXPECT_EQ(VisibleCount(FolderViews(main)), 1) << "the tab in the background came to light";
  ClearProgramRegistry();
}

}  // namespace
}  // namespace qel::test
