#pragma once
// Every message, timer and menu item range of the main window in one place: the messages
// it posts to itself or other programs send it, the timers set on its window, and the item
// ids its variable menus number from. The controls' own timers, set on their own windows,
// stay with the controls.
#include <cstdint>

namespace qel {

// Sent by the registry monitor thread, synchronously, when the watched key changed.
// wParam: the watched root; lParam: the watched key's text, valid during the call.
inline constexpr unsigned WM_REGCHANGED = 0x0BB5;

// Posted by the main window to itself: a settings change asks for every tab's browser to
// be rebuilt, which the window's own message loop does once no modal loop runs.
inline constexpr unsigned WM_REBUILDTABS = 0x0BB6;

// Posted by the window to itself when a copy-data request was queued: the requests are
// opened from the message loop, oldest first, after their senders have their answer.
inline constexpr unsigned WM_OPENQUEUEDREQUESTS = 0x0BC0;

// Posted by the window to itself once it shows: the DDE service registers from the
// message loop, after what other programs ask of the new window first.
inline constexpr unsigned WM_STARTDDE = 0x0BC1;

// Posted by the window to itself once its first view has painted: the first crumbs are
// built from the message loop, after what other programs ask of the new window first.
inline constexpr unsigned WM_SHOWCRUMBS = 0x0BC2;

// Posted by the network icon warm-up's thread when it is done.
inline constexpr unsigned WM_NETWORKICONS = 0x0BD3;

// Posted by the saved-search runner's worker when it found more matches.
inline constexpr unsigned WM_SEARCHPROGRESS = 0x0BD4;

// Posted when the middle button chose an item of the history, a crumb's folders or the
// favourites (wParam: the item's id): the item runs as with Ctrl held.
inline constexpr unsigned WM_MIDDLECHOICE = 0x0BD5;

// Requests other programs of the suite send to the main window (and code of this
// process may send too).
// The active view's IShellView pointer, meaningful only inside this process.
inline constexpr unsigned QM_GETSHELLVIEW = 0x0422;
// A global atom naming the active folder's path; the receiver reads and deletes it.
inline constexpr unsigned QM_GETFOLDERPATHATOM = 0x0423;
// lParam: the address of a zero-terminated ANSI location in this process's memory.
inline constexpr unsigned QM_NAVIGATEPTR = 0x09DD;
// wParam: a global atom naming a location, opened in the active tab / a new tab.
inline constexpr unsigned QM_NAVIGATEATOM = 0x09DE;
inline constexpr unsigned QM_OPENTABATOM = 0x09DF;
// The active tab goes up one level.
inline constexpr unsigned QM_GOUP = 0x09E0;

// The main window's timers.
enum class WindowTimer : uintptr_t {
  // A settings change that a modal loop dispatched asks again a little later.
  kRebuildRetry = 0x0BB6,
  // The window's icon follows the selected folder once the views have painted.
  kWindowIcon = 0x0BB7,
  // The live record is rewritten shortly after a change.
  kLiveRecord = 0x0BB8,
  // The address box, and the pause before a menu item's hint shows and hides.
  kEdLocation = 0x0BD0,
  kMenuHintShow = 0x0BD1,
  kMenuHintHide = 0x0BD2,
  // The command a context menu item started runs once the menu is gone.
  kContext = 0x0BE0,
  // Hover switching while an outside drag is over the panel, the end of a tab drag,
  // and the views a crumb drag navigated away from.
  kHover = 0x0BE1,
  kDragTab = 0x0BE2,
  kKeptViews = 0x0BE3,
};
inline constexpr uintptr_t TimerId(WindowTimer timer) { return static_cast<uintptr_t>(timer); }

// Items of the menus whose items are not commands: the visits of the history menu, a
// crumb's folder menu and the favourites, numbered from the first id.
struct MenuIdRange {
  unsigned first;
  unsigned last;
  bool Contains(unsigned id) const { return id >= first && id <= last; }
};
inline constexpr MenuIdRange kHistoryItemIds{0x6000, 0x60FF};
inline constexpr MenuIdRange kCrumbMenuItemIds{0x6100, 0x6FFF};
// The places of the Back and Forward buttons' lists: an item's id is kTabWayMiddle plus
// the steps to its place (negative back).
inline constexpr MenuIdRange kTabWayItemIds{0x7800, 0x78FF};
inline constexpr unsigned kTabWayMiddle = 0x7880;
// The Tabs menu's "Recently Closed": the closed tabs from the first id, the closed
// windows from kClosedWindowItemsFirst.
inline constexpr MenuIdRange kRecentlyClosedItemIds{0x7900, 0x79FF};
inline constexpr unsigned kClosedWindowItemsFirst = 0x7980;
// Room for 24 576 favourites: with 2 048 the menu stopped short of a long list's end.
inline constexpr MenuIdRange kFavouriteItemIds{0x8000, 0xDFFF};

}  // namespace qel
