#include "app/WindowTabs.h"

#include <shellapi.h>
#include <shlobj.h>

#include "app/AppContext.h"
#include "app/Commands.h"
#include "app/TabSwitcher.h"
#include "favourites/FavouriteStore.h"
#include "host/OfflineRules.h"
#include "settings/Settings.h"
#include "shell/Files.h"
#include "shell/Icons.h"
#include "shell/InputDialog.h"
#include "shell/Pidls.h"
#include "tabsets/TabsetFormat.h"
#include "win/Dpi.h"
#include "win/Scoped.h"
#include "win/TaskDialog.h"
#include "win/Text.h"
#include "win/Trace.h"

namespace qel {
namespace {

constexpr int kTabStripLeft = 4;
constexpr int kTabStripHeight = 24;

// Drawing of the window and the strip is suspended for one operation and always resumed,
// also when the operation fails part way. A window not shown yet is left alone.
class DrawingSuspension {
 public:
  DrawingSuspension(HWND window, TQelAeroTabHost& strip) : strip_(strip), window_(window) { strip_.BeginUpdate(); }
  ~DrawingSuspension() { strip_.EndUpdate(); }
  DrawingSuspension(const DrawingSuspension&) = delete;
  DrawingSuspension& operator=(const DrawingSuspension&) = delete;

 private:
  TQelAeroTabHost& strip_;
  ScopedRedraw window_;
};

// While many tabs open at once: the strip does not draw (unless quiet) or fit its
// captions, the title and the breadcrumb wait for the outcome. The window keeps drawing:
// the tabs come without views, and a window whose drawing is off counts as hidden to
// other programs.
class ReplacingTabs {
 public:
  ReplacingTabs(WindowTabs::Site& site, TQelAeroTabHost& strip, bool quiet)
      : site_(site), strip_(quiet ? nullptr : &strip) {
    site_.SuspendFollowing(true);
    strip.SetLayoutSuspended(true);
  }
  ~ReplacingTabs() { site_.SuspendFollowing(false); }
  ReplacingTabs(const ReplacingTabs&) = delete;
  ReplacingTabs& operator=(const ReplacingTabs&) = delete;

