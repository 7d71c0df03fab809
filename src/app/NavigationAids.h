#pragma once
// What the main window's navigation aids keep and share between their files: the
// breadcrumb and address box (MainWindowNavigation.cpp) and the folder history with its
// menu and hints (MainWindowHistory.cpp). Private to the main window. GUI thread only.
#include <windows.h>

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "chrome/AeroEdit.h"
#include "navigation/BreadcrumbPlan.h"
#include "navigation/HistoryThread.h"
#include "navigation/NetworkIcons.h"
#include "settings/Win32Registry.h"
#include "win/Handles.h"

namespace qel {
namespace nav {

// The history menu's fixed items: Clear History, Show Paths and a separator.
constexpr int kHistoryFixedItems = 3;
// An item that draws no icon.
constexpr int kNoIcon = INT_MIN;
// Closing waits this long for a history update under way.
constexpr DWORD kCloseWaitMs = 2000;

constexpr int kEdLocationLeft = 27;
constexpr int kEdLocationTop = 5;
constexpr int kEdLocationHeight = 19;
constexpr int kEdLocationRightGap = 8;
constexpr COLORREF kEdLocationColor = RGB(233, 240, 248);

// Where a crumb or a crumb menu item leads: a file-system path when the location has
// one, else the item ID list's bytes.
struct CrumbLocation {
  std::wstring path;
  std::string pidlBytes;
};

// The small system icon of a location; -1 when the shell gives none.
int SmallIconOf(LPCITEMIDLIST pidl);
bool CtrlHeld();

// Menus whose items carry icons of the small system image list, drawn by the window
// (WM_MEASUREITEM, WM_DRAWITEM); the index rides in the item's data, kNoIcon for none.
void ClearMenuFrom(HMENU menu, int first);
void AppendIconItem(HMENU menu, unsigned id, const std::u16string& caption, int imageIndex);
int ItemIcon(HMENU menu, int position);
void SetItemIcon(HMENU menu, int position, int imageIndex);
bool HasDrawnIcon(UINT id);
void ReserveIconColumn(HMENU menu, UINT id);

}  // namespace nav

struct NavigationAids {
  // The history's updates run on `host`'s thread (the window's folder watch).
  explicit NavigationAids(WaitHost& host) : history(registry, &host) {}

  TQelAeroEdit edLocation;
  HWND edLocImage = nullptr;
  unique_hicon edLocIcon;
  bool closingEdits = false;
  // Enter was used up: the character it makes is not the edit's either.
  bool swallowReturnChar = false;

  Win32Registry registry;
  THistoryThread history;
  TNetworkIconThread networkIcons;
  bool networkIconsStarted = false;

  // The visits the history menu shows, by item id from kHistoryItemIds.first.
  struct HistoryItem {
    std::wstring entry;  // the item's hint
    std::wstring caption;
  };
  std::vector<HistoryItem> historyItems;
  // A crumb menu's items, by id from kCrumbMenuItemIds.first.
  std::vector<nav::CrumbLocation> crumbMenuItems;

  // What the shell said of the levels of the breadcrumb built last, by item ID list:
  // going up and back in a deep folder asks again only for the levels that are new.
  // Forgotten when a system setting changes.
  struct KnownLevel {
    CrumbLevel level;
    bool hasIcon = false;  // the icon was looked up
    nav::CrumbLocation location;
  };
  std::map<std::string, KnownLevel> knownLevels;
  // The crumbs the bar shows now, as planned, with what they lead to and the image list
  // their icons come from: a rebuild that would make the same row leaves the windows as
  // they are (a press on a crumb must not go to a window that is about to be replaced).
  // Cleared whenever the row is hidden or may need new icons.
  struct ShownCrumbs {
    std::vector<CrumbPlan> plans;
    std::vector<std::pair<std::wstring, std::string>> locations;  // path, item ID list
    const void* imageList = nullptr;
    bool operator==(const ShownCrumbs&) const = default;
  };
  std::optional<ShownCrumbs> shownCrumbs;

  // TMenuItemHint: the item a hint is pending or shown for.
  bool hintItem = false;
  std::wstring hintText;
  std::wstring hintCaption;
};

}  // namespace qel
