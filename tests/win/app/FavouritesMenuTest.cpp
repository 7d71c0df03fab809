// The Favorites menu: its three commands, and a separator only above favourites.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/FavouritesMenu.h"
#include "chrome/TabSetModel.h"

namespace qel {
namespace {

constexpr wchar_t kFavoritesKey[] = L"Software\\Qel\\Vantrel\\QelExplorer\\Favorites";

class NoWindow : public FavouritesMenu::Site {
 public:
  HWND Window() const override { return nullptr; }
  TExplorerHost* ActiveHost() const override { return nullptr; }
  const TabSetModel& Tabs() const override { return tabs_; }
  TExplorerHost* HostOf(int) const override { return nullptr; }
  TExplorerHost* OpenTab(LPCITEMIDLIST, const std::wstring&, int) override { return nullptr; }
  void OpenTabs(const TabsToOpen&) override {}
  void EnsureNetworkIcons() override {}
  void ShowMenuItemHint(const std::wstring&, const std::wstring&) override {}

 private:
  TabSetModel tabs_;
};

bool IsSeparator(HMENU menu, int position) {
  return (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

class FavouritesMenuItems : public testing::Test {
 protected:
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kFavoritesKey); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kFavoritesKey); }
};

TEST_F(FavouritesMenuItems, EndsWithItsLastCommandWithoutFavouritesAndSetsFavouritesApart) {
  NoWindow site;
  FavouritesMenu favourites(site);
  favourites.CreateMenu();
  favourites.SetUp();
  HMENU menu = favourites.Menu();
  ASSERT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_FALSE(IsSeparator(menu, 2));

  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  RegSetKeyValueW(HKEY_CURRENT_USER, kFavoritesKey, L"Windows", REG_SZ, windows,
                  static_cast<DWORD>((wcslen(windows) + 1) * sizeof(wchar_t)));
  favourites.OnPopup();
  ASSERT_EQ(GetMenuItemCount(menu), 5);
  EXPECT_TRUE(IsSeparator(menu, 3));
  EXPECT_FALSE(IsSeparator(menu, 4));

  RegDeleteTreeW(HKEY_CURRENT_USER, kFavoritesKey);
  favourites.OnPopup();
  EXPECT_EQ(GetMenuItemCount(menu), 3);
}

}  // namespace
}  // namespace qel
