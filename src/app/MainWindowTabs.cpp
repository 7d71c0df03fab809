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
#include "win/Text.h"

namespace qel {
namespace {

constexpr int kTabStripLeft = 4;
constexpr int kTabStripHeight = 24;

// Drawing of the window, the strip and (once they exist) the bars is suspended for one
// operation and always resumed, also when the operation fails part way.
class DrawingSuspension {
 public:
  // A window not shown yet is left alone: turning redrawing back on would show it.
  DrawingSuspension(HWND window, TQelAeroTabHost& strip)
      : window_(IsWindowVisible(window) ? window : nullptr), strip_(strip) {
    strip_.BeginUpdate();
    if (window_) SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
  }
  ~DrawingSuspension() {
    if (window_) {
      SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
      RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE | RDW_FRAME);
    }
    strip_.EndUpdate();
  }
  DrawingSuspension(const DrawingSuspension&) = delete;
  DrawingSuspension& operator=(const DrawingSuspension&) = delete;

 private:
  HWND window_;
  TQelAeroTabHost& strip_;
};

// Sets a flag for the duration of one operation and clears it whatever happens.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

HIMAGELIST SystemSmallImageList() {
  SHFILEINFOW info{};
  return reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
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
  tabStrip_.Create(panel1_.hwnd(), strip);
  sysList_ = SystemSmallImageList();
  tabStrip_.SetImages(sysList_);
  tabStrip_.SetFont(App().interfaceFont.get());
  tabStrip_.SetGlassEnabled(AppSettings().glass);
  tabStrip_.SetShowIcons(AppSettings().tabIcons);
  tabStrip_.SetShowCloseButtons(AppSettings().tabCloseButtons);
  tabStrip_.OnChange = [this](TQelAeroTab&) { ShowSelectedTab(); };
  tabStrip_.OnCloseRequest = [this](TQelAeroTab& tab, CloseRequestSource) { CloseTab(tab); };
  tabStrip_.OnTabDblClick = [this](TQelAeroTab&) { TabDblClick(); };
  tabStrip_.OnBackgroundDblClick = [this] { BackgroundDblClick(); };
  tabStrip_.OnContextPopup = [this](TQelAeroTab& tab, POINT screenPoint) { ShowTabPopup(tab, screenPoint); };
}

void TEHostClientWin::BuildTabMenus() {
  HMENU tabs = tabsPopup_.get();
  // The tab commands come first in the Tabs menu; Exit stays last.
  UINT pos = 0;
  auto insert = [&](UINT flags, UINT id, const wchar_t* caption) {
    InsertMenuW(tabs, pos++, MF_BYPOSITION | flags, id, caption);
  };
  insert(MF_STRING, kCmdNewTab, L"New &Tab\tCtrl+T");
  insert(MF_STRING, kCmdDuplicateTab, L"&Duplicate Tab");
  insert(MF_STRING, kCmdCloseTab, L"&Close Tab\tCtrl+W");
  insert(MF_STRING | MF_GRAYED, kCmdUndoCloseTab, L"&Undo Close Tab");
  insert(MF_STRING, kCmdCloseOtherTabs, L"Close Ot&her Tabs");
  insert(MF_STRING, kCmdCloseAllTabs, L"Close &All Tabs");
  insert(MF_SEPARATOR, 0, nullptr);
  insert(MF_STRING, kCmdPreviousTab, L"Pre&vious Tab\tCtrl+Shift+Tab");
  insert(MF_STRING, kCmdNextTab, L"&Next Tab\tCtrl+Tab");
  insert(MF_SEPARATOR, 0, nullptr);

  tabPopup_.reset(CreatePopupMenu());
  HMENU tab = tabPopup_.get();
  AppendMenuW(tab, MF_STRING, kCmdCloseTab2, L"&Close Tab");
  AppendMenuW(tab, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(tab, MF_STRING, kCmdNewTab2, L"&New Tab");
  AppendMenuW(tab, MF_STRING, kCmdDuplicateTab2, L"&Duplicate Tab");
  AppendMenuW(tab, MF_STRING, kCmdCloseOtherTabs2, L"Close Ot&her Tabs");

  commands_[kCmdNewTab] = [this] { NewTab1Click(); };
  commands_[kCmdDuplicateTab] = [this] { DuplicateTab(tabStrip_.SelectedTab()); };
  commands_[kCmdCloseTab] = [this] { CloseTab1Click(); };
  commands_[kCmdUndoCloseTab] = [this] { UndoCloseTab1Click(); };
  commands_[kCmdCloseOtherTabs] = [this] { CloseOtherTabs(tabStrip_.SelectedTab()); };
  commands_[kCmdCloseAllTabs] = [this] { CloseAllTabs1Click(); };
  commands_[kCmdPreviousTab] = [this] { PreviousTab1Click(); };
  commands_[kCmdNextTab] = [this] { NextTab1Click(); };
  commands_[kCmdOpenInNewTab] = [this] { OpenInNewTab1Click(); };
  commands_[kCmdCloseTab2] = [this] {
    if (TQelAeroTab* t = TabFromMenuTag()) CloseTab(*t);
  };
  commands_[kCmdNewTab2] = [this] { NewTab1Click(); };
  commands_[kCmdDuplicateTab2] = [this] { DuplicateTab(TabFromMenuTag()); };
  commands_[kCmdCloseOtherTabs2] = [this] { CloseOtherTabs(TabFromMenuTag()); };
}

RECT TEHostClientWin::HostBounds() const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  client.top = std::min<LONG>(NavigationPanel::kHeight, client.bottom);
  return client;
}

void TEHostClientWin::LayoutHosts() {
  RECT bounds = HostBounds();
  for (const auto& host : hosts_)
    SetWindowPos(host->hwnd(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TEHostClientWin::NewTab() { OpenTab(App().startFolder.get(), L"", 0); }

TExplorerHost* TEHostClientWin::OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode) {
  AppContext& app = App();
  DrawingSuspension drawing(hwnd(), tabStrip_);
  FlagScope quiet(app.quietNavigation);

  // The strip selects the new tab at once; it has no host yet, so ShowSelectedTab waits.
  TQelAeroTab* tab = tabStrip_.AddTab(u"");
  if (!tab) return nullptr;
  auto owned = std::make_unique<TExplorerHost>(static_cast<HostOwner&>(*this), viewMode != 0 ? viewMode : AppSettings().viewMode);
  TExplorerHost* host = owned.get();
  host->FSelectName = selectName;
  host->Tag = NextTabId;
  hosts_.push_back(std::move(owned));
  tab->SetExplorerHost(host);
  stacking_.BringToTop(host);
  // The first navigation usually completes inside CreateBrowser: the tab knows its host
  // by then, so the caption lands on it.
  if (host->Create(hwnd(), HostBounds(), NextTabId)) {
    SetWindowPos(host->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    host->CreateBrowser(folder);
  }
  ++NextTabId;
  UpdateCloseItems();
  return host;
}

TExplorerHost* TEHostClientWin::ActiveHost() const { return HostOfTab(tabStrip_.SelectedTab()); }

TExplorerHost* TEHostClientWin::HostOfTab(const TQelAeroTab* tab) const {
  return tab ? static_cast<TExplorerHost*>(tab->ExplorerHost()) : nullptr;
}

void TEHostClientWin::ShowSelectedTab() {
  TExplorerHost* host = ActiveHost();
  if (!host || !host->hwnd()) return;
  stacking_.BringToTop(host);
  SetWindowPos(host->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  // The other hosts lie below it; hiding them keeps their views from painting unseen.
  for (const auto& other : hosts_)
    if (other.get() != host && other->hwnd()) ShowWindow(other->hwnd(), SW_HIDE);
  if (IsWindowVisible(hwnd())) SetFocus(host->hwnd());
  UpdateTitle(host);
}

void TEHostClientWin::DestroyHost(TExplorerHost* host) {
  if (!host) return;
  stacking_.Remove(host);
  if (TQelAeroTab* tab = tabStrip_.TabOfExplorerHost(host)) tab->SetExplorerHost(nullptr);
  auto found = std::find_if(hosts_.begin(), hosts_.end(), [&](const auto& h) { return h.get() == host; });
  if (found != hosts_.end()) hosts_.erase(found);
}

void TEHostClientWin::CloseTab(TQelAeroTab& tab) {
  if (tabStrip_.TabCount() < 2) return;
  int index = tabStrip_.IndexOfTab(&tab);
  if (index < 0) return;
  {
    DrawingSuspension drawing(hwnd(), tabStrip_);
    TExplorerHost* host = HostOfTab(&tab);
    RememberClosedTab(host);
    DestroyHost(host);
    tabStrip_.DeleteTab(index);
  }
  ShowSelectedTab();
  UpdateCloseItems();
  tabStrip_.FitCaptions();
}

void TEHostClientWin::RememberClosedTab(TExplorerHost* host) {
  if (host && host->FolderPidl()) closedTabs_.Remember(ToU16(PathOrParsingName(host->FolderPidl())));
  UpdateUndoItem();
}

void TEHostClientWin::DiscardAllTabs(bool remember) {
  for (TExplorerHost* host : stacking_.TopFirst()) {
    if (remember) RememberClosedTab(host);
    DestroyHost(host);
  }
  hosts_.clear();
  tabStrip_.ClearTabs();
  UpdateCloseItems();
}

void TEHostClientWin::UpdateCloseItems() {
  UINT state = tabStrip_.TabCount() > 1 ? MF_ENABLED : MF_GRAYED;
  EnableMenuItem(tabsPopup_.get(), kCmdCloseTab, MF_BYCOMMAND | state);
  EnableMenuItem(tabsPopup_.get(), kCmdCloseOtherTabs, MF_BYCOMMAND | state);
}

void TEHostClientWin::UpdateUndoItem() {
  EnableMenuItem(tabsPopup_.get(), kCmdUndoCloseTab, MF_BYCOMMAND | (closedTabs_.empty() ? MF_GRAYED : MF_ENABLED));
}

void TEHostClientWin::SelectTabAt(int index) {
  if (TQelAeroTab* tab = tabStrip_.TabAt(index)) tab->SetSelected(true);
  ShowSelectedTab();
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
  if (auto entry = closedTabs_.TakeMostRecent()) {
    if (unique_pidl folder = PidlFromPath(ToWide(*entry))) {
      OpenTab(folder.get(), L"", 0);
    } else {
      ShowWarning(hwnd(), L"Path Not Found", L"The path \"" + ToWide(*entry) + L"\" could not be found.");
    }
  }
  UpdateUndoItem();
}

void TEHostClientWin::CloseOtherTabs(TQelAeroTab* keep) {
  if (!keep || tabStrip_.TabCount() < 2) return;
  TExplorerHost* kept = HostOfTab(keep);
  {
    DrawingSuspension drawing(hwnd(), tabStrip_);
    for (TExplorerHost* host : stacking_.TopFirst()) {
      if (host == kept) continue;
      TQelAeroTab* tab = tabStrip_.TabOfExplorerHost(host);
      RememberClosedTab(host);
      DestroyHost(host);
      if (tab) tabStrip_.DeleteTab(tabStrip_.IndexOfTab(tab));
    }
    // Tabs whose host never came up have no place in the stacking order.
    for (int i = tabStrip_.TabCount() - 1; i >= 0; --i)
      if (tabStrip_.TabAt(i) != keep) tabStrip_.DeleteTab(i);
    keep->SetSelected(true);
  }
  ShowSelectedTab();
  UpdateCloseItems();
  tabStrip_.FitCaptions();
}

void TEHostClientWin::CloseAllTabs1Click() {
  {
    DrawingSuspension drawing(hwnd(), tabStrip_);
    DiscardAllTabs(true);
    NewTab();
  }
  ShowSelectedTab();
}

void TEHostClientWin::PreviousTab1Click() {
  int count = tabStrip_.TabCount();
  if (count < 2) return;
  int index = tabStrip_.IndexOfTab(tabStrip_.TabOfExplorerHost(ActiveHost()));
  SelectTabAt(index <= 0 ? count - 1 : index - 1);
}

void TEHostClientWin::NextTab1Click() {
  int count = tabStrip_.TabCount();
  if (count < 2) return;
  int index = tabStrip_.IndexOfTab(tabStrip_.TabOfExplorerHost(ActiveHost()));
  SelectTabAt(index < 0 || index >= count - 1 ? 0 : index + 1);
}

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
  UINT closeState = tabStrip_.TabCount() > 1 ? MF_ENABLED : MF_GRAYED;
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
  if (!titleUpdates_ || !host || !host->FolderPidl()) return;
  std::wstring name = DisplayNameOf(host->FolderPidl());
  // The task bar shows the window's caption, so it carries the filtered mark as well.
  std::wstring caption = name + (host->FFilter.empty() ? L" - " : L" (Filtered) - ") + kApplicationTitle;
  SetWindowTextW(hwnd(), caption.c_str());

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
  TQelAeroTab* tab = tabStrip_.TabOfExplorerHost(&host);
  if (!tab) return;
  tab->SetCaption(ToU16(caption));
  tab->SetImageIndex(imageIndex);
}

void TEHostClientWin::HostLocationChanged(TExplorerHost& host) {
  if (&host == ActiveHost()) UpdateTitle(&host);
}

void TEHostClientWin::HostVisited(TExplorerHost&, LPCITEMIDLIST) {
  // The folder history records visits here once it exists.
}

void TEHostClientWin::SetSearchText(const std::wstring&) {
  // The search box shows a saved search's query here once it exists.
}

std::vector<TExplorerHost*> TEHostClientWin::HostsInTabOrder() {
  std::vector<TExplorerHost*> hosts;
  for (int i = 0; i < tabStrip_.TabCount(); ++i)
    if (TExplorerHost* host = HostOfTab(tabStrip_.TabAt(i))) hosts.push_back(host);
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
        HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        host->ShellView()->Refresh();
        SetCursor(old);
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
    if (unique_pidl folder = PidlFromPath(ToWide(tab->folder))) OpenTab(folder.get(), L"", 0);
    return;
  }
  if (item.kind != DroppedItem::Kind::File) return;
  unique_pidl pidl;
  if (EqualsIgnoringAsciiCase(ExtractFileExt(ToU16(item.file)), u".lnk"))
    ShortcutTargetPidl(item.file, pidl);
  else
    pidl = PidlFromPath(item.file);
  if (!pidl) return;
  std::wstring selectName;
  ApplyFileRule(pidl.get(), selectName);
  OpenTab(pidl.get(), selectName, 0);
}

}  // namespace qel
