#pragma once
// TEHostClientWin: the program's one top-level window per process. It owns the navigation
// panel, the menus, the timers and the drop target of the panel, builds itself in a fixed
// order, and closes exactly once by ending the process. GUI thread only.
#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "app/DropTarget.h"
#include "app/FavouritesMenu.h"
#include "app/KeyboardMap.h"
#include "app/NavigationAids.h"
#include "app/WindowIds.h"
#include "app/WindowRequests.h"
#include "app/WindowSearch.h"
#include "app/WindowSessions.h"
#include "app/NavigationPanel.h"
#include "app/WindowChrome.h"
#include "app/WindowContextMenus.h"
#include "app/WindowFilters.h"
#include "app/WindowMenus.h"
#include "app/WindowSettings.h"
#include "app/WindowTabDrag.h"
#include "app/WindowTabs.h"
#include "chrome/AeroTabs.h"
#include "chrome/ComboHost.h"
#include "chrome/Glass.h"
#include "chrome/HoverSwitch.h"
#include "chrome/NativeHintWindow.h"
#include "chrome/TabDrag.h"
#include "chrome/TabSetModel.h"
#include "host/ExplorerHost.h"
#include "settings/NavPaneSettings.h"
#include "settings/Settings.h"
#include "tabsets/LiveRecord.h"
#include "tabsets/SessionStore.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace qel {

class TRegMonitorThread;

