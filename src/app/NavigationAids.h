#pragma once
// The main window's navigation aids: the breadcrumb of the active tab with its folder
// menus, the address box laid over the breadcrumb bar (NavigationAids.cpp), the folder
// history with the History button's menu, the menu item hints and the network icons
// (NavigationAidsHistory.cpp). The bars belong to the window; the aids fill the
// breadcrumb bar and lay the address box over it. GUI thread only.
#include <windows.h>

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

class TExplorerHost;
class THintWindowFix;
class TQelComboButton;
class TQelComboHost;
class WaitHost;

namespace nav {

// Where a crumb or a crumb menu item leads: a file-system path when the location has
// one, else the item ID list's bytes.
struct CrumbLocation {
  std::wstring path;
  std::string pidlBytes;
};

}  // namespace nav

class NavigationAids {
 public:
  // What the aids need of the window they belong to.
  class Site {
   public:
    virtual HWND Window() const = 0;
    // The window's own answer to a message the aids look at and pass on.
    virtual LRESULT DefaultHandling(UINT msg, WPARAM wp, LPARAM lp) = 0;
    virtual TExplorerHost* ActiveHost() const = 0;
    virtual TExplorerHost* OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode) = 0;
    // The crumbs' row, and the button bar whose underlines and updates go with it.
    virtual TQelComboHost& Crumbs() = 0;
    virtual TQelComboHost& ButtonBar() = 0;
    // The system's small image list, which the crumbs and the menus' icons come from;
    // taken at its first use.
    virtual HIMAGELIST SystemImages() = 0;
    // False until the first view has painted, and while many tabs are replaced or
    // appended at once: the crumbs follow only the outcome.
    virtual bool CrumbsFollowTabs() const = 0;
    // The window's title follows the folder the crumbs show.
    virtual void UpdateTitle(TExplorerHost* host) = 0;
    // The search box takes the bar's place as the address box does: one at a time.
    virtual HWND SearchEdit() const = 0;
    virtual void HideSearchBox() = 0;
    // When glass is on, the panel goes back under it as a box closes.
    virtual void ExtendPanelGlass() = 0;
    // None until the bars' hints are set up.
    virtual THintWindowFix* HintWindow() = 0;
    // The favourites menu's items have hints too; the favourites say which.
    virtual HMENU FavouritesPopup() const = 0;
    virtual void FavouriteMenuSelect(unsigned id) = 0;

