#pragma once
// The main window's "F&avorites" menu: its fixed items and one item per favourite, read
// from the registry each time the menu opens (favourites added in another window show at
// once); adding the active folder or all the tabs as a folder group, opening either, and
// the Edit Favorites dialog. GUI thread only.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win/Handles.h"

namespace qel {

class TExplorerHost;
class TabSetModel;
struct TabsToOpen;

class FavouritesMenu {
 public:
  // What the menu needs of the window it belongs to.
  class Site {
   public:
    virtual HWND Window() const = 0;
    virtual TExplorerHost* ActiveHost() const = 0;
    // The window's tabs, and the host of a tab (none while it has not got one yet).
    virtual const TabSetModel& Tabs() const = 0;
    virtual TExplorerHost* HostOf(int tabId) const = 0;
    virtual TExplorerHost* OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode) = 0;
    // Many tabs at once: a folder group in place of the open tabs or after them.
    virtual void OpenTabs(const TabsToOpen& request) = 0;
    // A network favourite's icon is looked up by the window's network icon warm-up.
    virtual void EnsureNetworkIcons() = 0;
    // The hint the window shows after a pause for the item the mouse is on.
    virtual void ShowMenuItemHint(const std::wstring& caption, const std::wstring& text) = 0;

   protected:
    ~Site() = default;
  };

  explicit FavouritesMenu(Site& site) : site_(site) {}
  FavouritesMenu(const FavouritesMenu&) = delete;
  FavouritesMenu& operator=(const FavouritesMenu&) = delete;

  // The menu exists from the window's menu handles on (the button bar holds it); its items
  // come with the other menus' (SetUp).
  void CreateMenu();
  HMENU Menu() const { return menu_.get(); }
  void SetUp();
  // WM_INITMENUPOPUP for the menu.
  void OnPopup();
  // The click on a favourite's item; false for any other id.
  bool OnCommand(unsigned id);
  // WM_MENUSELECT on one of the menu's items.
  void OnMenuSelect(unsigned id);
  // WM_DRAWITEM, before the icon is drawn: a favourite's icon is looked up the first time.
  void OnDrawItem(DRAWITEMSTRUCT& draw);

  void AddThisFolder();
  // Adds a folder to the favourites (also the context menus' "&Add to Favorites...").
  void AddFolder(LPCITEMIDLIST folder);
  void AddThisFolderGroup();
  void EditFavorites();

 private:
  // Read again from the registry: favourites added in another window show at once.
  void Rebuild();
  struct FavouriteItem {
    std::wstring name;
    std::wstring caption;
    // Read when the item is first selected.
    std::optional<std::wstring> hint;
    bool group = false;
  };
  const std::wstring& HintOf(FavouriteItem& item);

  void OpenFolderFavourite(const std::wstring& name, bool newTab);
  void OpenFolderGroup(const std::wstring& name, bool replace);

  Site& site_;
  unique_hmenu menu_;
  // The favourites the menu shows, by item id from kFavouriteItemIds.first.
  std::vector<FavouriteItem> items_;
};

}  // namespace qel