class TEHostClientWin final : public Window,
                              private DropSink,
                              private HostOwner,
                              private WindowTabs::Site,
                              private WindowSessions::Site,
                              private WindowTabDrag::Site,
                              private WindowFilters::Site,
                              private WindowSettings::Site,
                              private FavouritesMenu::Site,
                              private WindowSearch::Site,
                              private WindowRequests::Site,
                              private WindowContextMenus::Site,
                              private NavigationAids::Site,
                              private WindowChrome::Site,
                              private WindowMenus::Site {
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

  // --- Tabs (WindowTabs; the title and icon in MainWindowTabs.cpp) ---
  // Appends a tab showing `folder` (none: Computer), selects it and returns its host.
  // The caller keeps `folder`; view mode 0 means the `ViewMode` setting.
  TExplorerHost* OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode) override;
  TExplorerHost* ActiveHost() const override { return tabs_.ActiveHost(); }
  TExplorerHost* HostOf(int id) const override { return tabs_.HostOf(id); }
  void UpdateTitle(TExplorerHost* host) override;
  void UpdateWindowIcon();

  // --- Tabsets and sessions (WindowSessions) ---
  void OpenTabsetFile(const std::wstring& path, bool replace, bool quiet) override {
    sessions_.OpenTabsetFile(path, replace, quiet);
  }
  void RestoreLogonSessions() override { sessions_.RestoreLogonSessions(); }
  void RestoreSavedWindow(const std::wstring& name) override { sessions_.RestoreSavedWindow(name); }



 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void FormCreate();
  void OpenFirstTabs();
  void FormShow();
  void CreateUnseenParts();
  void ShowFirstCrumbs();
  void FormPaint();
  void FormResize();
  [[noreturn]] void FormClose();

  LRESULT OnSysCommand(WPARAM wp, LPARAM lp);
  LRESULT OnNcActivate(WPARAM wp, LPARAM lp);
  LRESULT OnPowerBroadcast(WPARAM wp, LPARAM lp);
  LRESULT OnQueryEndSession();
  LRESULT OnEndSession(WPARAM wp);
  void OnCommand(unsigned id);


  void BuildMenus();
  // Runs a command of the command table.
  void RunCommand(CommandHandler handler, unsigned id);

  // WindowMenus::Site
  TExplorerHost* MenuTabHost() const override { return tabs_.HostOfTab(tabs_.MenuTab()); }

  // WindowContextMenus::Site
  void AddToFavourites(LPCITEMIDLIST folder) override { favourites_.AddFolder(folder); }
  void OpenInNewWindow(const std::wstring& location) override { requests_.OpenInNewWindow(location); }
  RECT HostBounds() const override;
  void TakeSystemImages();
  LRESULT OnAppCommand(WPARAM wp, LPARAM lp);
  void OpenDroppedItem(const DroppedItem& item);

  // WindowTabs::Site
  HWND Window() const override { return hwnd(); }
  HostOwner& Hosts() override { return *this; }
  bool Shown() const override { return phase_ >= Phase::kShown; }
  LPCITEMIDLIST StartFolder() override;
  void SelectedTabShown(TExplorerHost* host) override { navigation_.RebuildBreadcrumb(host); }
  void TabsChanged() override { sessions_.ScheduleLiveRecord(); }
  void SuspendFollowing(bool suspend) override;
  void FollowActiveTab(TExplorerHost* host) override { UpdateTitle(host); }
  HMENU TabsMenu() const override { return menus_.Tabs(); }
  HMENU TabMenu() const override { return menus_.Tab(); }
  void RunMenuCommand(unsigned id) override { OnCommand(id); }

  // WindowSessions::Site
  bool Closing() const override { return closing(); }
  void SetStartMaximised(bool maximised) override { settings_.SetStartMaximised(maximised); }

  // WindowSettings::Site
  TryAeroObject& Glass() override { return aero_; }

  // WindowTabDrag::Site
  TQelComboHost& Crumbs() override { return chrome_.Breadcrumb(); }
  void CrumbClick(TQelComboButton& crumb) override { navigation_.CrumbClick(crumb); }

  // WindowRequests::Site (with Tabs() below)
  void SelectTab(int tabId) override { tabs_.Set().Select(tabId); }

  // FavouritesMenu::Site and WindowSearch::Site: the tabs, and what the navigation aids
  // answer; the rest of both is the window's own methods.
  const TabSetModel& Tabs() const override { return tabs_.Set(); }
  void OpenTabs(const TabsToOpen& request) override { tabs_.OpenTabs(request); }
  void EnsureNetworkIcons() override { navigation_.EnsureNetworkIcons(); }
  void ShowMenuItemHint(const std::wstring& caption, const std::wstring& text) override {
    navigation_.ShowMenuItemHint(caption, text);
  }
  bool AddressBoxOpen() const override { return navigation_.AddressBoxOpen(); }
  void CloseNavigationEdits() override { navigation_.CloseNavigationEdits(); }
  void ForgetShownCrumbs() override { navigation_.ForgetShownCrumbs(); }

  // HostOwner
  void HostCaptionChanged(TExplorerHost& host, const std::wstring& caption, int imageIndex) override;
  void HostLocationChanged(TExplorerHost& host) override;
  void HostVisited(TExplorerHost&, LPCITEMIDLIST folder) override { navigation_.RecordVisit(folder); }
  void SetSearchText(const std::wstring& text) override { search_.SetText(text); }
  std::vector<TExplorerHost*> HostsInTabOrder() override;
  void PlayNavigationSound() override;
  FolderWatchService& FolderWatcher() override { return folderWatcher_; }

  bool ShowSavedSearchResults(TExplorerHost& host, const std::wstring& savedSearch) override {
    return search_.ShowSavedSearchResults(host, savedSearch);
  }


  // The options (MainWindowOptions.cpp).
  void Options1Click();
  void FolderOptions1Click();

  void Close1Click();
  void About1Click();
  void HelpTopics1Click();

  // Shell view commands, menus and the keyboard map (MainWindowCommands.cpp).
  // For the message loop: the hidden menu's shortcuts, then FormShortCut. True when the
  // key was used up.
  bool TranslateShortcut(const MSG& msg);
  bool FormShortCut(KeyChord chord);
  FocusPlace FocusPlaceNow() const;
  void OnActiveHost(void (*command)(TExplorerHost&));

  // View filters (WindowFilters).
  void ApplyFilter(TExplorerHost* host, const std::u16string& text, bool hide) override {
    filters_.Apply(host, text, hide);
  }
  void HostFilterChanged(TExplorerHost& host) override { filters_.Changed(host); }
  void OpenFilteredFile(const std::wstring& file) override { filters_.OpenFilteredFile(file); }
  void OpenFilteredFolder(const std::wstring& folder, const std::u16string& pattern) override {
    filters_.OpenFilteredFolder(folder, pattern);
  }
  // The navigation aids take the presses on the panel, the bars and the strip
  // (MainWindowChrome.cpp).
  void SetUpNavigation();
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
  // WindowSearch::Site
  void HideUnderlines() override { chrome_.HideUnderlines(); }
  // WindowChrome::Site
  void BreadcrumbPlaced() override;
  HMENU FavouritesPopup() const override { return favourites_.Menu(); }
  void FavouriteMenuSelect(unsigned id) override { favourites_.OnMenuSelect(id); }

  // DropSink
  void OnDragEnter() override;
  void OnDragLeave() override;
  void OnDrop(const DroppedItem& item) override;

  std::vector<std::wstring> args_;
  WindowMenus menus_{*this};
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
  // The window's icon while it follows the active folder.
  unique_hicon folderIcon_;

  WindowSessions sessions_{*this, tabs_};
  WindowTabDrag tabDrag_{*this, tabs_};
  WindowFilters filters_{*this, tabs_};
  WindowSettings settings_{*this, tabs_};

  Phase phase_ = Phase::kCreating;
  // The first paint ends the quiet start (a window started minimised paints later).
  bool painted_ = false;
  // The window's icon follows the selected folder once the views have painted.
  // Set while many tabs are replaced or appended at once: the title and the breadcrumb
  // follow only the outcome.
  bool titleUpdates_ = true;
  bool breadcrumbUpdates_ = true;

  // The search box and its runner, made with the bars.
  WindowSearch search_{*this};
  // Declared after the folder watch, which serves its history.
  NavigationAids navigation_{*this};
};

}  // namespace qel
