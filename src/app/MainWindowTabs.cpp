// The main window's tabs: opening and closing them, the closed-tab list behind Undo
// Close Tab, the tab menus and double-click actions, and the window title that follows
// the selected tab. Each tab owns one explorer host; the window owns the hosts.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "app/AppContext.h"
#include "app/Commands.h"
#include "app/MainWindow.h"
#include "app/ReuseRunningWindow.h"
#include "chrome/TabDragText.h"
#include "settings/Settings.h"
#include "shell/Helpers.h"
#include "shell/PathText.h"
#include "win/Scoped.h"
#include "win/Text.h"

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

// Asked for by attributes alone: nothing is read from the disk, and no icon is drawn that the
// views have not drawn already.
HIMAGELIST SystemSmallImageList() {
  SHFILEINFOW info{};
  return reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info),
                                                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

int SystemIconIndex(LPCITEMIDLIST pidl) {
  if (!pidl) return -1;
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof(info),
                      SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
    return -1;
  return info.iIcon;
}

}  // namespace

void TEHostClientWin::CreateTabStrip() {
  RECT panel{};
  GetClientRect(panel1_.hwnd(), &panel);
  RECT strip{kTabStripLeft, panel.bottom - kTabStripHeight, panel.right, panel.bottom};
  // The strip's window comes once the window shows (Run); the panel draws the empty strip
  // in its place until then.
  tabStrip_.CreateLater(panel1_.hwnd(), strip);
  tabStrip_.SetFont(App().interfaceFont.get());
  tabStrip_.SetGlassEnabled(AppSettings().glass);
  tabStrip_.SetShowIcons(AppSettings().tabIcons);
  tabStrip_.SetShowCloseButtons(AppSettings().tabCloseButtons);
  tabStrip_.OnChange = [this](TQelAeroTab&) { OnStripSelection(); };
  tabs_.SetListener([this](const TabSetChange& change) { OnTabSetChange(change); });
  tabStrip_.OnCloseRequest = [this](TQelAeroTab& tab, CloseRequestSource) { CloseTab(tab); };
  tabStrip_.OnTabDblClick = [this](TQelAeroTab&) { TabDblClick(); };
  tabStrip_.OnBackgroundDblClick = [this] { BackgroundDblClick(); };
  tabStrip_.OnContextPopup = [this](TQelAeroTab& tab, POINT screenPoint) { ShowTabPopup(tab, screenPoint); };
  SetUpTabDrag();
}

RECT TEHostClientWin::HostBounds() const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  client.top = std::min<LONG>(NavigationPanel::kHeight, client.bottom);
  return client;
}

