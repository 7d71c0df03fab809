#include "app/FavouritesMenu.h"

#include <algorithm>

#include "app/AppContext.h"
#include "app/CommandTable.h"
#include "app/Commands.h"
#include "app/MenuItems.h"
#include "app/ViewMenus.h"
#include "app/WindowIds.h"
#include "app/WindowTabs.h"
#include "chrome/TabSetModel.h"
#include "favourites/FavouriteDialogs.h"
#include "favourites/FavouriteStore.h"
#include "host/ExplorerHost.h"
#include "settings/Settings.h"
#include "settings/Win32Registry.h"
#include "shell/PathText.h"
#include "shell/Pidls.h"
#include "win/Scoped.h"
#include "win/TaskDialog.h"
#include "win/Text.h"

namespace qel {

using namespace nav;

namespace {

// The three commands; the separator below them comes only with a favourite to set apart.
constexpr int kFavoritesCommandItems = 3;
// An item's data until its icon is looked up, when it is first drawn.
constexpr int kIconNotLookedUp = kNoIcon + 1;

// The locale's order, without regard to case, as the menu lists names.
bool LocaleLess(std::u16string_view a, std::u16string_view b) {
  int order = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, reinterpret_cast<const wchar_t*>(a.data()),
                             static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                             static_cast<int>(b.size()));
  if (order == 0) return CaselessLess(a, b);
  return order == CSTR_LESS_THAN || (order == CSTR_EQUAL && a < b);
}

}  // namespace

void FavouritesMenu::CreateMenu() { menu_.reset(CreatePopupMenu()); }

void FavouritesMenu::SetUp() {
  BuildMenu(menu_.get(), MenuId::kFavorites, {App().isWin7OrLater, App().isWin8OrLater});
  for (unsigned id : {kCmdAddThisFolder, kCmdAddThisFolderGroup, kCmdEditFavorites})
    ReserveIconColumn(menu_.get(), id);
  Rebuild();
}

// Only the names and kinds are read here: each item's icon is looked up when the item is
// first drawn and its hint when it is first selected, so that a menu of thousands of
// favourites is built at once and costs only what it shows.
void FavouritesMenu::Rebuild() {
  HMENU menu = menu_.get();
  if (!menu) return;
  ClearMenuFrom(menu, kFavoritesCommandItems);
  items_.clear();
  Win32Registry registry;
  for (const FavouriteEntry& entry : ListFavourites(registry, LocaleLess)) {
    unsigned id = kFavouriteItemIds.first + static_cast<unsigned>(items_.size());
    if (id > kFavouriteItemIds.last) break;
    FavouriteItem item;
    item.name = ToWide(entry.name);
    item.caption = ToWide(EscapeAmpersands(entry.name));
    item.group = entry.kind == FavouriteKind::Group;
    if (items_.empty()) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    items_.push_back(item);
    AppendIconItem(menu, id, ToU16(item.caption), kIconNotLookedUp);
  }
}

void FavouritesMenu::OnDrawItem(DRAWITEMSTRUCT& draw) {
  if (draw.CtlType != ODT_MENU || draw.itemID < kFavouriteItemIds.first || draw.itemID > kFavouriteItemIds.last) return;
  size_t index = draw.itemID - kFavouriteItemIds.first;
  if (index >= items_.size() || static_cast<int>(static_cast<LONG_PTR>(draw.itemData)) != kIconNotLookedUp) return;
  int icon = FolderGroupIcon();
  if (!items_[index].group) {
    Win32Registry registry;
    std::wstring location = ToWide(ReadFolderFavourite(registry, ToU16(items_[index].name)));
    if (location.starts_with(L"\\\\")) site_.EnsureNetworkIcons();
    icon = FolderFavouriteIcon(location);
    // -1 and -2 on a network favourite are the placeholders the warm-up replaces.
    if (icon < 0 && !location.starts_with(L"\\\\")) icon = kNoIcon;
  }
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_DATA;
  info.dwItemData = static_cast<ULONG_PTR>(static_cast<LONG_PTR>(icon));
  SetMenuItemInfoW(menu_.get(), draw.itemID, FALSE, &info);
  draw.itemData = info.dwItemData;
}

const std::wstring& FavouritesMenu::HintOf(FavouriteItem& item) {
  if (item.hint) return *item.hint;
  Win32Registry registry;
  if (item.group) {
    std::optional<FolderGroup> group = ReadGroup(registry, ToU16(item.name));
    item.hint = group ? FolderGroupHint(*group) : L"Folder Group:";
  } else {
    item.hint = FolderFavouriteText(ToWide(ReadFolderFavourite(registry, ToU16(item.name))));
  }
  return *item.hint;
}

void FavouritesMenu::OnPopup() {
  Rebuild();
  HMENU menu = menu_.get();
  EnableMenuItem(menu, kCmdEditFavorites, MF_BYCOMMAND | (items_.empty() ? MF_GRAYED : MF_ENABLED));
  EnableMenuItem(menu, kCmdAddThisFolderGroup, MF_BYCOMMAND | (site_.Tabs().Count() > 1 ? MF_ENABLED : MF_GRAYED));
}

