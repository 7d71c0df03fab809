// A change of the shell's navigation-pane options rebuilds the browser of every tab of a
// running window; other values under the same key rebuild nothing. A rebuilt browser
// brings new view windows, which is what another program can see.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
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

// A window with two tabs, once both show their views.
HWND StartWithTwoTabs(RunningProgram& program) {
  HWND main = program.WaitForMainWindow();
  EXPECT_NE(main, nullptr);
  SendMessageW(main, WM_COMMAND, kCmdNewTab, 0);
  EXPECT_TRUE(WaitUntil([&] { return FolderViews(main).size() == 2; }));
  return main;
}

TEST(RegistryMonitor, NavigationPaneChangeRebuildsEveryTabAndOtherValuesDoNot) {
  QEL_REQUIRE_PRIVATE_PREFIX();
  ClearProgramRegistry();
  WriteAdvanced(L"NavPaneShowAllFolders", 0);
  RunningProgram program;
  HWND main = StartWithTwoTabs(program);
  ASSERT_EQ(FolderViews(main).size(), 2u);
  std::vector<HWND> before = FolderViews(main);

  // Unrelated: the monitor wakes (within about 0.1 s) and the views stay.
  WriteAdvanced(L"QelUnrelatedTestValue", 1);
  WaitUntil([] { return false; }, 1500);
  EXPECT_EQ(FolderViews(main), before);

  // Shown all folders now: both tabs get new browsers, hence new views.
  WriteAdvanced(L"NavPaneShowAllFolders", 1);
  EXPECT_TRUE(WaitUntil([&] {
    auto now = FolderViews(main);
    return now.size() == 2 && std::none_of(before.begin(), before.end(), [](HWND old) { return IsWindow(old); });
  }));
  // And back again, once the monitor has re-armed after handling the first change.
  std::vector<HWND> after = FolderViews(main);
  WaitUntil([] { return false; }, 1000);
  WriteAdvanced(L"NavPaneShowAllFolders", 0);
  EXPECT_TRUE(WaitUntil([&] {
    return FolderViews(main).size() == 2 && std::none_of(after.begin(), after.end(), [](HWND old) { return IsWindow(old); });
  }));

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
TEST(SettingsChange, RebuildsEveryTabOnceTheViewsMenuIsClosedAndKeepsHiddenTabsHidden) {
  QEL_REQUIRE_PRIVATE_PREFIX();
  ClearProgramRegistry();
  RunningProgram program;
  HWND main = StartWithTwoTabs(program);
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
