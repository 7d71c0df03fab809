#pragma once
// TEHostClientWin: the program's one top-level window per process. It builds itself in a
// fixed order, lays out the panel and the views, routes messages, commands and keys, and
// closes exactly once by ending the process. Each concern is an owner of its own (the
// tabs, their drag, the sessions, the requests, the navigation aids, the favourites menu,
// the search box, the filters, the settings, the chrome, the menus, the context menus);
// the window implements the small Site interface each owner asks of it, almost always by
// a one-line forward to another owner. GUI thread only.
#include <windows.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "app/DropTarget.h"
#include "app/FavouritesMenu.h"
#include "app/KeyboardMap.h"
#include "app/KeyboardReach.h"
#include "app/MenuItems.h"
#include "app/NavigationAids.h"
#include "app/NavigationPanel.h"
#include "app/WindowChrome.h"
#include "app/WindowContextMenus.h"
#include "app/WindowFilters.h"
#include "app/WindowIds.h"
#include "app/WindowMenus.h"
#include "app/WindowRequests.h"
#include "app/WindowSearch.h"
#include "app/WindowSessions.h"
#include "app/WindowSettings.h"
#include "app/WindowTabDrag.h"
#include "app/WindowTabs.h"
#include "chrome/Glass.h"
#include "host/ExplorerHost.h"
#include "host/FolderWatchService.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace qel {

