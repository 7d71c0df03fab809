#pragma once
// TExplorerHost: the frame of one tab. It owns the tab's shell Explorer Browser, answers
// the browser's callbacks and keeps the tab's own state (folder, view mode, filter, pane
// wishes, the item to select after the next navigation, the saved-search scope). It
// relays every completed navigation to its owner, and its FolderFollower keeps the tab at
// the shown folder when it or any folder above it is renamed or deleted, or its drive
// goes away. GUI thread only (an OLE STA).
//
// The browser holds COM references to the frame, but they never free it: the frame
// belongs to its C++ owner (the main window), which deletes it when the tab closes.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>
#include <wrl/client.h>

#include "chrome/TabSetModel.h"
#include "host/FilterRules.h"
#include "host/FolderChangeRules.h"
#include "host/FolderFollower.h"
#include "host/FolderWatchService.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace qel {

class TExplorerHost;

// Why a frame navigates. Navigations that start inside the browser (the navigation tree,
// a folder opened in the view) are the user's: with Ctrl held they open a new tab instead.
// Those the program starts itself (keys, buttons, menus, following a renamed folder) and
// those other programs ask for stay in the tab; quiet ones also make no sound.
enum class NavigationOrigin { kUser, kProgram, kExternal, kQuiet };

// What a frame needs from the window that owns its tab. Every call comes on the GUI
// thread, from inside the frame's own handling of a browser event or a folder change.
class HostOwner {
 public:
  // Opens `folder` in a new tab at the right end, selected; `selectName` is a path to
  // select once it has opened (or empty); view mode 0 means the `ViewMode` setting.
  // The caller keeps `folder`. Returns the new tab's frame, or none.
  virtual TExplorerHost* OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode) = 0;
  // A navigation of `host` completed: its tab shows `caption` with the icon at
  // `imageIndex` in the small system image list (-1 when there is none).
  virtual void HostCaptionChanged(TExplorerHost& host, const std::wstring& caption, int imageIndex) = 0;
  // Right after the caption: when the host's tab is the selected one, the owner rebuilds
  // the breadcrumb, the window title and the window icon from host.FolderPidl().
  virtual void HostLocationChanged(TExplorerHost& host) = 0;
  // A folder was entered and belongs in the history.
  virtual void HostVisited(TExplorerHost& host, LPCITEMIDLIST folder) = 0;
  // A tab arrived at a saved search: the search box shows its query (or is emptied).
  virtual void SetSearchText(const std::wstring& text) = 0;
  // Every frame of the window, in tab order: a folder change seen by one frame's watch
  // moves all of them.
  virtual std::vector<TExplorerHost*> HostsInTabOrder() = 0;
  // A navigation that is not quiet starts: the window plays its navigation sound, unless
  // it is being built or rebuilds every tab.
  virtual void PlayNavigationSound() = 0;
  // The window's one folder watch, shared by all its frames; it outlives every frame.
  virtual FolderWatchService& FolderWatcher() = 0;
  // The shell could not open the saved search `savedSearch` in `host`: true when the
  // owner shows its results some other way (the frame then keeps its browser).
  virtual bool ShowSavedSearchResults(TExplorerHost& host, const std::wstring& savedSearch) {
    (void)host;
    (void)savedSearch;
    return false;
  }
  // The host's filter was set or cleared: its tab shows whether it is filtered.
  virtual void HostFilterChanged(TExplorerHost&) {}

 protected:
  ~HostOwner() = default;
};