void TEHostClientWin::LayoutHosts() {
  RECT bounds = HostBounds();
  for (const auto& [id, host] : hosts_)
    SetWindowPos(host->hwnd(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TEHostClientWin::NewTab() {
  ResolveStartFolder();
  OpenTab(App().startFolder.get(), L"", 0);
}

TExplorerHost* TEHostClientWin::OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode) {
  // The first tab of a window just shown has nothing to flicker over: the window keeps
  // drawing (suspended drawing would count it as hidden while its first browser is made).
  DrawingSuspension drawing(tabs_.Count() > 0 ? hwnd() : nullptr, tabStrip_);
  TabState state;
  state.FFolderPidl = PidlBytes(folder);
  state.FFolderName = ToU16(PathOrParsingName(folder));
  state.FViewMode = viewMode != 0 ? viewMode : AppSettings().viewMode;
  state.FSelectName = ToU16(selectName);
  int id = tabs_.Open(std::move(state));
  return HostOf(id);
}

// The strip and the hosts follow the tab set: the strip shows its order index for index,
// and each tab id has one host.
void TEHostClientWin::OnTabSetChange(const TabSetChange& change) {
  ScopedFlag mirroring(mirroring_);
  switch (change.kind) {
    case TabSetChange::Kind::kOpened:
      tabStrip_.AddTab(u"");
      CreateHost(change.tabId);
      ShowSelectedTab();
      break;
    case TabSetChange::Kind::kClosed:
      hosts_.erase(change.tabId);
      tabStrip_.DeleteTab(change.index);
      break;
    case TabSetChange::Kind::kSelected:
      tabStrip_.SetSelectedIndex(change.index);
      ShowSelectedTab();
      break;
    case TabSetChange::Kind::kMoved:
      // The strip moves only its selected tab.
      tabStrip_.SetSelectedIndex(change.fromIndex);
      tabStrip_.MoveSelectedTab(change.index);
      tabStrip_.SetSelectedIndex(change.selectedIndex);
      break;
  }
  UpdateCloseItems();
  UpdateUndoItem();
  ScheduleLiveRecord();
}

// A navigation during creation usually completes inside CreateBrowser: the host is in
// the map by then, so its caption lands on its tab.
void TEHostClientWin::CreateHost(int id) {
  TabState* state = tabs_.StateOf(id);
  if (!state) return;
  ScopedFlag quiet(App().quietNavigation, true);
  auto owned = std::make_unique<TExplorerHost>(static_cast<HostOwner&>(*this), *state);
  TExplorerHost* host = owned.get();
  hosts_[id] = std::move(owned);
  if (!host->Create(hwnd(), HostBounds(), id)) return;
  SetWindowPos(host->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  unique_pidl folder = ClonePidl(host->FolderPidl());
  host->CreateBrowser(folder.get(), NavigationOrigin::kQuiet);
}

// The system's image list is made by its first use, which takes long: the first browser
// makes it, and the tab, the crumbs and the menus take it at their first need after that.
void TEHostClientWin::TakeSystemImages() {
  if (sysList_) return;
  sysList_ = SystemSmallImageList();
  tabStrip_.SetImages(sysList_);
  breadcrumbBar_.SetImages(sysList_);
}

TExplorerHost* TEHostClientWin::HostOf(int id) const {
  auto found = hosts_.find(id);
  return found == hosts_.end() ? nullptr : found->second.get();
}

TExplorerHost* TEHostClientWin::ActiveHost() const { return HostOf(tabs_.SelectedId()); }

TExplorerHost* TEHostClientWin::HostOfTab(const TQelAeroTab* tab) const { return HostOf(TabIdOf(tab)); }

int TEHostClientWin::TabIdOf(const TQelAeroTab* tab) const { return tabs_.IdAt(tabStrip_.IndexOfTab(tab)); }

void TEHostClientWin::PlayNavigationSound() {
  if (!App().quietNavigation) qel::PlayNavigationSound(App().navigationSound);
}

// The strip's own selection (a click on a tab) goes to the tab set first.
void TEHostClientWin::OnStripSelection() {
  if (mirroring_) return;
  int id = tabs_.IdAt(tabStrip_.SelectedIndex());
  if (id >= 0) tabs_.Select(id);
}

void TEHostClientWin::ShowSelectedTab() {
  TExplorerHost* host = ActiveHost();
  if (!host || !host->hwnd()) return;
  SetWindowPos(host->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  // The other hosts lie below it; hiding them keeps their views from painting unseen and
  // from taking keys meant for the tab in front.
  for (const auto& [id, other] : hosts_)
    if (other.get() != host && other->hwnd()) ShowWindow(other->hwnd(), SW_HIDE);
  // Not IsWindowVisible: a window whose drawing is suspended counts as hidden.
  if (phase_ >= Phase::kShown) SetFocus(host->hwnd());
  RebuildBreadcrumb(host);
}

void TEHostClientWin::CloseTab(TQelAeroTab& tab) {
  int id = TabIdOf(&tab);
  if (id < 0 || tabs_.Count() < 2) return;
  {
    DrawingSuspension drawing(hwnd(), tabStrip_);
    tabs_.Close(id);
  }
  tabStrip_.FitCaptions();
}

void TEHostClientWin::DiscardAllTabs(bool remember) {
  if (remember)
    tabs_.CloseAll();
  else
    tabs_.Restore({}, 0);
  UpdateCloseItems();
  UpdateUndoItem();
}

void TEHostClientWin::UpdateCloseItems() {
  UINT state = tabs_.Count() > 1 ? MF_ENABLED : MF_GRAYED;
  EnableMenuItem(tabsPopup_.get(), kCmdCloseTab, MF_BYCOMMAND | state);
  EnableMenuItem(tabsPopup_.get(), kCmdCloseOtherTabs, MF_BYCOMMAND | state);
}

void TEHostClientWin::UpdateUndoItem() {
  EnableMenuItem(tabsPopup_.get(), kCmdUndoCloseTab,
                 MF_BYCOMMAND | (tabs_.ClosedTabs().empty() ? MF_GRAYED : MF_ENABLED));
}

TQelAeroTab* TEHostClientWin::TabFromMenuTag() const { return tabStrip_.TabAt(tabMenuTag_); }

void TEHostClientWin::NewTab1Click() { NewTab(); }

void TEHostClientWin::DuplicateTab(TQelAeroTab* tab) {
  TExplorerHost* host = HostOfTab(tab);
  if (host && host->FolderPidl()) {
    unique_pidl folder = ClonePidl(host->FolderPidl());
    OpenTab(folder.get(), L"", 0);
  }
}

void TEHostClientWin::CloseTab1Click() {
  if (TQelAeroTab* tab = tabStrip_.SelectedTab()) CloseTab(*tab);
}

void TEHostClientWin::UndoCloseTab1Click() {
  if (auto entry = tabs_.TakeClosedTab()) {
    if (unique_pidl folder = PidlFromPath(ToWide(*entry))) {
      OpenTab(folder.get(), L"", 0);
    } else {
      ShowWarning(hwnd(), L"Path Not Found", L"The path \"" + ToWide(*entry) + L"\" could not be found.");
    }
  }
  UpdateUndoItem();
}

void TEHostClientWin::CloseOtherTabs(TQelAeroTab* keep) {
  int id = TabIdOf(keep);
  if (id < 0 || tabs_.Count() < 2) return;
  {
    DrawingSuspension drawing(hwnd(), tabStrip_);
    tabs_.CloseOthers(id);
  }
  tabStrip_.FitCaptions();
}

void TEHostClientWin::CloseAllTabs1Click() {
  DrawingSuspension drawing(hwnd(), tabStrip_);
  DiscardAllTabs(true);
  NewTab();
  tabsetFileName_.clear();
}

void TEHostClientWin::PreviousTab1Click() { tabs_.SelectPrevious(); }

void TEHostClientWin::NextTab1Click() { tabs_.SelectNext(); }

void TEHostClientWin::OpenInNewTab1Click() {
  TExplorerHost* host = ActiveHost();
  if (!host) return;
  if (unique_pidl folder = host->GetSelectedFolder(true)) OpenTab(folder.get(), L"", 0);
}

void TEHostClientWin::TabDblClick() {
  switch (AppSettings().tabDblClk) {
    case 0: CloseTab1Click(); break;
    case 1: DuplicateTab(tabStrip_.SelectedTab()); break;
    case 2: NewTab(); break;
    default: break;
  }
}

void TEHostClientWin::BackgroundDblClick() {
  TExplorerHost* host = ActiveHost();
  if (AppSettings().hostBGSel && host) {
    if (unique_pidl folder = host->GetSelectedFolder(true)) {
      OpenTab(folder.get(), L"", 0);
      return;
    }
  }
  NewTab();
}

void TEHostClientWin::ShowTabPopup(TQelAeroTab& tab, POINT screenPoint) {
  int index = tabStrip_.IndexOfTab(&tab);
  if (index < 0) return;
  tabMenuTag_ = index;
  HMENU menu = tabPopup_.get();
  UINT closeState = tabs_.Count() > 1 ? MF_ENABLED : MF_GRAYED;
  EnableMenuItem(menu, kCmdCloseTab2, MF_BYCOMMAND | closeState);
  EnableMenuItem(menu, kCmdCloseOtherTabs2, MF_BYCOMMAND | closeState);
  // The item a double-click on a tab would run is the bold default.
  switch (AppSettings().tabDblClk) {
    case 0: SetMenuDefaultItem(menu, kCmdCloseTab2, FALSE); break;
    case 1: SetMenuDefaultItem(menu, kCmdDuplicateTab2, FALSE); break;
    case 2: SetMenuDefaultItem(menu, kCmdNewTab2, FALSE); break;
    default: SetMenuDefaultItem(menu, static_cast<UINT>(-1), FALSE); break;
  }
  UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0,
                                                 hwnd(), nullptr));
  if (chosen) OnCommand(chosen);
}

void TEHostClientWin::UpdateTitle(TExplorerHost* host) {
  if (phase_ < Phase::kShown || !titleUpdates_ || !host || !host->FolderPidl()) return;
  std::wstring name = DisplayNameOf(host->FolderPidl());
  // The task bar shows the window's caption, so it carries the filtered mark as well.
  std::wstring caption = name + (host->State().FFilter.empty() ? L" - " : L" (Filtered) - ") + kApplicationTitle;
  SetWindowTextW(hwnd(), caption.c_str());
  // A timer comes after painting: the folder's icon (looked up, drawn and handed to the
  // window manager) waits until the view has shown its items.
  SetTimer(hwnd(), TimerId(WindowTimer::kWindowIcon), 0, nullptr);
}

void TEHostClientWin::UpdateWindowIcon() {
  KillTimer(hwnd(), TimerId(WindowTimer::kWindowIcon));
  TExplorerHost* host = ActiveHost();
  if (!host || !host->FolderPidl()) return;
  HICON icon = nullptr;
  if (AppSettings().useQelEIcon) {
    icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    folderIcon_.reset();
    return;
  }
  int index = SystemIconIndex(host->FolderPidl());
  unique_hicon folderIcon(index >= 0 && sysList_ ? ImageList_GetIcon(sysList_, index, ILD_NORMAL) : nullptr);
  if (folderIcon) {
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(folderIcon.get()));
    folderIcon_ = std::move(folderIcon);
  }
}

void TEHostClientWin::HostCaptionChanged(TExplorerHost& host, const std::wstring& caption, int imageIndex) {
  TakeSystemImages();
  TabState& state = host.State();
  state.caption = ToU16(caption);
  state.imageIndex = imageIndex;
  TQelAeroTab* tab = tabStrip_.TabAt(tabs_.IndexOf(host.Tag));
  if (!tab) return;
  // The icon first: fitting the captions counts it.
  tab->SetImageIndex(imageIndex);
  tab->SetCaption(state.caption);
}

void TEHostClientWin::HostLocationChanged(TExplorerHost& host) {
  if (&host == ActiveHost()) RebuildBreadcrumb(&host);
  ScheduleLiveRecord();
}

std::vector<TExplorerHost*> TEHostClientWin::HostsInTabOrder() {
  std::vector<TExplorerHost*> hosts;
  for (int i = 0; i < tabs_.Count(); ++i)
    if (TExplorerHost* host = HostOf(tabs_.IdAt(i))) hosts.push_back(host);
  return hosts;
}

LRESULT TEHostClientWin::OnAppCommand(WPARAM wp, LPARAM lp) {
  if (!AppSettings().mouseAppCommand) return Default(WM_APPCOMMAND, wp, lp);
  TExplorerHost* host = ActiveHost();
  // The command is the high word whole, device bits included.
  switch (HIWORD(lp)) {
    case 0x0001:
    case 0x8001:
      if (host) host->BrowseTo(nullptr, SBSP_NAVIGATEBACK);
      return 1;
    case 0x0002:
    case 0x8002:
      if (host) host->BrowseTo(nullptr, SBSP_NAVIGATEFORWARD);
      return 1;
    case 0x8003:
      if (host && host->ShellView()) {
        HourglassCursor hourglass;
        host->ShellView()->Refresh();
      }
      return 1;
    default: Default(WM_APPCOMMAND, wp, lp); return 1;
  }
}

void TEHostClientWin::OpenDroppedItem(const DroppedItem& item) {
  if (item.kind == DroppedItem::Kind::Text) {
    // A tab dragged from a window: folder, filter, hide flag.
    auto tab = ParseTabDragText(ToU16(item.text));
    if (!tab) return;
    unique_pidl folder = PidlFromPath(ToWide(tab->folder));
    TExplorerHost* host = folder ? OpenTab(folder.get(), L"", 0) : nullptr;
    if (host && !tab->filter.empty()) ApplyFilter(host, tab->filter, tab->hide);
    return;
  }
  if (item.kind != DroppedItem::Kind::File) return;
  unique_pidl pidl;
  if (EqualsIgnoringAsciiCase(ExtractFileExt(ToU16(item.file)), u".lnk"))
    ShortcutTargetPidl(item.file, pidl);
  else
    pidl = PidlFromPath(item.file);
  if (!pidl) return;
  // A tabset, or a shortcut to one, opens its tabs.
  std::wstring target = PathOrParsingName(pidl.get());
  if (EqualsIgnoringAsciiCase(ExtractFileExt(ToU16(target)), u".xtabs")) {
    OpenDroppedTabset(target);
    return;
  }
  std::wstring selectName;
  ApplyFileRule(pidl.get(), selectName);
  OpenTab(pidl.get(), selectName, 0);
}

}  // namespace qel