class TEHostClientWin final : public Window,
                              private DropSink,
                              private HostOwner,
                              private WindowTabs::Site,
                              private WindowTabDrag::Site,
                              private WindowSessions::Site,
                              private WindowRequests::Site,
                              private NavigationAids::Site,
                              private FavouritesMenu::Site,
                              private WindowSearch::Site,
                              private WindowFilters::Site,
                              private WindowSettings::Site,
                              private WindowChrome::Site,
                              private WindowMenus::Site,
                              private WindowContextMenus::Site {
 public:
  TEHostClientWin();
  ~TEHostClientWin() override;

  // Builds the window (hidden) in the order the program needs; `args` excludes argument 0.
  bool Create(const std::vector<std::wstring>& args);
  // Shows the window and runs the message loop until the process ends.
  int Run(int showCommand);

  // The window's life, in order. Creating: built, hidden or showing its first paint.
  // Shown: the first tabs are open and the selected one has the keyboard; titles follow
  // the tabs. Complete: the first view has painted and the crumbs are built. Closing: the
  // process ends once closing is done.
  enum class Phase { kCreating, kShown, kComplete, kClosing };
  Phase phase() const { return phase_; }
  bool closing() const { return phase_ == Phase::kClosing; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // --- Creation and life (MainWindow.cpp) ---
  void FormCreate();
  void OpenFirstTabs();
  void FormShow();
  void CreateUnseenParts();
  void BuildMenus();
  // Once the window shows, before the first tabs.
  void SetUpNavigation();
  void ShowFirstCrumbs();
  void FormPaint();
  void FormResize();
  RECT HostBounds() const override;
  [[noreturn]] void FormClose();
  LRESULT OnSysCommand(WPARAM wp, LPARAM lp);
  LRESULT OnNcActivate(WPARAM wp, LPARAM lp);
  LRESULT OnPowerBroadcast(WPARAM wp, LPARAM lp);
  // The look the Theme setting and Windows choose now, taken by the whole window.
  void FollowLook();
  LRESULT OnQueryEndSession();
  LRESULT OnEndSession(WPARAM wp);
  LRESULT OnAppCommand(WPARAM wp, LPARAM lp);
  LRESULT OnDpiChanged(WPARAM wp, LPARAM lp);
  void Close1Click();
  void About1Click();
  void HelpTopics1Click();

  // --- Commands and keys (MainWindowCommands.cpp) ---
  void OnCommand(unsigned id);
  // Runs a command of the command table.
  void RunCommand(CommandHandler handler, unsigned id);
  void OnActiveHost(void (*command)(TExplorerHost&));
  // For the message loop: the hidden menu's shortcuts, then FormShortCut. True when the
  // key was used up.
  bool TranslateShortcut(const MSG& msg);
  bool RunShortcut(KeyChord chord);
  bool FormShortCut(KeyChord chord);
  // Shortcuts typed while the window starts or opens many tabs at once reach the pumps
  // of that work, which would hand them to the focused control: they are kept instead, and
  // the message loop runs them once the work yields, in the order typed.
  bool DeferShortcut(const MSG& msg);
  void RunDeferredShortcuts();
  FocusPlace FocusPlaceNow() const;

  // --- The options (MainWindowOptions.cpp) ---
  void Options1Click();
  // The window follows the settings as they are now, after they were `before`.
  void FollowSettings(const Settings& before, bool glassBefore);
  void FolderOptions1Click();

  // --- The title and icon that follow the selected tab, the hosts' reports and what is
  // dropped on the panel (MainWindowTabs.cpp) ---
  void UpdateTitle(TExplorerHost* host) override;
  void UpdateWindowIcon();
  // The system's image list, taken once the first browser has made it.
  void TakeSystemImages();
  void OpenDroppedItem(const DroppedItem& item);

  // HostOwner
  TExplorerHost* OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode) override;
  void HostCaptionChanged(TExplorerHost& host, const std::wstring& caption, int imageIndex) override;
  void HostLocationChanged(TExplorerHost& host) override;
  void HostVisited(TExplorerHost&, LPCITEMIDLIST folder) override { navigation_.RecordVisit(folder); }
  void SetSearchText(const std::wstring& text) override { search_.SetText(text); }
  std::vector<TExplorerHost*> HostsInTabOrder() override;
  void PlayNavigationSound() override;
  FolderWatchService& FolderWatcher() override { return folderWatcher_; }
  void HostFilterChanged(TExplorerHost& host) override { filters_.Changed(host); }
  bool ShowSavedSearchResults(TExplorerHost& host, const std::wstring& savedSearch) override {
    return search_.ShowSavedSearchResults(host, savedSearch);
  }

  // DropSink
  void OnDragEnter() override;
  void OnDragLeave() override;
  void OnDrop(const DroppedItem& item) override;

  // --- The owners' sites. A method several sites share is written once, under the
  // first. ---
  // WindowTabs::Site
  HWND Window() const override { return hwnd(); }
  HostOwner& Hosts() override { return *this; }
  bool Shown() const override { return phase_ >= Phase::kShown; }
  LPCITEMIDLIST StartFolder() override;
  void SelectedTabShown(TExplorerHost* host) override {
    navigation_.RebuildBreadcrumb(host);
    if (host) chrome_.ShowTravel(host->State().history);
  }
  void TabsChanged() override { sessions_.ScheduleLiveRecord(); }
  void SuspendFollowing(bool suspend) override;
  void FollowActiveTab(TExplorerHost* host) override { UpdateTitle(host); }
  HMENU TabsMenu() const override { return menus_.Tabs(); }
  HMENU TabMenu() const override { return menus_.Tab(); }
  void RunMenuCommand(unsigned id) override { OnCommand(id); }

  // WindowTabDrag::Site
  TQelComboHost& Crumbs() override { return chrome_.Breadcrumb(); }
  void CrumbClick(TQelComboButton& crumb) override { navigation_.CrumbClick(crumb); }

  // WindowSessions::Site
  bool Closing() const override { return closing(); }
  void SetStartMaximised(bool maximised) override { settings_.SetStartMaximised(maximised); }

  // WindowRequests::Site
  TExplorerHost* ActiveHost() const override { return tabs_.ActiveHost(); }
  TExplorerHost* HostOf(int id) const override { return tabs_.HostOf(id); }
  const TabSetModel& Tabs() const override { return tabs_.Set(); }
  void SelectTab(int tabId) override { tabs_.Set().Select(tabId); }
  void ApplyFilter(TExplorerHost* host, const std::u16string& text, bool hide) override {
    filters_.Apply(host, text, hide);
  }
  void OpenTabsetFile(const std::wstring& path, bool replace, bool quiet) override {
    sessions_.OpenTabsetFile(path, replace, quiet);
  }
  void OpenHandedTabset(const std::wstring& path) override { sessions_.OpenDroppedTabset(path); }
  void RestoreLogonSessions() override { sessions_.RestoreLogonSessions(); }
  void RestoreSavedWindow(const std::wstring& name) override { sessions_.RestoreSavedWindow(name); }
  void OpenFilteredFile(const std::wstring& file) override { filters_.OpenFilteredFile(file); }
  void OpenFilteredFolder(const std::wstring& folder, const std::u16string& pattern) override {
    filters_.OpenFilteredFolder(folder, pattern);
  }

  // NavigationAids::Site
  LRESULT DefaultHandling(UINT msg, WPARAM wp, LPARAM lp) override { return Default(msg, wp, lp); }
  TQelComboHost& ButtonBar() override { return chrome_.ButtonBar(); }
  void ExtendPanelGlass() override { chrome_.ExtendPanelGlass(); }
  HIMAGELIST SystemImages() override {
    TakeSystemImages();
    return sysList_;
  }
  bool CrumbsFollowTabs() const override { return breadcrumbUpdates_ && phase_ >= Phase::kComplete; }
  HWND SearchEdit() const override { return search_.Edit(); }
  void HideSearchBox() override { search_.HideBox(); }
  THintWindowFix* HintWindow() override { return chrome_.HintWindow(); }
  HMENU FavouritesPopup() const override { return favourites_.Menu(); }
  void FavouriteMenuSelect(unsigned id) override { favourites_.OnMenuSelect(id); }

  // FavouritesMenu::Site
  void OpenTabs(const TabsToOpen& request) override { tabs_.OpenTabs(request); }
  void EnsureNetworkIcons() override { navigation_.EnsureNetworkIcons(); }
  void ShowMenuItemHint(const std::wstring& caption, const std::wstring& text) override {
    navigation_.ShowMenuItemHint(caption, text);
  }

  // WindowSearch::Site
  bool AddressBoxOpen() const override { return navigation_.AddressBoxOpen(); }
  void CloseNavigationEdits() override { navigation_.CloseNavigationEdits(); }
  void ForgetShownCrumbs() override { navigation_.ForgetShownCrumbs(); }
  void HideUnderlines() override { chrome_.HideUnderlines(); }

  // WindowSettings::Site
  TryAeroObject& Glass() override { return aero_; }

  // WindowChrome::Site
  void BreadcrumbPlaced() override;

  // WindowMenus::Site
  const TabState* MenuTabState() const override { return tabs_.Set().StateOf(tabs_.TabIdOf(tabs_.MenuTab())); }
  // The host of the tab whose menu opened last, made for a command when it had no view.
  TExplorerHost* MenuTabHost() { return tabs_.MadeHostOfTab(tabs_.MenuTab()); }

  // WindowContextMenus::Site
  void AddToFavourites(LPCITEMIDLIST folder) override { favourites_.AddFolder(folder); }
  void OpenInNewWindow(const std::wstring& location) override { requests_.OpenInNewWindow(location); }

  std::vector<std::wstring> args_;
  WindowMenus menus_{*this};
  // A middle click on a history, crumb-folder or favourite item opens it in a new tab.
  std::optional<nav::MenuMiddleClicks> middleClicks_;
  WindowRequests requests_{*this};
  NavigationPanel panel1_;
  PanelDropTarget dropTarget_{*this};
  bool dropTargetRegistered_ = false;

  // Before the controls that ask it at each paint.
  TryAeroObject aero_;
  // One watch thread for all tabs, which the registry monitor shares; declared before
  // the hosts and the monitor, which it outlives.
  FolderWatchService folderWatcher_;
  // The tabs, their strip and their hosts. The strip asks the glass at each paint.
  WindowTabs tabs_{*this};
  WindowChrome chrome_{*this, panel1_, tabs_.Strip(), aero_};
  // The "F&avorites" button's menu.
  FavouritesMenu favourites_{*this};
  WindowContextMenus contextMenus_{*this, tabs_};
  // The system's shared small image list: the system owns it, it is never destroyed.
  HIMAGELIST sysList_ = nullptr;
  // The window's icon while it follows the active folder, and where it came from: a
  // navigation to a folder of the same icon leaves the window's icon alone.
  unique_hicon folderIcon_;
  int folderIconIndex_ = -1;
  HIMAGELIST folderIconList_ = nullptr;

  WindowSessions sessions_{*this, tabs_};
  WindowTabDrag tabDrag_{*this, tabs_};
  WindowFilters filters_{*this, tabs_};
  WindowSettings settings_{*this, tabs_};

  Phase phase_ = Phase::kCreating;
  // The first paint ends the quiet start (a window started minimised paints later).
  bool painted_ = false;
  // Set while many tabs are replaced or appended at once: the title and the breadcrumb
  // follow only the outcome.
  bool titleUpdates_ = true;
  bool breadcrumbUpdates_ = true;
  // Until the loop runs, and while many tabs open at once: the filter that keeps the
  // shortcuts, and the shortcuts it kept.
  std::optional<PendingMessageFilter> shortcutDeferral_;
  std::optional<PendingMessageFilter> bulkOpenDeferral_;
  std::deque<KeyChord> deferredShortcuts_;

  // The search box and its runner, made with the bars.
  WindowSearch search_{*this};
  // Declared after the folder watch, which serves its history.
  NavigationAids navigation_{*this};
  // F6 and the keys of the strip and the bars; its window is set when the loop starts.
  KeyboardReach keyboard_{nullptr, {tabs_.Strip(), chrome_.ButtonBar(), chrome_.Breadcrumb(), [this] {
                                      TExplorerHost* host = ActiveHost();
                                      if (host && host->hwnd()) SetFocus(host->hwnd());
                                    }}};
};

}  // namespace qel
