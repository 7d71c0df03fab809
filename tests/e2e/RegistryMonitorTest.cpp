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

TEST(RegistryMonitor, NavigationPaneChangeRebuildsEveryTabAndOtherValuesDoNot) {
  QEL_REQUIRE_PRIVATE_PREFIX();
  ClearProgramRegistry();
  WriteAdvanced(L"NavPaneShowAllFolders", 0);
  RunningProgram program;
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  SendMessageW(main, WM_COMMAND, kCmdNewTab, 0);
  ASSERT_TRUE(WaitUntil([&] { return FolderViews(main).size() == 2; }));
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
