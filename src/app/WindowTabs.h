#pragma once
// The tabs of one main window: the tab set (the one owner of every tab's state, their
// order and the selection), the strip that renders it index for index and asks it to
// select what the user presses, one explorer host per tab id, and the tab commands
// (open, duplicate, close, close others and all, undo close, previous and next, the tab
// menu and the double-click actions). Opening or replacing many tabs at once (tabsets,
// folder groups, sessions, crash restore) is one operation, OpenTabs. GUI thread only.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/OfflinePage.h"
#include "chrome/AeroTabs.h"
#include "chrome/TabSetModel.h"
#include "host/ExplorerHost.h"
#include "tabsets/RecentlyClosed.h"
#include "win/Handles.h"

namespace qel {

// What OpenTabs opens: the snapshot's entries in order (an entry's folder is its item ID
// list bytes, else its parsing name), then its selected index, stored as the entries
// count it (an entry that cannot be opened still counts).
struct TabsToOpen {
  enum class Mode {
    kAppend,   // after the open tabs
    kReplace,  // in place of the open tabs, which Undo Close Tab remembers
    kRestore,  // in place of the open tabs, which are forgotten (a session coming back)
  };
  TabSetSnapshot snapshot;
  Mode mode = Mode::kAppend;
  // Leaves the window's drawing alone (a tabset opened as the window is made).
  bool quiet = false;
};

// A tab's folder as tabsets and folder groups store it: a tab on Computer may hold no
// list of its own.
std::vector<uint8_t> StoredFolder(const TabState& state);

class WindowTabs {
 public:
  class Site {
   public:
    virtual HWND Window() const = 0;
    // The owner every host reports to.
    virtual HostOwner& Hosts() = 0;
    // Where the views go in the window.
    virtual RECT HostBounds() const = 0;
    // The window has shown: the selected tab's host takes the keyboard.
    virtual bool Shown() const = 0;
    // The start folder of new tabs, parsed at its first use; none: Computer.
    virtual LPCITEMIDLIST StartFolder() = 0;
    // A tab came to the front: the breadcrumb and the title follow it.
    virtual void SelectedTabShown(TExplorerHost* host) = 0;
    // The tabs, their folders or the selection changed: the live record follows.
    virtual void TabsChanged() = 0;
    // While many tabs open at once the title and the breadcrumb follow only the outcome;
    // `host` is the active host once they follow again.
    virtual void SuspendFollowing(bool suspend) = 0;
    virtual void FollowActiveTab(TExplorerHost* host) = 0;
    // The "&Tabs" menu and a tab's menu, whose items the tabs keep enabled, and a command
    // chosen in the tab's menu.
    virtual HMENU TabsMenu() const = 0;
    virtual HMENU TabMenu() const = 0;
    virtual void RunMenuCommand(unsigned id) = 0;

   protected:
    ~Site() = default;
  };

  explicit WindowTabs(Site& site) : site_(site) {}
  WindowTabs(const WindowTabs&) = delete;
  WindowTabs& operator=(const WindowTabs&) = delete;

  // The strip in the panel at its creation; its window comes with MakeWindow.
  void CreateStrip(HWND panel);
  // The window draws at a new DPI: the strip takes its place on the panel, its font and
  // its rooms for it (the panel has its new height already).
  void ApplyScale(DpiScale scale);
  TQelAeroTabHost& Strip() { return strip_; }
  const TQelAeroTabHost& Strip() const { return strip_; }
  TabSetModel& Set() { return set_; }
  const TabSetModel& Set() const { return set_; }

  // --- Tabs and their hosts ---
  // A new tab on the start folder with the `ViewMode` setting.
  void NewTab();
  // Appends a tab showing `folder` (none: Computer), selects it and returns its host.
  // The caller keeps `folder`; view mode 0 means the `ViewMode` setting.
  TExplorerHost* OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode);
  // The same with the back and forward lists the tab starts with.
  TExplorerHost* OpenTabWithHistory(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode,
                                    const TabHistory& history);
  // The host of the selected tab; none without tabs or while a new tab has no host yet.
  TExplorerHost* ActiveHost() const;
  TExplorerHost* HostOf(int id) const;
  // None for a tab whose view is not made (a tab not shown yet); its state answers for it.
  TExplorerHost* HostOfTab(const TQelAeroTab* tab) const;
  // The tab's host, made (hidden) when the tab had none, for a command acting on it.
  TExplorerHost* MadeHostOfTab(const TQelAeroTab* tab);
  int TabIdOf(const TQelAeroTab* tab) const;
  std::vector<TExplorerHost*> HostsInTabOrder() const;
  const std::map<int, std::unique_ptr<TExplorerHost>>& AllHosts() const { return hosts_; }
  // Brings the active host to the front, hides the others and gives it the keyboard.
  void ShowSelectedTab();
  void LayoutHosts();
  // A host's navigation gave its tab a caption and an icon.
  void SetTabCaption(TExplorerHost& host, const std::u16string& caption, int imageIndex);
  void SetTabFiltered(TExplorerHost& host);

