#include "app/MenuItems.h"

#include <shellapi.h>

#include "app/Commands.h"
#include "app/WindowIds.h"
#include "win/Text.h"

namespace qel {
namespace nav {


namespace {

bool middleChoice = false;

struct MiddleClickTarget {
  HWND window = nullptr;
  UINT message = 0;
  bool (*wanted)(unsigned id) = nullptr;
};
MiddleClickTarget middleTarget;

constexpr UINT kGetMenuOfWindow = 0x01E1;  // MN_GETHMENU

}  // namespace

bool CtrlHeld() { return middleChoice || GetKeyState(VK_CONTROL) < 0; }

MiddleChoice::MiddleChoice() { middleChoice = true; }
MiddleChoice::~MiddleChoice() { middleChoice = false; }

MenuMiddleClicks::MenuMiddleClicks(HWND window, UINT message, bool (*wanted)(unsigned id)) {
  middleTarget = {window, message, wanted};
  hook_ = SetWindowsHookExW(WH_MSGFILTER, Filter, nullptr, GetCurrentThreadId());
}

MenuMiddleClicks::~MenuMiddleClicks() {
  if (hook_) UnhookWindowsHookEx(hook_);
  middleTarget = {};
}

// Menus run their own loop: the middle button's release reaches the menu window there,
// which chooses nothing by itself.
LRESULT CALLBACK MenuMiddleClicks::Filter(int code, WPARAM wp, LPARAM lp) {
  const auto* msg = reinterpret_cast<const MSG*>(lp);
  if (code == MSGF_MENU && msg && msg->message == WM_MBUTTONUP && middleTarget.window) {
    // The menu window under the pointer (the message may go to the window that holds
    // the capture, as under Wine, the menu's owner).
    const POINT screen = msg->pt;
    HWND under = WindowFromPoint(screen);
    HMENU menu = under ? reinterpret_cast<HMENU>(SendMessageW(under, kGetMenuOfWindow, 0, 0)) : nullptr;
    const int item = menu && IsMenu(menu) ? MenuItemFromPoint(nullptr, menu, screen) : -1;
    const UINT id = item >= 0 ? GetMenuItemID(menu, item) : static_cast<UINT>(-1);
    if (id != static_cast<UINT>(-1) && middleTarget.wanted && middleTarget.wanted(id)) {
      PostMessageW(middleTarget.window, middleTarget.message, id, 0);
      EndMenu();
      return TRUE;
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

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
