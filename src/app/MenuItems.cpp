#include "app/MenuItems.h"

#include <shellapi.h>

#include "app/Commands.h"
#include "app/WindowIds.h"
#include "win/Text.h"

namespace qel {
namespace nav {


bool CtrlHeld() { return GetKeyState(VK_CONTROL) < 0; }

// From the end: each deletion from the front moves every item after it.
void ClearMenuFrom(HMENU menu, int first) {
  for (int position = GetMenuItemCount(menu) - 1; position >= first; --position)
    DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
}

// An item whose icon (an index of the small system image list) is drawn by the window
// through WM_DRAWITEM; the index rides in the item's data.
void AppendIconItem(HMENU menu, unsigned id, const std::u16string& caption, int imageIndex) {
  std::wstring text = ToWide(caption);
  MENUITEMINFOW item{};
  item.cbSize = sizeof(item);
  item.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_BITMAP;
  item.wID = id;
  item.dwTypeData = text.data();
  item.dwItemData = static_cast<ULONG_PTR>(static_cast<LONG_PTR>(imageIndex));
  item.hbmpItem = HBMMENU_CALLBACK;
  InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &item);
}

int ItemIcon(HMENU menu, int position) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof(item);
  item.fMask = MIIM_DATA | MIIM_BITMAP;
  if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item) || item.hbmpItem != HBMMENU_CALLBACK)
    return kNoIcon;
  return static_cast<int>(static_cast<LONG_PTR>(item.dwItemData));
}

// The items of the navigation menus whose icon column the window draws.
bool HasDrawnIcon(UINT id) {
  return (id >= kHistoryItemIds.first && id <= kCrumbMenuItemIds.last) || id == kCmdClearHistory || id == kCmdShowFullPaths ||
         (id >= kFavouriteItemIds.first && id <= kFavouriteItemIds.last) || kTabWayItemIds.Contains(id) ||
         id == kCmdAddThisFolder ||
         id == kCmdAddThisFolderGroup || id == kCmdEditFavorites;
}

// Items without an icon in a menu with icons: Wine lays their text out as wide as the
// iconless text but draws it after the icon column, cutting its end off; an empty icon
// of the same size keeps every caption whole.
void ReserveIconColumn(HMENU menu, UINT id) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof(item);
  item.fMask = MIIM_DATA | MIIM_BITMAP;
  item.dwItemData = static_cast<ULONG_PTR>(static_cast<LONG_PTR>(kNoIcon));
  item.hbmpItem = HBMMENU_CALLBACK;
  SetMenuItemInfoW(menu, id, FALSE, &item);
}

void SetItemIcon(HMENU menu, int position, int imageIndex) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof(item);
  item.fMask = MIIM_DATA;
  item.dwItemData = static_cast<ULONG_PTR>(static_cast<LONG_PTR>(imageIndex));
  SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item);
}

}  // namespace nav

}  // namespace qel