  // --- Many tabs at once ---
  // Opens the entries that can be opened (see CanOpenFolder), selects the stored
  // selection, and leaves the window with at least one tab. Each failure is traced; the
  // window finishes the operation whatever failed.
  // More than kTabsOpenedWithoutAsking entries ask first (see AskHowManyTabs).
  void OpenTabs(const TabsToOpen& request);
  // Whether a folder of a tabset, group or session opens: a shell folder without a path
  // (a parsing name), or an existing directory. A deleted folder, an absent drive or the
  // inside of an archive is passed over.
  static bool CanOpenFolder(LPCITEMIDLIST folder);

  // --- Offline tabs ---
  // A tab whose folder's drive or share cannot be reached stays, greyed, with a page in
  // place of its view; it comes back by itself when the folder can be reached again.
  // WM_DEVICECHANGE: an arrival looks at the offline tabs at once, a removal takes the
  // tabs whose drive went offline.
  void OnDeviceChange(WPARAM event);
  // Whether `path` (a folder that cannot be opened) waits for its drive or share.
  static bool IsOffline(const std::wstring& path);

  // --- Tab commands ---
  // Closes one tab; the last tab of the window is never closed.
  void CloseTab(TQelAeroTab& tab);
  void CloseSelectedTab();
  void CloseOtherTabs(TQelAeroTab* keep);
  // Closes every tab, then opens a new tab on the start folder.
  void CloseAllTabs();
  void CloseTabsToSide(TQelAeroTab* tab, TabSetModel::Side side);
  // Locks the tab, or its address too (which locks the tab), or takes the lock off.
  void ToggleLock(TQelAeroTab* tab, bool address);
  // Asks the user for the tab's name; an empty one gives the folder's name back.
  void RenameTab(TQelAeroTab* tab);
  // The tab of the strip that has the keyboard focus, or none.
  TQelAeroTab* FocusedTab();
  // "Search Tabs": the user picks a tab of any running window, which comes to the front.
  void SearchTabs();
  // Another window's switcher asks for the tab at `index` (SelectTabMessage).
  void SelectAskedTab(int index);
  // What the strip shows for a tab, its lock, and the title's text.
  void ShowCaptionOf(int id);
  void DuplicateTab(TQelAeroTab* tab);
  void UndoCloseTab();
  void SelectPrevious() { set_.SelectPrevious(); }
  void SelectNext() { set_.SelectNext(); }
  // Ctrl+Enter in the view: the selected folder in a new tab.
  void OpenSelectionInNewTab();
  void ShowTabMenu(TQelAeroTab& tab, POINT screenPoint);
  // The tab whose menu was opened last; its items act on it.
  TQelAeroTab* MenuTab() const { return strip_.TabAt(menuTab_); }
  void UpdateCloseItems();
  void UpdateUndoItem();

  // --- Recently closed, shared by the user's windows ---
  // Every tab this window closes goes there too; Undo Close Tab takes from there when
  // this window's own list is empty. Made at its first use.
  RecentlyClosed& Recent();
  // Opens a closed tab of the shared list (its view mode and history) at the right end and
  // takes it off the list; "Path Not Found" when its folder is gone.
  void ReopenClosedTab(const ClosedTab& tab);
  // The shared list was read: whether Undo Close Tab has something there.
  void SetSharedClosedTabs(bool any);

 private:
  void OnSetChange(const TabSetChange& change);
  void OnSelectRequest(TQelAeroTab& tab);
  void CreateHost(int id);
  // A tab without a view at the right end, captioned from its list; returns its id.
  // The entry's view mode, history, lock and name.
  int OpenUnshownTab(LPCITEMIDLIST folder, const TabSetSnapshot::Entry& entry);
  void TakeUnshownIcons();
  int OpenOfflineTab(const TabSetSnapshot::Entry& entry, const std::wstring& path);
  OfflinePage& Page();
  // The made tabs whose folders' drives are gone give up their views and wait.
  void TakeUnreachableTabsOffline();
  void Reconnect(const std::vector<int>& ids);
  size_t AskHowManyTabs(size_t count, bool cancellable);
  // Closes every tab, the most recently shown first (remembered for Undo Close Tab when
  // `remember`); the caller opens tabs right after.
  void DiscardAllTabs(bool remember);
  void TabDoubleClicked();
  void BackgroundDoubleClicked();

  Site& site_;
  TQelAeroTabHost strip_;
  // Declared before the hosts, which keep references to the tabs' states.
  TabSetModel set_;
  std::map<int, std::unique_ptr<TExplorerHost>> hosts_;
  std::unique_ptr<OfflinePage> page_;
  // The index of the tab whose menu is open.
  int menuTab_ = -1;
  std::unique_ptr<RecentlyClosed> recent_;
  // The shared list had tabs when last read.
  bool sharedClosedTabs_ = false;
};

}  // namespace qel
