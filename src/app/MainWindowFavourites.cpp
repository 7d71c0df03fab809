// The main window's favourites: the "F&avorites" menu with its fixed items and one item
// per favourite (read from the registry each time the menu opens, so that favourites
// added in another window show at once), adding the active folder or all the tabs as a
// folder group, opening either, and the Edit Favorites dialog. GUI thread only.
#include <windows.h>

#include "app/AppContext.h"
#include "app/CommandTable.h"
#include "app/Commands.h"
#include "app/MainWindow.h"
#include "app/NavigationAids.h"
#include "app/ViewMenus.h"
#include "favourites/FavouriteDialogs.h"
#include "favourites/FavouriteStore.h"
#include "shell/Helpers.h"
#include "shell/PathText.h"
#include "win/Scoped.h"
#include "win/Text.h"

namespace qel {

using namespace nav;

namespace {

constexpr int kFavoritesFixedItems = 4;

// The locale's order, without regard to case, as the menu lists names.
bool LocaleLess(std::u16string_view a, std::u16string_view b) {
  int order = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, reinterpret_cast<const wchar_t*>(a.data()),
                             static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                             static_cast<int>(b.size()));
  if (order == 0) return CaselessLess(a, b);
  return order == CSTR_LESS_THAN || (order == CSTR_EQUAL && a < b);
}

// A tab's folder as a group stores it: a tab on Computer may hold no list of its own.
std::vector<uint8_t> FolderBytes(const TabState& state) {
  std::string bytes = state.FFolderPidl;
  if (bytes.empty()) {
    unique_pidl computer = PidlFromPath(ToWide(kComputerParsingName));
    bytes = PidlBytes(computer.get());
  }
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

void TEHostClientWin::SetUpFavourites() {
  BuildMenu(favoritesPopup_.get(), MenuId::kFavorites, {App().isWin7OrLater, App().isWin8OrLater});
  for (unsigned id : {kCmdAddThisFolder, kCmdAddThisFolderGroup, kCmdEditFavorites})
    ReserveIconColumn(favoritesPopup_.get(), id);
  RebuildFavoritesMenu();
}

void TEHostClientWin::RebuildFavoritesMenu() {
  HMENU menu = favoritesPopup_.get();
  if (!menu) return;
  ClearMenuFrom(menu, kFavoritesFixedItems);
  favouriteItems_.clear();
  Win32Registry registry;
  for (const FavouriteEntry& entry : ListFavourites(registry, LocaleLess)) {
    unsigned id = kFavouriteItemIds.first + static_cast<unsigned>(favouriteItems_.size());
    if (id > kFavouriteItemIds.last) break;
    FavouriteItem item;
    item.name = ToWide(entry.name);
    item.caption = ToWide(EscapeAmpersands(entry.name));
    int icon = -1;
    if (entry.kind == FavouriteKind::Folder) {
      std::wstring location = ToWide(ReadFolderFavourite(registry, entry.name));
      item.hint = FolderFavouriteText(location);
      if (location.starts_with(L"\\\\")) EnsureNetworkIcons();
      icon = FolderFavouriteIcon(location);
    } else {
      item.group = true;
      std::optional<FolderGroup> group = ReadGroup(registry, entry.name);
      item.hint = group ? FolderGroupHint(*group) : L"Folder Group:";
      icon = FolderGroupIcon();
    }
    favouriteItems_.push_back(item);
    // -1 and -2 on a network favourite are the placeholders the warm-up replaces.
    bool network = !item.group && item.hint.starts_with(L"\\\\");
    AppendIconItem(menu, id, ToU16(item.caption), network || icon >= 0 ? icon : kNoIcon);
  }
}

void TEHostClientWin::FavoritesPopupPopup() {
  RebuildFavoritesMenu();
  HMENU menu = favoritesPopup_.get();
  EnableMenuItem(menu, kCmdEditFavorites, MF_BYCOMMAND | (favouriteItems_.empty() ? MF_GRAYED : MF_ENABLED));
  EnableMenuItem(menu, kCmdAddThisFolderGroup, MF_BYCOMMAND | (tabs_.Count() > 1 ? MF_ENABLED : MF_GRAYED));
}

bool TEHostClientWin::OnFavouriteCommand(unsigned id) {
  if (id < kFavouriteItemIds.first || id > kFavouriteItemIds.last) return false;
  size_t index = id - kFavouriteItemIds.first;
  if (index >= favouriteItems_.size()) return true;
  // Ctrl as it is at the moment of the click.
  bool ctrl = CtrlHeld();
  FavouriteItem item = favouriteItems_[index];
  if (item.group) OpenFolderGroup(item.name, !ctrl);
  else OpenFolderFavourite(item.name, ctrl);
  return true;
}

void TEHostClientWin::FavouriteMenuSelect(unsigned id) {
  if (!nav_ || id < kFavouriteItemIds.first || id > kFavouriteItemIds.last) return;
  size_t index = id - kFavouriteItemIds.first;
  if (index >= favouriteItems_.size() || favouriteItems_[index].hint.empty()) return;
  nav_->hintItem = true;
  nav_->hintText = favouriteItems_[index].hint;
  nav_->hintCaption = favouriteItems_[index].caption;
  StartMenuItemHint();
}

void TEHostClientWin::AddThisFolder1Click() {
  TExplorerHost* host = ActiveHost();
  if (host && host->FolderPidl()) AddFolderToFavorites(host->FolderPidl());
}

// The folder the user named is kept under the name the prompt gives.
void TEHostClientWin::AddFolderToFavorites(LPCITEMIDLIST shown) {
  if (!shown) return;
  unique_pidl folder = ClonePidl(shown);
  Win32Registry registry;
  std::optional<std::wstring> name =
      AskFavouriteName(hwnd(), registry, L"Add Favorite",
                       L"Enter a unique name to represent this item on the Favorites menu.", DisplayNameOf(folder.get()),
                       App().interfaceFont.get());
  if (!name) return;
  AddFolderFavourite(registry, ToU16(*name), ToU16(PathOrParsingName(folder.get())));
  RebuildFavoritesMenu();
}

void TEHostClientWin::AddThisFolderGroup1Click() {
  Win32Registry registry;
  std::optional<std::wstring> name = AskFavouriteName(
      hwnd(), registry, L"Add Favorite", L"Enter a unique name to represent this item on the Favorites menu.", L"",
      App().interfaceFont.get());
  if (!name) return;
  HourglassCursor hourglass;
  std::vector<TabEntry> records;
  for (int i = 0; i < tabs_.Count(); ++i) {
    int id = tabs_.IdAt(i);
    const TabState* state = tabs_.StateOf(id);
    if (state && HostOf(id)) records.push_back({state->FViewMode, FolderBytes(*state)});
  }
  AddGroup(registry, ToU16(*name), records, tabs_.SelectedIndex());
  RebuildFavoritesMenu();
}

void TEHostClientWin::OpenFolderFavourite(const std::wstring& name, bool newTab) {
  Win32Registry registry;
  std::wstring location = ToWide(ReadFolderFavourite(registry, ToU16(name)));
  if (location.empty()) return;
  unique_pidl folder = PidlFromPath(location);
  if (!folder) {
    ShowWarning(hwnd(), L"Path Not Found", L"The path \"" + location + L"\" could not be found.");
    return;
  }
  if (newTab) OpenTab(folder.get(), L"", 0);
  else if (TExplorerHost* host = ActiveHost()) host->BrowseTo(folder.get(), 0);
}

void TEHostClientWin::OpenFolderGroup(const std::wstring& name, bool replace) {
  Win32Registry registry;
  // Only binary values open; what is read of them is read before any tab closes.
  std::optional<FolderGroup> group = ReadGroup(registry, ToU16(name));
  if (!group) return;
  TabsToOpen request;
  request.mode = replace ? TabsToOpen::Mode::kReplace : TabsToOpen::Mode::kAppend;
  // A group cut inside a record opens the records before the cut.
  for (const TabEntry& record : group->records)
    request.snapshot.tabs.push_back({std::string(record.folder.begin(), record.folder.end()), {}, record.viewMode});
  request.snapshot.selectedIndex = group->selectedIndex;
  windowTabs_.OpenTabs(request);
}

void TEHostClientWin::EditFavorites1Click() {
  ShowEditFavorites(hwnd(), App().interfaceFont.get());
  RebuildFavoritesMenu();
}

}  // namespace qel