   protected:
    ~Site() = default;
  };

  explicit NavigationAids(Site& site);
  ~NavigationAids();
  NavigationAids(const NavigationAids&) = delete;
  NavigationAids& operator=(const NavigationAids&) = delete;

  // With the window's other menu handles: the History button holds the menu from its
  // creation, its items come with the other menus' (BuildHistoryMenu).
  void CreateHistoryMenu();
  HMENU HistoryMenu() const { return historyMenu_.get(); }
  // The lists of the Back and Forward buttons: the active tab's places that way, the
  // nearest first; each opens its place in the tab. Made with the history menu.
  HMENU BackMenu() const { return backMenu_.get(); }
  HMENU ForwardMenu() const { return forwardMenu_.get(); }
  // The crumbs' folder menu (BCPopup); none until SetUp.
  HMENU CrumbMenu() const { return crumbMenu_.get(); }
  // Once the window shows, before the first tabs: the history's updates run on
  // `historyHost`'s thread (the window's folder watch), which must outlive the aids.
  void SetUp(WaitHost& historyHost);
  void BuildHistoryMenu();
  // Hidden until the user asks for it: made after the first paint.
  void CreateAddressBox();

  // Messages the aids answer before the window's own handling; none passes on.
  std::optional<LRESULT> HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  // The commands of the crumb and history menus' items; false for any other id.
  bool OnCommand(unsigned id);

  // Updates the title, and the crumbs unless the address box is open or the crumbs do
  // not follow the tabs now.
  void RebuildBreadcrumb(TExplorerHost* host);
  // The row shown is gone (the search box took the bar): the next rebuild makes it anew.
  void ForgetShownCrumbs() { shownCrumbs_.reset(); }
  // A crumb's click: the current folder's opens the address box, the others go there.
  void CrumbClick(TQelComboButton& crumb);
  void CrumbInNewTab(TQelComboButton& crumb);
  // A press on the panel, a button of the button bar or the tab strip.
  void PanelPress();

  void PlaceAddressBox();
  bool IsAddressBox(HWND window) const;
  bool AddressBoxOpen() const;
  // View > Address Bar (LocationBar1Click).
  void ToggleAddressBox();
  void OpenAddressBox();
  // Alt+D and Ctrl+L: opens the box, or selects its text when it is open.
  void FocusAddressBox();
  // Closes the address box and the search box, and gives the bar its crumbs back.
  void CloseNavigationEdits();
  // Ctrl+Enter in the address box.
  void SubmitTypedLocationInNewTab();

  // A completed navigation (HostVisited) goes to the shared folder history.
  void RecordVisit(LPCITEMIDLIST folder);
  // Clear History (ClearHistory1Click) and Show Paths (ShowFullPaths1Click).
  void ClearHistory();
  void ToggleFullPaths();
  // Closing and the end of the session: waits for the update under way, then clears the
  // history when the user wants it cleared on exit.
  void FinishHistory();
  void EnsureNetworkIcons();
  // A menu item's hint: shows after the hint pause, until the selection moves.
  void ShowMenuItemHint(const std::wstring& caption, const std::wstring& text);

 private:
  void EdLocationTimerTimer();
  std::optional<LRESULT> edLocationMessage(UINT msg, WPARAM wp, LPARAM lp);
  // Enter: true when the key was used up.
  bool SubmitTypedLocation();
  // The active tab's folder as a path; empty outside the file system.
  std::wstring TabFolderPath();
  // Under the address box: what was typed leads nowhere. Hidden by the next key, the box
  // closing or the keys going elsewhere.
  void ShowNotFoundBalloon(const std::wstring& text);
  void HideNotFoundBalloon();
  void NavigateToLocation(LPCITEMIDLIST location);
  void CrumbDropDown(TQelComboButton& crumb);
  void BCHostMouseDown();

  void HistoryPopupPopup();
  void OpenHistoryEntry(unsigned id);
  // Fills the Back (direction -1) or Forward (1) list from the active tab's history.
  void TabWayPopup(HMENU menu, int direction);
  void OnNetworkIcons();
  void OnMenuSelect(WPARAM wp, LPARAM lp);
  // Starts the pause after which the pending menu item hint shows.
  void StartMenuItemHint();
  void MenuItemHintShow();
  void MenuItemHintHide();

  Site& site_;
  unique_hmenu historyMenu_;
  unique_hmenu backMenu_;
  unique_hmenu forwardMenu_;
  unique_hmenu crumbMenu_;

  TQelAeroEdit edLocation_;
  HWND edLocImage_ = nullptr;
  // The stand-in for the edit's own balloon; made when first needed, owned by the window.
  HWND balloon_ = nullptr;
  unique_hicon edLocIcon_;
  bool closingEdits_ = false;
  // Enter was used up: the character it makes is not the edit's either.
  bool swallowReturnChar_ = false;

  // Declared before the history, which uses it from the worker thread.
  Win32Registry registry_;
  // Made at SetUp: its updates start the folder watch's worker.
  std::optional<THistoryThread> history_;
  TNetworkIconThread networkIcons_;
  bool networkIconsStarted_ = false;

  // The visits the history menu shows, by item id from kHistoryItemIds.first.
  struct HistoryItem {
    std::wstring entry;  // the item's hint
    std::wstring caption;
  };
  std::vector<HistoryItem> historyItems_;
  // A crumb menu's items, by id from kCrumbMenuItemIds.first.
  std::vector<nav::CrumbLocation> crumbMenuItems_;

  // What the shell said of the levels of the breadcrumb built last and of some shown
  // before, by item ID list: going up and back in a deep folder asks again only for the
  // levels that are new.
  // Forgotten when a system setting changes.
  struct KnownLevel {
    CrumbLevel level;
    bool hasIcon = false;  // the icon was looked up
    nav::CrumbLocation location;
  };
  std::map<std::string, KnownLevel> knownLevels_;
  // The crumbs the bar shows now, as planned, with the levels they stand for and the image
  // list their icons come from: a rebuild leaves the windows of the crumbs that stay as
  // they are (KeptCrumbs) and replaces only the others (a press on a crumb must not go to
  // a window that is about to be replaced). Cleared whenever the row is hidden or may
  // need new icons.
  struct ShownCrumbs {
    std::vector<ShownCrumb> crumbs;
    const void* imageList = nullptr;
    bool operator==(const ShownCrumbs&) const = default;
  };
  std::optional<ShownCrumbs> shownCrumbs_;

  // TMenuItemHint: the item a hint is pending or shown for.
  bool hintItem_ = false;
  std::wstring hintText_;
  std::wstring hintCaption_;
};

}  // namespace qel