class TExplorerHost final : public Window,
                            public IExplorerPaneVisibility,
                            public ICommDlgBrowser,
                            public IServiceProvider,
                            public IOleWindow,
                            public IExplorerBrowserEvents {
 public:
  static constexpr const wchar_t* kClassName = L"TExplorerHost";
  // The one-shot timers: Timer1 selects FSelectName, TreeTimer scrolls the tree, and
  // the folder follower's looks at a folder found gone once more (FolderFollower.h).
  static constexpr UINT_PTR kTimer1 = 1;
  static constexpr UINT_PTR kTreeTimer = 2;
  static constexpr UINT_PTR kMissingFolderTimer = 3;
  static constexpr UINT kMissingFolderMilliseconds = FolderFollower::kMissingFolderMilliseconds;
  static constexpr UINT kTimerMilliseconds = 200;

  // `state` is the tab's, kept by the window's tab set for as long as the frame lives;
  // its view mode is already resolved (never 0).
  TExplorerHost(HostOwner& owner, TabState& state);
  ~TExplorerHost() override;

  // Makes the frame's window, a child of `parent` covering `bounds`, named "EBHost" and
  // the tab id. The owner must be able to answer for this frame before CreateBrowser:
  // the first navigation usually completes inside that call.
  bool Create(HWND parent, const RECT& bounds, int tabId);

  // A new Explorer Browser showing `folder` (an absolute list, or none), or Computer when
  // there is none or browsing to it fails at once. False when the browser cannot be
  // made, initialised or subscribed to; the tab then shows no view.
  bool CreateBrowser(LPCITEMIDLIST folder, NavigationOrigin origin = NavigationOrigin::kQuiet);
  // Rebuilds the browser at the tab's folder; `selectName` is selected then. A frame
  // that is hidden stays hidden.
  void RecreateBrowser(const std::wstring& selectName);
  // The browser reads pane states only when it is made: a pane change rebuilds it here,
  // with a selected file selected again (a selected folder is not).
  void RebuildKeepingSelection();
  // Every folder entered afterwards takes this mode too. -1 lets the shell choose.
  void SetViewMode(int mode);
  // Navigates the browser in place: an absolute list with flags 0, or none with
  // SBSP_NAVIGATEBACK, SBSP_NAVIGATEFORWARD or SBSP_PARENT.
  HRESULT BrowseTo(LPCITEMIDLIST folder, UINT flags = 0, NavigationOrigin origin = NavigationOrigin::kProgram);
  // Back (negative) or forward along the tab's history: one step through the browser's
  // own log while it knows it, else straight to the place by its folder (a restored tab,
  // a remade browser, a place picked from a list several steps away).
  HRESULT GoThroughHistory(int steps);

  // The single selected item as an absolute list (a shortcut gives its target), or none;
  // with `foldersOnly`, none unless that item is folder-like.
  unique_pidl GetSelectedFolder(bool foldersOnly);
  // The single selected item (or a shortcut's target) when it is an existing directory.
  unique_pidl FocusedFolder();
  // The tab shows a results folder of the window's own search.
  bool ShowsOwnSearchResults() const;
  // 0 when there is no view or no selection.
  int SelectionCount();
  // Selects, focuses and shows the item whose full path is `path` (letter case ignored).
  // Nothing happens when no item matches.
  void SelectByName(const std::wstring& path);
  // Reads back the record a saved-search file keeps of its search.
  void LoadSearchInfo(const std::wstring& fileName);

  // --- The view filter (ExplorerHostFilter.cpp) ---
  // Sets the tab's filter, or clears it with an empty text; the view asks for every
  // item again and the tab shows whether it is filtered. Every folder the tab enters
  // afterwards is filtered the same way.
  void SetFilter(const std::u16string& text, bool hide);
  bool IsFiltered() const { return !state_.FFilter.empty(); }
  // The masks of the selected files' extensions ("*.cpp;*.c;*"); empty when no file is
  // selected.
  std::u16string SelectionPattern();
  void FilterBySelection(bool hide) { SetFilter(SelectionPattern(), hide); }

  // True when a navigation of this origin starting now opens a new tab instead: Ctrl is
  // down and the navigation started inside the browser.
  static bool NavigationOpensNewTab(NavigationOrigin origin);
  // The same, or the tab's address is locked and the navigation started inside the
  // browser leads elsewhere.
  bool OpensNewTab(NavigationOrigin origin, PCIDLIST_ABSOLUTE folder) const;

  // The tab's folder: the one asked for until the first navigation completes, then the
  // folder of the last completed one; none for Computer before the first.
  LPCITEMIDLIST FolderPidl() const;
  IExplorerBrowser* Browser() const { return FBrowser.Get(); }
  IShellView* ShellView() const { return FShellView.Get(); }
  int ViewMode() const { return state_.FViewMode; }
  // Which pane rules the browser gets: Windows 7 lets the preview pane's wish be an
  // initial state only, Windows 8 adds the details pane. The system's by default.
  void SetPaneRules(bool win7OrLater, bool win8OrLater) {
    win7OrLater_ = win7OrLater;
    win8OrLater_ = win8OrLater;
  }
  // The tab's state: filter, panes, the item to select after the next navigation.
  TabState& State() { return state_; }
  const TabState& State() const { return state_; }
  const std::wstring& Name() const { return name_; }
  // The nearest folder whose subfolders the frame watches (the shown folder's parent, or
  // a shown root itself); empty while the watch is off.
  std::wstring WatchedFolder() const {
    std::vector<std::wstring> folders = WatchedFolders();
    return folders.empty() ? std::wstring() : folders.front();
  }
  // Every folder watched, nearest first: the parent and each folder above it to the root.
  // The window's watch opens new folders on its own thread: one that is slow to open is
  // missing here until it is watched.
  std::vector<std::wstring> WatchedFolders() const { return FMonitor.WatchedFolders(); }

  // The tab id.
  int Tag = 0;

  // IUnknown: counts references, never frees the frame.
  IFACEMETHODIMP QueryInterface(REFIID riid, void** object) override;
  IFACEMETHODIMP_(ULONG) AddRef() override;
  IFACEMETHODIMP_(ULONG) Release() override;
  // IExplorerPaneVisibility
  IFACEMETHODIMP GetPaneState(REFEXPLORERPANE pane, EXPLORERPANESTATE* state) override;
  // ICommDlgBrowser
  IFACEMETHODIMP OnDefaultCommand(IShellView* view) override;
  IFACEMETHODIMP OnStateChange(IShellView* view, ULONG change) override;
  IFACEMETHODIMP IncludeObject(IShellView* view, PCUITEMID_CHILD item) override;
  // IServiceProvider: answers by the interface id, whatever the service id.
  IFACEMETHODIMP QueryService(REFGUID service, REFIID riid, void** object) override;
  // IOleWindow
  IFACEMETHODIMP GetWindow(HWND* window) override;
  IFACEMETHODIMP ContextSensitiveHelp(BOOL enterMode) override;
  // IExplorerBrowserEvents
  IFACEMETHODIMP OnNavigationPending(PCIDLIST_ABSOLUTE folder) override;
  IFACEMETHODIMP OnViewCreated(IShellView* view) override;
  IFACEMETHODIMP OnNavigationComplete(PCIDLIST_ABSOLUTE folder) override;
  IFACEMETHODIMP OnNavigationFailed(PCIDLIST_ABSOLUTE folder) override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  static constexpr UINT kFolderWatchMessage = WM_APP + 1;
  static constexpr UINT kShellNotifyMessage = WM_APP + 2;
  static constexpr UINT kRebuildMessage = WM_APP + 3;
  // What an arrival starts that the new view need not wait for: the folder's watch and
  // the record of a saved search it shows. Posted, so it runs from the loop before any
  // input that follows; the first view of a window paints without it.
  static constexpr UINT kArrivedMessage = WM_APP + 4;
  void FinishArrival();

  void TeardownBrowser();
  // The browser's text for an empty view: it says when a filter hides everything.
  void ApplyEmptyText();
  // The item test behind IncludeObject: folders, drives, virtual items and empty zip
  // archives always show; files show as the filter says.
  bool ShowsItem(IShellView* view, PCUITEMID_CHILD item);
  void FrameResize();
  // No window of the thread has the keyboard while this shown tab's window is active.
  bool KeyboardLost() const;
  void FocusView();
  // OnDefaultCommand inside its exception boundary.
  HRESULT DefaultCommand();
  void Timer1Timer();
  void TreeTimerTimer();

  HostOwner& FMainWin;
  TabState& state_;
  // The state's filter, compiled whenever it is set.
  ViewFilter filter_;
  std::wstring name_;
  bool win7OrLater_;
  bool win8OrLater_;
  // Why the next navigation happens; taken when it starts.
  NavigationOrigin pendingOrigin_ = NavigationOrigin::kUser;
  // How the next navigation moves along the tab's history: set before it is asked for,
  // taken when it starts, told to the history when it completes.
  struct HistoryMove {
    TabHistory::Arrival how = TabHistory::Arrival::kNew;
    int steps = 0;
  };
  HistoryMove pendingMove_;
  HistoryMove navigatingMove_;
  ULONG references_ = 1;

  DWORD FAdviseCookie = 0;
  Microsoft::WRL::ComPtr<IExplorerBrowser> FBrowser;
  Microsoft::WRL::ComPtr<IShellView> FShellView;
  unique_pidl FLastFolderItem;

  // Off from a pending navigation until the next arrival at a file-system folder.
  FolderFollower FMonitor;
  // A saved search the browser failed to open, until the owner has been asked about it.
  std::wstring failedSavedSearch_;
  // kArrivedMessage is on its way: it serves the folder shown when it comes.
  bool arrivalPending_ = false;
};

}  // namespace qel
