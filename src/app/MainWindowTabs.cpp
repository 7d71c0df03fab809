// What the main window does for its tabs around their owner (WindowTabs): the window title
// and icon that follow the selected tab, the hosts' reports, the mouse's app commands and
// what is dropped on the panel.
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
#include "host/ViewCommands.h"
#include "win/Dpi.h"
#include "settings/Settings.h"
#include "shell/CaseFolding.h"
#include "shell/Icons.h"
#include "shell/PathText.h"
#include "shell/Pidls.h"
#include "shell/Shortcuts.h"
#include "shell/SoundAndHelp.h"
#include "win/Scoped.h"
#include "win/TaskDialog.h"
#include "win/Text.h"

namespace qel {
namespace {

// Asked for by attributes alone: nothing is read from the disk, and no icon is drawn that the
// views have not drawn already.

}  // namespace

RECT TEHostClientWin::HostBounds() const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  client.top = std::min<LONG>(NavigationPanel::HeightAt(ScaleOfWindow(hwnd())), client.bottom);
  return client;
}

TExplorerHost* TEHostClientWin::OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode) {
  return tabs_.OpenTab(folder, selectName, viewMode);
}

LPCITEMIDLIST TEHostClientWin::StartFolder() {
  settings_.ResolveStartFolder();
  return App().startFolder.get();
}

// Following is suspended exactly while many tabs are replaced or appended at once.
void TEHostClientWin::SuspendFollowing(bool suspend) {
  titleUpdates_ = breadcrumbUpdates_ = !suspend;
  if (!suspend)
    bulkOpenDeferral_.reset();
  else if (!bulkOpenDeferral_)
    bulkOpenDeferral_.emplace([this](const MSG& msg) { return DeferShortcut(msg); });
}
// The system's image list is made by its first use, which takes long: the first browser
// makes it, and the tab, the crumbs and the menus take it at their first need after that.
void TEHostClientWin::TakeSystemImages() {
  if (sysList_) return;
  sysList_ = SystemImageListFor(DpiOfWindow(hwnd()));
  tabs_.Strip().SetImages(sysList_);
  chrome_.Breadcrumb().SetImages(sysList_);
}

void TEHostClientWin::PlayNavigationSound() {
  if (!App().quietNavigation) qel::PlayNavigationSound(App().navigationSound);
}

void TEHostClientWin::UpdateTitle(TExplorerHost* host) {
  if (phase_ < Phase::kShown || !titleUpdates_ || !host || !host->FolderPidl()) return;
  // The user's name for the tab, when it has one.
  const std::u16string& custom = host->State().customCaption;
  std::wstring name = custom.empty() ? DisplayNameOf(host->FolderPidl()) : ToWide(custom);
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
    folderIconIndex_ = -1;
    return;
  }
  int index = SmallIconIndex(host->FolderPidl());
  if (folderIcon_ && index == folderIconIndex_ && sysList_ == folderIconList_) return;
  unique_hicon folderIcon(index >= 0 && sysList_ ? ImageList_GetIcon(sysList_, index, ILD_NORMAL) : nullptr);
  if (folderIcon) {
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(folderIcon.get()));
    folderIcon_ = std::move(folderIcon);
    folderIconIndex_ = index;
    folderIconList_ = sysList_;
  }
}

void TEHostClientWin::HostCaptionChanged(TExplorerHost& host, const std::wstring& caption, int imageIndex) {
  TakeSystemImages();
  tabs_.SetTabCaption(host, ToU16(caption), imageIndex);
}

void TEHostClientWin::HostLocationChanged(TExplorerHost& host) {
  // Each folder brings a view of its own, which takes the window's look.
  chrome_.ApplyLookToView(host.hwnd());
  if (&host == ActiveHost()) {
    navigation_.RebuildBreadcrumb(&host);
    chrome_.ShowTravel(host.State().history);
  }
  sessions_.ScheduleLiveRecord();
}

std::vector<TExplorerHost*> TEHostClientWin::HostsInTabOrder() { return tabs_.HostsInTabOrder(); }

LRESULT TEHostClientWin::OnAppCommand(WPARAM wp, LPARAM lp) {
  if (!AppSettings().mouseAppCommand) return Default(WM_APPCOMMAND, wp, lp);
  TExplorerHost* host = ActiveHost();
  // The command is the high word whole, device bits included.
  switch (HIWORD(lp)) {
    case 0x0001:
    case 0x8001:
      if (host) GoBack(*host);
      return 1;
    case 0x0002:
    case 0x8002:
      if (host) GoForward(*host);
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
    sessions_.OpenDroppedTabset(target);
    return;
  }
  std::wstring selectName;
  ApplyFileRule(pidl.get(), selectName);
  OpenTab(pidl.get(), selectName, 0);
}

}  // namespace qel