bool FavouritesMenu::OnCommand(unsigned id) {
  if (id < kFavouriteItemIds.first || id > kFavouriteItemIds.last) return false;
  size_t index = id - kFavouriteItemIds.first;
  if (index >= items_.size()) return true;
  // Ctrl as it is at the moment of the click.
  bool ctrl = CtrlHeld();
  FavouriteItem item = items_[index];
  if (item.group) OpenFolderGroup(item.name, !ctrl);
  else OpenFolderFavourite(item.name, ctrl);
  return true;
}

void FavouritesMenu::OnMenuSelect(unsigned id) {
  if (id < kFavouriteItemIds.first || id > kFavouriteItemIds.last) return;
  size_t index = id - kFavouriteItemIds.first;
  if (index >= items_.size()) return;
  const std::wstring& hint = HintOf(items_[index]);
  if (!hint.empty()) site_.ShowMenuItemHint(items_[index].caption, hint);
}

void FavouritesMenu::AddThisFolder() {
  TExplorerHost* host = site_.ActiveHost();
  if (host && host->FolderPidl()) AddFolder(host->FolderPidl());
}

// The folder the user named is kept under the name the prompt gives.
void FavouritesMenu::AddFolder(LPCITEMIDLIST shown) {
  if (!shown) return;
  unique_pidl folder = ClonePidl(shown);
  Win32Registry registry;
  std::optional<std::wstring> name =
      AskFavouriteName(site_.Window(), registry, L"Add Favorite",
                       L"Enter a unique name to represent this item on the Favorites menu.", DisplayNameOf(folder.get()),
                       App().interfaceFont.get());
  if (!name) return;
  AddFolderFavourite(registry, ToU16(*name), ToU16(PathOrParsingName(folder.get())));
  Rebuild();
}

void FavouritesMenu::AddThisFolderGroup() {
  Win32Registry registry;
  std::optional<std::wstring> name = AskFavouriteName(
      site_.Window(), registry, L"Add Favorite",
      L"Enter a unique name to represent this item on the Favorites menu.", L"", App().interfaceFont.get());
  if (!name) return;
  HourglassCursor hourglass;
  const TabSetModel& tabs = site_.Tabs();
  std::vector<TabEntry> records;
  for (int i = 0; i < tabs.Count(); ++i) {
    int id = tabs.IdAt(i);
    const TabState* state = tabs.StateOf(id);
    if (state) records.push_back({state->FViewMode, StoredFolder(*state)});
  }
  AddGroup(registry, ToU16(*name), records, tabs.SelectedIndex());
  Rebuild();
}

void FavouritesMenu::OpenFolderFavourite(const std::wstring& name, bool newTab) {
  Win32Registry registry;
  std::wstring location = ToWide(ReadFolderFavourite(registry, ToU16(name)));
  if (location.empty()) return;
  unique_pidl folder = PidlFromPath(location);
  if (!folder) {
    ShowWarningDialog(site_.Window(), L"Path Not Found", L"The path \"" + location + L"\" could not be found.");
    return;
  }
  if (newTab) site_.OpenTab(folder.get(), L"", 0);
  else if (TExplorerHost* host = site_.ActiveHost()) host->BrowseTo(folder.get(), 0);
}

void FavouritesMenu::OpenFolderGroup(const std::wstring& name, bool replace) {
  Win32Registry registry;
  // Only binary values open; what is read of them is read before any tab closes.
  std::optional<FolderGroup> group = ReadGroup(registry, ToU16(name));
  if (!group) return;
  // A group none of whose folders opens (cut inside its first record, its folders gone)
  // leaves the window's tabs as they are; in place of them, it says so.
  bool opensAny = std::any_of(group->records.begin(), group->records.end(), [](const TabEntry& record) {
    unique_pidl folder = BytesToPidl(std::string(record.folder.begin(), record.folder.end()));
    return WindowTabs::CanOpenFolder(folder.get());
  });
  if (!opensAny) {
    if (replace)
      ShowWarningDialog(site_.Window(), L"Invalid Folder Group",
                        L"The folder group \"" + name + L"\" holds no folder that can be opened.");
    return;
  }
  TabsToOpen request;
  request.mode = replace ? TabsToOpen::Mode::kReplace : TabsToOpen::Mode::kAppend;
  // A group cut inside a record opens the records before the cut.
  for (const TabEntry& record : group->records)
    request.snapshot.tabs.push_back({std::string(record.folder.begin(), record.folder.end()), {}, record.viewMode});
  request.snapshot.selectedIndex = group->selectedIndex;
  site_.OpenTabs(request);
}

void FavouritesMenu::EditFavorites() {
  ShowEditFavorites(site_.Window(), App().interfaceFont.get());
  Rebuild();
}

}  // namespace qel