 private:
  WindowTabs::Site& site_;
  BarUpdate<TQelAeroTabHost> strip_;
  HourglassCursor hourglass_;
};

// The icon of a tab not shown yet, from its list alone: a folder on a disk takes the
// plain folder icon by attributes (nothing is read from the disk, which may be slow or
// gone), anything else (drives, shell folders) asks the shell.
int UnshownTabIcon(LPCITEMIDLIST folder) {
  std::wstring path = PathFromPidl(folder);
  if (path.size() > 3) return SmallIconIndex(path, FILE_ATTRIBUTE_DIRECTORY, SHGFI_USEFILEATTRIBUTES);
  return SmallIconIndex(folder);
}

unique_pidl FolderOf(const TabSetSnapshot::Entry& entry) {
  if (!entry.folder.empty()) return BytesToPidl(entry.folder);
  return PidlFromPath(ToWide(entry.folderName));
}

}  // namespace

std::vector<uint8_t> StoredFolder(const TabState& state) {
  std::string bytes = state.FFolderPidl;
  if (bytes.empty()) {
    unique_pidl computer = PidlFromPath(ToWide(kComputerParsingName));
    bytes = PidlBytes(computer.get());
  }
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void WindowTabs::CreateStrip(HWND panel) {
  RECT bounds{};
  GetClientRect(panel, &bounds);
  const DpiScale scale = ScaleOfWindow(panel);
  RECT strip{scale.Size(kTabStripLeft), bounds.bottom - scale.Size(kTabStripHeight), bounds.right, bounds.bottom};
  // The strip's window comes once the window shows; the panel draws the empty strip in
  // its place until then.
  strip_.CreateLater(panel, strip);
  strip_.SetScale(scale);
  strip_.SetFont(InterfaceFontFor(scale.Dpi()));
  strip_.SetGlassEnabled(AppSettings().glass);
  strip_.SetShowIcons(AppSettings().tabIcons);
  strip_.SetShowCloseButtons(AppSettings().tabCloseButtons);
  // The tab set decides the selection; the strip shows it.
  strip_.OnSelectRequest = [this](TQelAeroTab& tab) { OnSelectRequest(tab); };
  set_.SetListener([this](const TabSetChange& change) { OnSetChange(change); });
  set_.SetClosedTabSink([this](const ClosedTab& tab) {
    Recent().AddTab(tab);
    sharedClosedTabs_ = true;
  });
  strip_.OnCloseRequest = [this](TQelAeroTab& tab, CloseRequestSource) { CloseTab(tab); };
  strip_.OnTabDblClick = [this](TQelAeroTab&) { TabDoubleClicked(); };
  strip_.OnBackgroundDblClick = [this] { BackgroundDoubleClicked(); };
  strip_.OnContextPopup = [this](TQelAeroTab& tab, POINT screenPoint) { ShowTabMenu(tab, screenPoint); };
}

void WindowTabs::ApplyScale(DpiScale scale) {
  RECT panel{};
  GetClientRect(GetParent(strip_.hwnd()) ? GetParent(strip_.hwnd()) : site_.Window(), &panel);
  strip_.BeginUpdate();
  strip_.SetFont(InterfaceFontFor(scale.Dpi()));
  strip_.SetScale(scale);
  strip_.SetBounds(RECT{scale.Size(kTabStripLeft), panel.bottom - scale.Size(kTabStripHeight), panel.right, panel.bottom});
  strip_.EndUpdate();
}

void WindowTabs::LayoutHosts() {
  RECT bounds = site_.HostBounds();
  if (page_) page_->Place(bounds);
  for (const auto& [id, host] : hosts_)
    SetWindowPos(host->hwnd(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowTabs::NewTab() { OpenTab(site_.StartFolder(), L"", 0); }

TExplorerHost* WindowTabs::OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode) {
  return OpenTabWithHistory(folder, selectName, viewMode, TabHistory());
}

TExplorerHost* WindowTabs::OpenTabWithHistory(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode,
                                              const TabHistory& history) {
  // The first tab of a window just shown has nothing to flicker over: the window keeps
  // drawing (suspended drawing would count it as hidden while its first browser is made).
  DrawingSuspension drawing(set_.Count() > 0 ? site_.Window() : nullptr, strip_);
  TabState state;
  state.FFolderPidl = PidlBytes(folder);
  state.FFolderName = ToU16(PathOrParsingName(folder));
  state.FViewMode = viewMode != 0 ? viewMode : AppSettings().viewMode;
  state.FSelectName = ToU16(selectName);
  // Before the host is made: its first navigation completes while it is made.
  state.history = history.Copy();
  int id = set_.Open(std::move(state));
  return HostOf(id);
}

int WindowTabs::OpenUnshownTab(LPCITEMIDLIST folder, const TabSetSnapshot::Entry& entry) {
  TabState state;
  state.history = entry.history.Copy();
  state.FFolderPidl = PidlBytes(folder);
  state.FFolderName = ToU16(PathOrParsingName(folder));
  state.FViewMode = entry.viewMode != 0 ? entry.viewMode : AppSettings().viewMode;
  state.caption = ToU16(DisplayNameOf(folder));
  state.locked = entry.locked;
  state.addressLocked = entry.addressLocked;
  state.customCaption = entry.customCaption;
  return set_.OpenUnshown(std::move(state));
}

int WindowTabs::OpenOfflineTab(const TabSetSnapshot::Entry& entry, const std::wstring& path) {
  TabState state;
  state.history = entry.history.Copy();
  state.locked = entry.locked;
  state.addressLocked = entry.addressLocked;
  state.customCaption = entry.customCaption;
  // The folder is kept as it was stored; a list made from the path alone (nothing is
  // read) stands in for one the entry does not have.
  state.FFolderPidl = entry.folder;
  if (state.FFolderPidl.empty()) {
    unique_pidl simple(SHSimpleIDListFromPath(path.c_str()));
    state.FFolderPidl = PidlBytes(simple.get());
  }
  state.FFolderName = entry.folderName.empty() ? ToU16(path) : entry.folderName;
  state.FViewMode = entry.viewMode != 0 ? entry.viewMode : AppSettings().viewMode;
  size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos || slash + 1 >= path.size() ? path : path.substr(slash + 1);
  state.caption = ToU16(name);
  int id = set_.OpenUnshown(std::move(state), TabLife::kOffline);
  Page().PlanLook();
  return id;
}

bool WindowTabs::IsOffline(const std::wstring& path) {
  std::u16string root = PathRoot(ToU16(path));
  return !root.empty() && !IsExistingFolder(ToWide(root));
}

OfflinePage& WindowTabs::Page() {
  if (page_) return *page_;
  page_ = std::make_unique<OfflinePage>();
  page_->Create(site_.Window(), App().interfaceFont.get());
  page_->OfflineFolders = [this] {
    std::vector<std::pair<int, std::wstring>> folders;
    for (int i = 0; i < set_.Count(); ++i) {
      int id = set_.IdAt(i);
      if (set_.LifeOf(id) == TabLife::kOffline) folders.push_back({id, ToWide(set_.StateOf(id)->FFolderName)});
    }
    return folders;
  };
  page_->FoldersReached = [this](const std::vector<int>& ids) { Reconnect(ids); };
  page_->TryAgain = [this] { page_->LookNow(); };
  return *page_;
}

void WindowTabs::OnDeviceChange(WPARAM event) {
  constexpr WPARAM kArrival = 0x8000, kRemoveComplete = 0x8004;
  if (event == kRemoveComplete) TakeUnreachableTabsOffline();
  if (event == kArrival && page_) page_->LookNow();
}

void WindowTabs::TakeUnreachableTabsOffline() {
  std::vector<int> gone;
  for (const auto& [id, host] : hosts_)
    if (IsOffline(ToWide(set_.StateOf(id)->FFolderName))) gone.push_back(id);
  if (gone.empty()) return;
  for (int id : gone) {
    hosts_.erase(id);
    set_.SetLife(id, TabLife::kOffline);
    if (TQelAeroTab* tab = strip_.TabAt(set_.IndexOf(id))) tab->SetUnavailable(true);
  }
  ShowSelectedTab();
  Page().PlanLook();
}

// The folders came back: each tab is as a tab not shown yet, the selected one is made.
void WindowTabs::Reconnect(const std::vector<int>& ids) {
  bool selectedBack = false;
  for (int id : ids) {
    TabState* state = set_.StateOf(id);
    if (!state || set_.LifeOf(id) != TabLife::kOffline) continue;
    if (unique_pidl folder = PidlFromPath(ToWide(state->FFolderName))) state->FFolderPidl = PidlBytes(folder.get());
    set_.SetLife(id, TabLife::kLazy);
    if (TQelAeroTab* tab = strip_.TabAt(set_.IndexOf(id))) tab->SetUnavailable(false);
    selectedBack = selectedBack || id == set_.SelectedId();
  }
  if (!selectedBack) return;
  CreateHost(set_.SelectedId());
  ShowSelectedTab();
  site_.FollowActiveTab(ActiveHost());
}

// After the first view made the system's image list: the tabs without a view take their
// icons from their lists.
void WindowTabs::TakeUnshownIcons() {
  for (int i = 0; i < set_.Count(); ++i) {
    int id = set_.IdAt(i);
    TabState* state = set_.StateOf(id);
    if (!state || HostOf(id) || state->imageIndex >= 0 || state->FFolderPidl.empty()) continue;
    state->imageIndex = UnshownTabIcon(reinterpret_cast<LPCITEMIDLIST>(state->FFolderPidl.data()));
    if (TQelAeroTab* tab = strip_.TabAt(i)) tab->SetImageIndex(state->imageIndex);
  }
}

// The strip and the hosts follow the tab set: the strip shows its order and selection
// index for index, and each tab id has one host.
void WindowTabs::OnSetChange(const TabSetChange& change) {
  switch (change.kind) {
    case TabSetChange::Kind::kOpened: {
      const TabState* state = set_.StateOf(change.tabId);
      TQelAeroTab* tab = strip_.AddTab(state ? state->ShownCaption() : u"", state ? state->imageIndex : -1);
      if (tab && state) {
        tab->SetFiltered(!state->FFilter.empty());
        tab->SetLocked(state->locked);
        tab->SetRenamed(!state->customCaption.empty());
      }
      if (tab && set_.LifeOf(change.tabId) == TabLife::kOffline) tab->SetUnavailable(true);
      if (change.tabId == change.selectedId) {
        CreateHost(change.tabId);
        ShowSelectedTab();
      } else if (change.selectedIndex >= 0) {
        // The strip selects what it adds; an unshown tab leaves the selection where it was.
        strip_.SetSelectedIndex(change.selectedIndex);
      }
      break;
    }
    case TabSetChange::Kind::kClosed:
      hosts_.erase(change.tabId);
      strip_.DeleteTab(change.index);
      break;
    case TabSetChange::Kind::kSelected:
      // A tab gets its view when it is first shown; an offline one shows the page instead.
      if (!HostOf(change.tabId) && set_.LifeOf(change.tabId) != TabLife::kOffline) CreateHost(change.tabId);
      strip_.SetSelectedIndex(change.index);
      ShowSelectedTab();
      break;
    case TabSetChange::Kind::kMoved:
      // The strip moves only its selected tab.
      strip_.SetSelectedIndex(change.fromIndex);
      strip_.MoveSelectedTab(change.index);
      strip_.SetSelectedIndex(change.selectedIndex);
      break;
  }
  UpdateCloseItems();
  UpdateUndoItem();
  site_.TabsChanged();
}

// A navigation during creation usually completes inside CreateBrowser: the host is in
// the map by then, so its caption lands on its tab.
void WindowTabs::CreateHost(int id) {
  TabState* state = set_.StateOf(id);
  if (!state) return;
  ScopedFlag quiet(App().quietNavigation, true);
  auto owned = std::make_unique<TExplorerHost>(site_.Hosts(), *state);
  TExplorerHost* host = owned.get();
  hosts_[id] = std::move(owned);
  set_.SetLife(id, TabLife::kMade);
  if (!host->Create(site_.Window(), site_.HostBounds(), id)) return;
  SetWindowPos(host->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  unique_pidl folder = ClonePidl(host->FolderPidl());
  host->CreateBrowser(folder.get(), NavigationOrigin::kQuiet);
}

TExplorerHost* WindowTabs::HostOf(int id) const {
  auto found = hosts_.find(id);
  return found == hosts_.end() ? nullptr : found->second.get();
}

TExplorerHost* WindowTabs::ActiveHost() const { return HostOf(set_.SelectedId()); }

TExplorerHost* WindowTabs::HostOfTab(const TQelAeroTab* tab) const { return HostOf(TabIdOf(tab)); }

int WindowTabs::TabIdOf(const TQelAeroTab* tab) const { return set_.IdAt(strip_.IndexOfTab(tab)); }

std::vector<TExplorerHost*> WindowTabs::HostsInTabOrder() const {
  std::vector<TExplorerHost*> hosts;
  for (int i = 0; i < set_.Count(); ++i)
    if (TExplorerHost* host = HostOf(set_.IdAt(i))) hosts.push_back(host);
  return hosts;
}

// A press on a tab selects it in the tab set, also when it is selected already (the tab
// is shown again and its view takes the keyboard).
void WindowTabs::OnSelectRequest(TQelAeroTab& tab) {
  int id = TabIdOf(&tab);
  if (id >= 0) set_.Select(id);
}

void WindowTabs::ShowSelectedTab() {
  int selected = set_.SelectedId();
  if (selected >= 0 && set_.LifeOf(selected) == TabLife::kOffline) {
    for (const auto& [id, other] : hosts_)
      if (other->hwnd()) ShowWindow(other->hwnd(), SW_HIDE);
    Page().ShowFor(ToWide(set_.StateOf(selected)->FFolderName), site_.HostBounds());
    if (site_.Shown()) SetFocus(Page().hwnd());
    return;
  }
  if (page_) page_->Hide();
  TExplorerHost* host = ActiveHost();
  if (!host || !host->hwnd()) return;
  SetWindowPos(host->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  // The other hosts lie below it; hiding them keeps their views from painting unseen and
  // from taking keys meant for the tab in front.
  for (const auto& [id, other] : hosts_)
    if (other.get() != host && other->hwnd()) ShowWindow(other->hwnd(), SW_HIDE);
  // Not IsWindowVisible: a window whose drawing is suspended counts as hidden.
  if (site_.Shown()) SetFocus(host->hwnd());
  site_.SelectedTabShown(host);
}

void WindowTabs::SetTabCaption(TExplorerHost& host, const std::u16string& caption, int imageIndex) {
  TabState& state = host.State();
  state.caption = caption;
  state.imageIndex = imageIndex;
  TQelAeroTab* tab = strip_.TabAt(set_.IndexOf(host.Tag));
  if (!tab) return;
  // The icon first: fitting the captions counts it.
  tab->SetImageIndex(imageIndex);
  tab->SetCaption(state.ShownCaption());
}

void WindowTabs::SetTabFiltered(TExplorerHost& host) {
  if (TQelAeroTab* tab = strip_.TabAt(set_.IndexOf(host.Tag))) tab->SetFiltered(host.IsFiltered());
}

bool WindowTabs::CanOpenFolder(LPCITEMIDLIST folder) {
  if (!folder) return false;
  std::u16string name = ToU16(PathOrParsingName(folder));
  return IsUsableMember(name, [](std::u16string_view path) { return IsExistingFolder(ToWide(path)); });
}

// More tabs than open without asking: all of them, the first ones, or (unless a session
// comes back, which must not be lost) none. A session whose question cannot be shown
// opens its first tabs.
size_t WindowTabs::AskHowManyTabs(size_t count, bool cancellable) {
  const std::wstring all = Decimal(static_cast<int64_t>(count));
  const std::wstring first = Decimal(static_cast<int64_t>(kTabsOpenedWithoutAsking));
  std::vector<CommandLink> links{{100, L"&Open all " + all + L" tabs"}, {101, L"Open the &first " + first + L" tabs"}};
  if (cancellable) links.push_back({102, L"&Cancel"});
  int answer = AskWithCommandLinks(site_.Window(), L"Open Many Tabs?",
                                   L"This opens " + all + L" tabs. The first " + first +
                                       L" open at once; opening them all takes longer.",
                                   DialogIcon::Question, links, 101);
  if (answer == 100) return count;
  if (answer == 101 || !cancellable) return kTabsOpenedWithoutAsking;
  return 0;
}

void WindowTabs::OpenTabs(const TabsToOpen& whole) {
  TabsToOpen bounded;
  if (whole.snapshot.tabs.size() > kTabsOpenedWithoutAsking) {
    size_t count = AskHowManyTabs(whole.snapshot.tabs.size(), whole.mode != TabsToOpen::Mode::kRestore);
    if (count == 0) {
      // A window opened on the tabset still gets its one tab.
      if (set_.Count() == 0) NewTab();
      return;
    }
    bounded.snapshot = FirstTabsOf(whole.snapshot, count);
    bounded.mode = whole.mode;
    bounded.quiet = whole.quiet;
  }
  const TabsToOpen& request = whole.snapshot.tabs.size() > kTabsOpenedWithoutAsking ? bounded : whole;
  const bool replace = request.mode != TabsToOpen::Mode::kAppend;
  // Files and groups are opened by the user, who sees each tab come; a session comes
  // back before anything else is answered.
  const bool pumpEachTab = request.mode != TabsToOpen::Mode::kRestore;
  {
    ReplacingTabs replacing(site_, strip_, request.quiet);
    try {
      if (replace) {
        DiscardAllTabs(request.mode == TabsToOpen::Mode::kReplace);
        ProcessPendingMessages();
      }
      int32_t selected = SelectedIndexAfterOpen(request.snapshot.selectedIndex, set_.Count(), replace);
      // Every tab comes without a view; the one selected afterwards is the one made, so the
      // cost of a tab not shown is its caption.
      int lastOpened = -1;
      for (const TabSetSnapshot::Entry& entry : request.snapshot.tabs) {
        unique_pidl folder = FolderOf(entry);
        if (CanOpenFolder(folder.get())) {
          lastOpened = OpenUnshownTab(folder.get(), entry);
        } else if (std::wstring path = folder ? PathFromPidl(folder.get()) : ToWide(entry.folderName); IsOffline(path)) {
          lastOpened = OpenOfflineTab(entry, path);
        }
        if (pumpEachTab) ProcessPendingMessages();
      }
      if (selected >= 0 && selected < set_.Count())
        set_.Select(set_.IdAt(selected));
      else if (set_.IndexOf(lastOpened) >= 0)
        set_.Select(lastOpened);
      TakeUnshownIcons();
    } catch (...) {
      Trace(L"WindowTabs::OpenTabs", CurrentExceptionResult());
    }
    if (set_.Count() == 0) NewTab();
  }
  ShowSelectedTab();
  site_.FollowActiveTab(ActiveHost());
  if (request.mode != TabsToOpen::Mode::kRestore)
    if (TExplorerHost* host = ActiveHost(); host && host->ShellView()) host->ShellView()->Refresh();
  strip_.SetLayoutSuspended(false);
  strip_.FitCaptions();
  UpdateCloseItems();
  UpdateUndoItem();
}

void WindowTabs::CloseTab(TQelAeroTab& tab) {
  int id = TabIdOf(&tab);
  if (id < 0 || set_.Count() < 2) return;
  {
    DrawingSuspension drawing(site_.Window(), strip_);
    set_.Close(id);
  }
  strip_.FitCaptions();
}

void WindowTabs::CloseSelectedTab() {
  if (TQelAeroTab* tab = strip_.SelectedTab()) CloseTab(*tab);
}

void WindowTabs::DiscardAllTabs(bool remember) {
  if (remember)
    set_.CloseAll();
  else
    set_.Restore({}, 0);
  UpdateCloseItems();
  UpdateUndoItem();
}

namespace {

void EnableItem(HMENU menu, unsigned id, bool enabled) {
  EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

void WindowTabs::UpdateCloseItems() {
  const int selected = set_.SelectedId();
  HMENU menu = site_.TabsMenu();
  EnableItem(menu, kCmdCloseTab, set_.Count() > 1 && set_.Closable(selected));
  EnableItem(menu, kCmdCloseOtherTabs, set_.Count() > 1);
  EnableItem(menu, kCmdCloseTabsRight, set_.CanCloseToSide(selected, TabSetModel::Side::kRight));
  EnableItem(menu, kCmdCloseTabsLeft, set_.CanCloseToSide(selected, TabSetModel::Side::kLeft));
}

void WindowTabs::UpdateUndoItem() {
  bool any = !set_.ClosedTabs().empty() || sharedClosedTabs_;
  EnableMenuItem(site_.TabsMenu(), kCmdUndoCloseTab, MF_BYCOMMAND | (any ? MF_ENABLED : MF_GRAYED));
}

RecentlyClosed& WindowTabs::Recent() {
  // Its writes ride on the folder watch's thread, which the window has anyway.
  if (!recent_) recent_ = std::make_unique<RecentlyClosed>(&site_.Hosts().FolderWatcher());
  return *recent_;
}

void WindowTabs::SetSharedClosedTabs(bool any) {
  sharedClosedTabs_ = any;
  UpdateUndoItem();
}

void WindowTabs::ReopenClosedTab(const ClosedTab& tab) {
  Recent().RemoveTab(tab);
  if (unique_pidl folder = PidlFromPath(ToWide(tab.folderName))) {
    OpenTabWithHistory(folder.get(), L"", tab.viewMode, tab.history);
  } else {
    ShowWarningDialog(site_.Window(), L"Path Not Found",
                      L"The path \"" + ToWide(tab.folderName) + L"\" could not be found.");
  }
}

void WindowTabs::DuplicateTab(TQelAeroTab* tab) {
  // A tab not shown yet has its folder in its state; the copy goes back and forward the
  // same way.
  const TabState* state = set_.StateOf(TabIdOf(tab));
  if (state && !state->FFolderPidl.empty()) {
    unique_pidl folder = BytesToPidl(state->FFolderPidl);
    if (folder) OpenTabWithHistory(folder.get(), L"", 0, state->history);
  }
}

TExplorerHost* WindowTabs::MadeHostOfTab(const TQelAeroTab* tab) {
  int id = TabIdOf(tab);
  if (id >= 0 && !HostOf(id)) {
    CreateHost(id);
    // Made for a command, not shown: the selected tab stays in front.
    ShowSelectedTab();
  }
  return HostOf(id);
}

void WindowTabs::UndoCloseTab() {
  std::optional<ClosedTab> entry = set_.TakeClosedTabRecord();
  if (!entry) {
    // Nothing closed here since the window started: the tabs the user's windows closed,
    // also before a restart.
    std::vector<ClosedTab> shared = Recent().Tabs();
    sharedClosedTabs_ = shared.size() > 1;
    if (!shared.empty()) ReopenClosedTab(shared.front());
    UpdateUndoItem();
    return;
  }
  Recent().RemoveTab(*entry);
  if (unique_pidl folder = PidlFromPath(ToWide(entry->folderName))) {
    OpenTabWithHistory(folder.get(), L"", 0, entry->history);
  } else {
    ShowWarningDialog(site_.Window(), L"Path Not Found",
                      L"The path \"" + ToWide(entry->folderName) + L"\" could not be found.");
  }
  UpdateUndoItem();
}

void WindowTabs::CloseOtherTabs(TQelAeroTab* keep) {
  int id = TabIdOf(keep);
  if (id < 0 || set_.Count() < 2) return;
  {
    DrawingSuspension drawing(site_.Window(), strip_);
    set_.CloseOthers(id);
  }
  strip_.FitCaptions();
}

void WindowTabs::CloseTabsToSide(TQelAeroTab* tab, TabSetModel::Side side) {
  const int id = TabIdOf(tab);
  if (id < 0 || !set_.CanCloseToSide(id, side)) return;
  {
    DrawingSuspension drawing(site_.Window(), strip_);
    set_.CloseToSide(id, side);
  }
  strip_.FitCaptions();
  UpdateCloseItems();
  UpdateUndoItem();
}

void WindowTabs::ToggleLock(TQelAeroTab* tab, bool address) {
  TabState* state = set_.StateOf(TabIdOf(tab));
  if (!state) return;
  if (address) {
    state->addressLocked = !state->addressLocked;
    state->locked = state->locked || state->addressLocked;
  } else {
    state->locked = !state->locked;
    if (!state->locked) state->addressLocked = false;
  }
  ShowCaptionOf(TabIdOf(tab));
  UpdateCloseItems();
  site_.TabsChanged();
}

void WindowTabs::RenameTab(TQelAeroTab* tab) {
  const int id = TabIdOf(tab);
  TabState* state = set_.StateOf(id);
  if (!state) return;
  std::wstring name = ToWide(state->ShownCaption());
  if (!InputText(site_.Window(), L"Rename Tab", L"Name of the tab (empty for the folder's name):", name,
                 App().interfaceFont.get(), /*allowEmpty=*/true))
    return;
  // The dialog ran its own loop: the tab may be gone.
  if (!(state = set_.StateOf(id))) return;
  state->customCaption = ToU16(name);
  ShowCaptionOf(id);
  site_.TabsChanged();
}

TQelAeroTab* WindowTabs::FocusedTab() {
  HWND focus = GetFocus();
  if (!focus) return nullptr;
  for (int i = 0; i < strip_.TabCount(); ++i)
    if (TQelAeroTab* tab = strip_.TabAt(i); tab && tab->hwnd() == focus) return tab;
  return nullptr;
}

void WindowTabs::SearchTabs() {
  std::vector<HWND> windows;
  const std::vector<SwitcherEntry> entries = SwitcherEntries(site_.Window(), set_, windows);
  std::optional<SwitcherEntry> chosen = ChooseTab(site_.Window(), entries, App().interfaceFont.get());
  if (!chosen) return;
  if (chosen->window == 0) {
    // The dialog ran its own loop: the tab may have gone meanwhile.
    if (int id = set_.IdAt(chosen->tab); id >= 0) set_.Select(id);
    return;
  }
  if (chosen->window >= windows.size()) return;
  HWND target = windows[chosen->window];
  // The window may come to the front: this process has the foreground and hands it on.
  DWORD process = 0;
  GetWindowThreadProcessId(target, &process);
  AllowSetForegroundWindow(process);
  PostMessageW(target, SelectTabMessage(), static_cast<WPARAM>(chosen->tab), 0);
}

void WindowTabs::SelectAskedTab(int index) {
  if (int id = set_.IdAt(index); id >= 0) set_.Select(id);
  HWND window = site_.Window();
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

void WindowTabs::ShowCaptionOf(int id) {
  const TabState* state = set_.StateOf(id);
  TQelAeroTab* tab = strip_.TabAt(set_.IndexOf(id));
  if (!state || !tab) return;
  tab->SetLocked(state->locked);
  tab->SetRenamed(!state->customCaption.empty());
  tab->SetCaption(state->ShownCaption());
  strip_.FitCaptions();
  if (id == set_.SelectedId()) site_.FollowActiveTab(ActiveHost());
}

void WindowTabs::CloseAllTabs() {
  DrawingSuspension drawing(site_.Window(), strip_);
  DiscardAllTabs(true);
  // Locked tabs stay, and a window with one needs no new tab.
  if (set_.Count() == 0) NewTab();
  strip_.FitCaptions();
}

void WindowTabs::OpenSelectionInNewTab() {
  TExplorerHost* host = ActiveHost();
  if (!host) return;
  if (unique_pidl folder = host->GetSelectedFolder(true)) OpenTab(folder.get(), L"", 0);
}

void WindowTabs::TabDoubleClicked() {
  switch (AppSettings().tabDblClk) {
    case 0: CloseSelectedTab(); break;
    case 1: DuplicateTab(strip_.SelectedTab()); break;
    case 2: NewTab(); break;
    default: break;
  }
}

void WindowTabs::BackgroundDoubleClicked() {
  TExplorerHost* host = ActiveHost();
  if (AppSettings().hostBGSel && host) {
    if (unique_pidl folder = host->GetSelectedFolder(true)) {
      OpenTab(folder.get(), L"", 0);
      return;
    }
  }
  NewTab();
}

void WindowTabs::ShowTabMenu(TQelAeroTab& tab, POINT screenPoint) {
  int index = strip_.IndexOfTab(&tab);
  if (index < 0) return;
  menuTab_ = index;
  HMENU menu = site_.TabMenu();
  const int id = set_.IdAt(index);
  const TabState* state = set_.StateOf(id);
  EnableItem(menu, kCmdCloseTab2, set_.Count() > 1 && set_.Closable(id));
  EnableItem(menu, kCmdCloseOtherTabs2, set_.Count() > 1);
  EnableItem(menu, kCmdCloseTabsRight2, set_.CanCloseToSide(id, TabSetModel::Side::kRight));
  EnableItem(menu, kCmdCloseTabsLeft2, set_.CanCloseToSide(id, TabSetModel::Side::kLeft));
  CheckMenuItem(menu, kCmdLockTab2, MF_BYCOMMAND | (state && state->locked ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, kCmdLockAddress2, MF_BYCOMMAND | (state && state->addressLocked ? MF_CHECKED : MF_UNCHECKED));
  // The item a double-click on a tab would run is the bold default.
  switch (AppSettings().tabDblClk) {
    case 0: SetMenuDefaultItem(menu, kCmdCloseTab2, FALSE); break;
    case 1: SetMenuDefaultItem(menu, kCmdDuplicateTab2, FALSE); break;
    case 2: SetMenuDefaultItem(menu, kCmdNewTab2, FALSE); break;
    default: SetMenuDefaultItem(menu, static_cast<UINT>(-1), FALSE); break;
  }
  UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0,
                                                 site_.Window(), nullptr));
  if (chosen) site_.RunMenuCommand(chosen);
}

}  // namespace qel
