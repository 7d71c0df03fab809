// The navigation aids' breadcrumb and address box: the crumbs of the active tab with
// their folder menus, the address box laid over the breadcrumb bar and what typed text
// opens, and the messages and menu commands of the aids (the history's are in
// NavigationAidsHistory.cpp). GUI thread only.
#include "app/NavigationAids.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <any>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/AppContext.h"
#include "app/Commands.h"
#include "app/MenuItems.h"
#include "app/ViewMenus.h"
#include "app/WindowIds.h"
#include "app/WindowRequests.h"
#include "chrome/ComboHost.h"
#include "host/ExplorerHost.h"
#include "navigation/BreadcrumbPlan.h"
#include "navigation/LocationRules.h"
#include "navigation/TypedLocation.h"
#include "settings/Settings.h"
#include "shell/PathText.h"
#include "shell/Icons.h"
#include "shell/Pidls.h"
#include "shell/Platform.h"
#include "win/Dpi.h"
#include "win/Text.h"

namespace qel {

using namespace nav;

namespace {

constexpr int kEdLocationLeft = 27;
constexpr int kEdLocationTop = 5;
constexpr int kEdLocationHeight = 19;
constexpr int kEdLocationRightGap = 8;
constexpr size_t kKnownLevelsKept = 64;
// What a crumb's menu takes beside its names, at 96 DPI: frame, icon column, margins.
constexpr int kMenuRoom = 96;

bool IsDesktopPidl(LPCITEMIDLIST pidl) { return pidl && pidl->mkid.cb == 0; }

// The desktop has a folder path too, but its crumb stands for the top of the namespace:
// it carries the empty list.
CrumbLocation CrumbLocationOf(LPCITEMIDLIST pidl) {
  CrumbLocation location;
  if (!IsDesktopPidl(pidl)) location.path = PathFromPidl(pidl);
  if (location.path.empty()) location.pidlBytes = PidlBytes(pidl);
  return location;
}

// None when the folder went away since (a path that no longer parses).
unique_pidl PidlOf(const CrumbLocation& location) {
  if (!location.path.empty()) return PidlFromPath(location.path);
  return BytesToPidl(location.pidlBytes);
}


// One question to the shell for a level's name and, when wanted, its small icon.
CrumbLevel NameAndIconOf(LPCITEMIDLIST pidl, bool wantIcon) {
  SHFILEINFOW info{};
  UINT flags = SHGFI_PIDL | SHGFI_DISPLAYNAME | (wantIcon ? SHGFI_SYSICONINDEX | SHGFI_SMALLICON : 0);
  if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info), flags))
    return {};
  return {DriveDisplayName(ToU16(info.szDisplayName)), wantIcon ? info.iIcon : -1};
}

bool DirectoryHasSubfolder(const std::wstring& path) {
  std::wstring pattern = path + (path.ends_with(L'\\') ? L"*" : L"\\*");
  WIN32_FIND_DATAW data{};
  unique_find find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchLimitToDirectories, nullptr, 0));
  if (!find) return false;
  bool found = false;
  do {
    std::wstring_view name = data.cFileName;
    found = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..";
  } while (!found && FindNextFileW(find.get(), &data));
  return found;
}

bool HasSubfolders(LPCITEMIDLIST pidl) {
  SHFILEINFOW info{};
  info.dwAttributes = SFGAO_HASSUBFOLDER;
  if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof(info),
                      SHGFI_PIDL | SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED))
    return false;
  bool shellSays = (info.dwAttributes & SFGAO_HASSUBFOLDER) != 0;
  // Wine's shell reports subfolders for every folder, empty ones too: there a local
  // folder's own listing decides.
  if (!shellSays || !RunningOnWine()) return shellSays;
  std::wstring path = PathFromPidl(pidl);
  if (path.empty() || path.starts_with(L"\\\\")) return shellSays;
  return DirectoryHasSubfolder(path);
}

std::wstring WindowText(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}


bool ApplicationActive() {
  HWND foreground = GetForegroundWindow();
  DWORD process = 0;
  if (foreground) GetWindowThreadProcessId(foreground, &process);
  return process == GetCurrentProcessId();
}

}  // namespace

NavigationAids::NavigationAids(Site& site) : site_(site) {}

NavigationAids::~NavigationAids() = default;

void NavigationAids::CreateHistoryMenu() {
  historyMenu_.reset(CreatePopupMenu());
  backMenu_.reset(CreatePopupMenu());
  forwardMenu_.reset(CreatePopupMenu());
}

void NavigationAids::SetUp(WaitHost& historyHost) {
  history_.emplace(registry_, &historyHost);
  crumbMenu_.reset(CreatePopupMenu());
  site_.Crumbs().SetOnMouseDown([this](TQelComboHost&, const ComboMouseDown&) { BCHostMouseDown(); });
  // The button bar's presses close the address box first.
  TQelComboHost& buttonBar = site_.ButtonBar();
  for (int i = 0; i < buttonBar.ButtonCount(); ++i)
    if (TQelComboButton* button = buttonBar.ButtonAt(i))
      button->SetOnMouseDown([this](TQelComboButton& pressed, const ComboMouseDown& press) {
        PanelPress();
        // A right press on Back or Forward opens its list, as the arrow beside it does.
        bool wayList = pressed.PopupMenu() && (pressed.PopupMenu() == BackMenu() || pressed.PopupMenu() == ForwardMenu());
        if (press.button == VK_RBUTTON && wayList) pressed.ShowMenu();
      });
}

void NavigationAids::BuildHistoryMenu() {
  BuildMenu(historyMenu_.get(), MenuId::kHistory, {App().isWin7OrLater, App().isWin8OrLater});
  ReserveIconColumn(historyMenu_.get(), kCmdClearHistory);
  ReserveIconColumn(historyMenu_.get(), kCmdShowFullPaths);
}

void NavigationAids::CreateAddressBox() {
  HWND bar = site_.Crumbs().hwnd();
  const DpiScale scale = ScaleOfWindow(bar);
  const int left = scale.Size(kEdLocationLeft);
  const int top = scale.Size(kEdLocationTop);
  edLocation_.Create(bar, RECT{left, top, left + scale.Size(100), top + scale.Size(kEdLocationHeight)});
  edLocation_.SetAccessibleName(L"Address");
  SendMessageW(edLocation_.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(InterfaceFontFor(scale.Dpi())), FALSE);
  EnableWindow(edLocation_.hwnd(), FALSE);
  edLocation_.SetMessageFilter([this](UINT msg, WPARAM wp, LPARAM lp) { return edLocationMessage(msg, wp, lp); });
  // The current folder's icon, from the system list at the window's DPI.
  const int iconAt = scale.Size(5);
  const int iconSide = SmallIconSide(scale.Dpi());
  edLocImage_ = CreateWindowExW(0, L"Static", nullptr, WS_CHILD | SS_ICON | SS_CENTERIMAGE, iconAt, iconAt, iconSide,
                                iconSide, bar, nullptr, GetModuleHandleW(nullptr), nullptr);
  PlaceAddressBox();
}

// The network icons are learnt the first time a menu shows a network entry, not at start:
// the thread that asks the shell costs a megabyte and more of the process's memory under
// Wine, which most users, who never keep a network folder, would pay for nothing. Until
// it reports, such entries show the placeholders it then replaces.
void NavigationAids::EnsureNetworkIcons() {
  if (networkIconsStarted_) return;
  networkIconsStarted_ = true;
  networkIcons_.Start(site_.Window(), WM_NETWORKICONS);
}

std::optional<LRESULT> NavigationAids::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (wp == TimerId(WindowTimer::kEdLocation)) EdLocationTimerTimer();
      else if (wp == TimerId(WindowTimer::kMenuHintShow)) MenuItemHintShow();
      else if (wp == TimerId(WindowTimer::kMenuHintHide)) MenuItemHintHide();
      else return std::nullopt;
      return 0;
    case WM_NETWORKICONS: OnNetworkIcons(); return 0;
    case WM_SETTINGCHANGE:
      // Names and icons may read otherwise now; the window's own handling goes on.
      knownLevels_.clear();
      shownCrumbs_.reset();
      return std::nullopt;
    case WM_INITMENUPOPUP:
      if (reinterpret_cast<HMENU>(wp) == backMenu_.get() || reinterpret_cast<HMENU>(wp) == forwardMenu_.get()) {
        TabWayPopup(reinterpret_cast<HMENU>(wp), reinterpret_cast<HMENU>(wp) == backMenu_.get() ? -1 : 1);
        return site_.DefaultHandling(msg, wp, lp);
      }
      if (reinterpret_cast<HMENU>(wp) != historyMenu_.get()) return std::nullopt;
      HistoryPopupPopup();
      return site_.DefaultHandling(msg, wp, lp);
    case WM_MENUSELECT: {
      LRESULT result = site_.DefaultHandling(msg, wp, lp);
      OnMenuSelect(wp, lp);
      return result;
    }
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (measure->CtlType != ODT_MENU || !HasDrawnIcon(measure->itemID)) return std::nullopt;
      // The icon column is as wide as the system list's icons at the window's DPI.
      const int side = SmallIconSide(DpiOfWindow(site_.Window()));
      measure->itemWidth = static_cast<UINT>(side);
      measure->itemHeight = static_cast<UINT>(side);
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (draw->CtlType != ODT_MENU || !HasDrawnIcon(draw->itemID)) return std::nullopt;
      int image = static_cast<int>(static_cast<LONG_PTR>(draw->itemData));
      HIMAGELIST images = site_.SystemImages();
      if (image >= 0 && images) {
        int side = 0;
        ImageList_GetIconSize(images, &side, &side);
        int top = draw->rcItem.top + (draw->rcItem.bottom - draw->rcItem.top - side) / 2;
        ImageList_Draw(images, image, draw->hDC, draw->rcItem.left, top, ILD_TRANSPARENT);
      }
      return TRUE;
    }
    default: return std::nullopt;
  }
}

bool NavigationAids::OnCommand(unsigned id) {
  if (kHistoryItemIds.Contains(id)) {
    OpenHistoryEntry(id);
    return true;
  }
  if (kTabWayItemIds.Contains(id)) {
    if (TExplorerHost* host = site_.ActiveHost()) host->GoThroughHistory(static_cast<int>(id) - static_cast<int>(kTabWayMiddle));
    return true;
  }
  if (kCrumbMenuItemIds.Contains(id)) {
    size_t index = id - kCrumbMenuItemIds.first;
    if (index < crumbMenuItems_.size())
      if (unique_pidl location = PidlOf(crumbMenuItems_[index])) NavigateToLocation(location.get());
    return true;
  }
  return false;
}

// ---- Breadcrumb ----

void NavigationAids::RebuildBreadcrumb(TExplorerHost* host) {
  site_.UpdateTitle(host);
  TQelComboHost& bar = site_.Crumbs();
  if (!site_.CrumbsFollowTabs() || !host || !host->FolderPidl() || !bar.hwnd()) return;
  // The crumbs come back when the address box closes.
  if (AddressBoxOpen()) return;
  HIMAGELIST images = site_.SystemImages();
  LPCITEMIDLIST current = host->FolderPidl();
  // The levels root first, and what each crumb leads to.
  std::vector<CrumbLevel> levels;
  std::vector<CrumbLocation> locations;
  std::vector<std::string> levelIds;
  const bool breadcrumbIcons = AppSettings().breadcrumbIcons;
  std::map<std::string, KnownLevel> known;
  unique_pidl level = ClonePidl(current);
  for (;;) {
    // Icons are looked up only where a crumb shows one: every navigation rebuilds the row.
    bool root = IsDesktopPidl(level.get());
    bool wantIcon = breadcrumbIcons || root || levels.empty();
    std::string bytes = PidlBytes(level.get());
    auto found = knownLevels_.find(bytes);
    KnownLevel entry;
    if (found != knownLevels_.end() && (found->second.hasIcon || !wantIcon))
      entry = found->second;
    else
      entry = {NameAndIconOf(level.get(), wantIcon), wantIcon, CrumbLocationOf(level.get())};
    levels.push_back(entry.level);
    if (!wantIcon) levels.back().imageIndex = -1;
    locations.push_back(entry.location);
    levelIds.push_back(bytes);
    known[bytes] = std::move(entry);
    if (root) break;
    ParentPidl(level.get());
  }
  // Levels shown earlier stay known as well, a bounded number: a step back into the
  // folder just left asks the shell nothing.
  for (auto& [bytes, entry] : knownLevels_) {
    if (known.size() >= kKnownLevelsKept) break;
    known.emplace(bytes, std::move(entry));
  }
  knownLevels_ = std::move(known);
  std::reverse(levels.begin(), levels.end());
  std::reverse(locations.begin(), locations.end());
  std::reverse(levelIds.begin(), levelIds.end());
  std::vector<CrumbPlan> crumbs = PlanBreadcrumb(levels, HasSubfolders(current), breadcrumbIcons);
  ShownCrumbs shown{{}, images};
  for (size_t i = 0; i < crumbs.size(); ++i) shown.crumbs.push_back({levelIds[i], crumbs[i]});
  // The crumbs of the levels that stay keep their windows: a step up only takes out the
  // last crumb, a step into a subfolder only adds one.
  size_t kept = 0;
  if (shownCrumbs_ && shownCrumbs_->imageList == images &&
      bar.ButtonCount() == static_cast<int>(shownCrumbs_->crumbs.size()))
    kept = KeptCrumbs(shownCrumbs_->crumbs, shown.crumbs);
  // The same row again (a tab shown again, the window shown): its windows stay.
  if (kept == crumbs.size() && kept == shownCrumbs_->crumbs.size()) return;
  shownCrumbs_ = std::move(shown);

  TQelComboHost& buttonBar = site_.ButtonBar();
  bar.BeginUpdate();
  buttonBar.BeginUpdate();
  bar.RemoveButtonsFrom(static_cast<int>(kept));
  for (size_t i = kept; i < crumbs.size(); ++i) {
    const CrumbPlan& plan = crumbs[i];
    TQelComboButton* crumb = bar.InsertButton(
        static_cast<int>(i), ToWide(plan.caption), {}, plan.dropDownArrow ? crumbMenu_.get() : nullptr,
        plan.imageIndex, plan.dropDownArrow, [this](TQelComboButton& button) { CrumbClick(button); });
    if (!crumb) continue;
    crumb->Data() = locations[i];
    // The first crumb shows only an icon: readers hear the folder it stands for.
    if (plan.caption.empty() && i < levels.size()) crumb->SetAccessibleName(ToWide(levels[i].displayName));
    if (plan.dropDownArrow) crumb->SetOnMenuPopup([this](TQelComboButton& button) { CrumbDropDown(button); });
    // A middle click opens the crumb's folder in a new tab, as a click with Ctrl does.
    crumb->SetOnMouseDown([this](TQelComboButton& pressed, const ComboMouseDown& press) {
      if (press.button == VK_MBUTTON) CrumbInNewTab(pressed);
    });
  }
  // The address box shows the current folder's icon beside it.
  int currentIcon = levels.back().imageIndex;
  edLocIcon_.reset(currentIcon >= 0 && images ? ImageList_GetIcon(images, currentIcon, ILD_NORMAL) : nullptr);
  SendMessageW(edLocImage_, STM_SETICON, reinterpret_cast<WPARAM>(edLocIcon_.get()), 0);
  buttonBar.EndUpdate();
  bar.EndUpdate();
}

void NavigationAids::NavigateToLocation(LPCITEMIDLIST location) {
  if (CtrlHeld()) {
    site_.OpenTab(location, L"", 0);
    return;
  }
  if (TExplorerHost* host = site_.ActiveHost()) host->BrowseTo(location, 0);
}

void NavigationAids::CrumbClick(TQelComboButton& crumb) {
  if (site_.Crumbs().IndexOf(&crumb) == 0) {
    OpenAddressBox();
    return;
  }
  auto* location = std::any_cast<CrumbLocation>(&crumb.Data());
  if (!location) return;
  if (unique_pidl pidl = PidlOf(*location)) NavigateToLocation(pidl.get());
}

void NavigationAids::CrumbInNewTab(TQelComboButton& crumb) {
  if (site_.Crumbs().IndexOf(&crumb) == 0) return;
  auto* location = std::any_cast<CrumbLocation>(&crumb.Data());
  if (!location) return;
  if (unique_pidl pidl = PidlOf(*location)) site_.OpenTab(pidl.get(), L"", 0);
}

void NavigationAids::CrumbDropDown(TQelComboButton& crumb) {
  TQelComboHost& bar = site_.Crumbs();
  HMENU menu = crumbMenu_.get();
  CrumbMenuInput input;
  if (TQelComboButton* next = bar.NextButton(&crumb)) input.nextLevel = ToU16(next->Caption());
  ClearMenuFrom(menu, 0);
  crumbMenuItems_.clear();
  auto* location = std::any_cast<CrumbLocation>(&crumb.Data());
  unique_pidl folder = location ? PidlOf(*location) : unique_pidl();
  if (!folder) return;

  // What each item leads to and shows, in the order PlanCrumbMenu numbers them.
  std::vector<CrumbLocation> subfolderLocations;
  std::vector<int> subfolderIcons;
  unique_pidl desktop = BytesToPidl(std::string(2, '\0'));
  input.pressedIsDesktop = IsDesktopPidl(folder.get());
  if (input.pressedIsDesktop) {
    TExplorerHost* host = site_.ActiveHost();
    input.tabAtDesktop = host && IsDesktopPidl(host->FolderPidl());
    input.desktopName = ToU16(DisplayNameOf(desktop.get()));
    for (int i = 0; i < bar.ButtonCount(); ++i) {
      TQelComboButton* button = bar.ButtonAt(i);
      if (button && !button->Visible()) input.hiddenCrumbs.emplace_back(i, ToU16(button->Caption()));
    }
  }
  {
    // No system boxes for a drive without a disc or a share that does not answer.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    Microsoft::WRL::ComPtr<IShellFolder> desktopFolder, shellFolder;
    Microsoft::WRL::ComPtr<IEnumIDList> items;
    if (SUCCEEDED(SHGetDesktopFolder(&desktopFolder))) {
      if (input.pressedIsDesktop)
        shellFolder = desktopFolder;
      else
        desktopFolder->BindToObject(folder.get(), nullptr, IID_PPV_ARGS(&shellFolder));
    }
    if (shellFolder &&
        shellFolder->EnumObjects(site_.Window(), SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, &items) == S_OK &&
        items) {
      LPITEMIDLIST child = nullptr;
      while (items->Next(1, &child, nullptr) == S_OK) {
        unique_pidl absolute(ILCombine(folder.get(), child));
        CoTaskMemFree(child);
        if (!absolute) continue;
        input.subfolders.push_back(ToU16(DisplayNameOf(absolute.get())));
        subfolderLocations.push_back(CrumbLocationOf(absolute.get()));
        subfolderIcons.push_back(SmallIconIndex(absolute.get()));
      }
    }
    SetErrorMode(oldMode);
  }

  // A name may be as wide as the work area of the window's monitor less the menu's own
  // room (its frame, the icon column, the margins and the gap for keys).
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  unique_hfont menuFont;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    menuFont.reset(CreateFontIndirectW(&metrics.lfMenuFont));
  HDC measureDc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = measureDc && menuFont ? SelectObject(measureDc, menuFont.get()) : nullptr;
  if (oldFont && GetMonitorInfoW(MonitorFromWindow(site_.Window(), MONITOR_DEFAULTTONEAREST), &monitor)) {
    input.captionLimit = monitor.rcWork.right - monitor.rcWork.left - ScaleOfWindow(site_.Window()).Size(kMenuRoom);
    input.measure = [measureDc](std::u16string_view text) {
      SIZE size{};
      GetTextExtentPoint32W(measureDc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                            &size);
      return static_cast<int>(size.cx);
    };
  }
  std::vector<CrumbMenuItem> planned = PlanCrumbMenu(input);
  if (oldFont) SelectObject(measureDc, oldFont);
  if (measureDc) DeleteDC(measureDc);
  for (const CrumbMenuItem& item : planned) {
    if (item.kind == CrumbMenuItem::Kind::kSeparator) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    CrumbLocation target;
    int icon = -1;
    switch (item.kind) {
      case CrumbMenuItem::Kind::kHiddenCrumb: {
        TQelComboButton* hidden = bar.ButtonAt(item.index);
        if (auto* hiddenLocation = hidden ? std::any_cast<CrumbLocation>(&hidden->Data()) : nullptr)
          target = *hiddenLocation;
        icon = hidden ? hidden->ImageIndex() : -1;
        break;
      }
      case CrumbMenuItem::Kind::kDesktop:
        target = CrumbLocationOf(desktop.get());
        icon = SmallIconIndex(desktop.get());
        break;
      default:
        target = subfolderLocations[static_cast<size_t>(item.index)];
        icon = subfolderIcons[static_cast<size_t>(item.index)];
        break;
    }
    unsigned id = kCrumbMenuItemIds.first + static_cast<unsigned>(crumbMenuItems_.size());
    if (id > kCrumbMenuItemIds.last) break;
    crumbMenuItems_.push_back(std::move(target));
    AppendIconItem(menu, id, item.caption, icon >= 0 ? icon : kNoIcon);
    if (item.isDefault) SetMenuDefaultItem(menu, id, FALSE);
  }
}

void NavigationAids::BCHostMouseDown() {
  if (!AddressBoxOpen()) OpenAddressBox();
}

void NavigationAids::PanelPress() {
  if (AddressBoxOpen()) {
    CloseNavigationEdits();
    return;
  }
  TQelComboHost& buttonBar = site_.ButtonBar();
  if (buttonBar.hwnd()) buttonBar.HideUnderlines();
}

// ---- Address box ----

void NavigationAids::PlaceAddressBox() {
  if (!edLocation_.hwnd()) return;
  RECT bar{};
  GetClientRect(site_.Crumbs().hwnd(), &bar);
  const DpiScale scale = ScaleOfWindow(site_.Crumbs().hwnd());
  const int left = scale.Size(kEdLocationLeft);
  int width = std::max<int>(0, bar.right - left - scale.Size(kEdLocationRightGap));
  MoveWindow(edLocation_.hwnd(), left, scale.Size(kEdLocationTop), width, scale.Size(kEdLocationHeight), TRUE);
  SendMessageW(edLocation_.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(InterfaceFontFor(scale.Dpi())), FALSE);
}

bool NavigationAids::IsAddressBox(HWND window) const { return window && window == edLocation_.hwnd(); }

bool NavigationAids::AddressBoxOpen() const {
  HWND edit = edLocation_.hwnd();
  return edit && (IsWindowEnabled(edit) || IsWindowVisible(edit));
}

void NavigationAids::ToggleAddressBox() {
  HWND edit = edLocation_.hwnd();
  if (!AddressBoxOpen()) {
    OpenAddressBox();
  } else if (SendMessageW(edit, EM_GETMODIFY, 0, 0)) {
    // Text the user typed is not thrown away by a second F4: the box keeps it and the keys.
    SetFocus(edit);
  } else {
    CloseNavigationEdits();
  }
}

void NavigationAids::FocusAddressBox() {
  if (!AddressBoxOpen()) {
    OpenAddressBox();
    return;
  }
  HWND edit = edLocation_.hwnd();
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
}

void NavigationAids::OpenAddressBox() {
  TExplorerHost* host = site_.ActiveHost();
  if (!host || !host->FolderPidl()) return;
  std::wstring text = PathFromPidl(host->FolderPidl());
  if (text.empty()) text = DisplayNameOf(host->FolderPidl());
  HWND edit = edLocation_.hwnd();
  // One box at a time: the address box takes the search box's place.
  site_.HideSearchBox();
  PlaceAddressBox();
  TQelComboHost& bar = site_.Crumbs();
  bar.SetEditMode(true);
  EnableWindow(edit, TRUE);
  SetWindowTextW(edit, text.c_str());
  SendMessageW(edit, EM_SETSEL, 0, -1);
  bar.HideAllButtons();
  shownCrumbs_.reset();
  ShowWindow(edit, SW_SHOW);
  ShowWindow(edLocImage_, SW_SHOW);
  site_.ButtonBar().HideUnderlines();
  SetFocus(edit);
}

void NavigationAids::CloseNavigationEdits() {
  if (closingEdits_) return;
  closingEdits_ = true;
  HideNotFoundBalloon();
  KillTimer(site_.Window(), TimerId(WindowTimer::kEdLocation));
  HWND edit = edLocation_.hwnd();
  HWND focus = GetFocus();
  bool hadFocus = focus == edit || (focus && focus == site_.SearchEdit());
  site_.HideSearchBox();
  EnableWindow(edit, FALSE);
  ShowWindow(edit, SW_HIDE);
  ShowWindow(edLocImage_, SW_HIDE);
  site_.ExtendPanelGlass();
  site_.Crumbs().SetEditMode(false);
  site_.ButtonBar().HideUnderlines();
  TExplorerHost* host = site_.ActiveHost();
  // A box closed from the keyboard hands the keys back to the tab's view.
  if (hadFocus && host && host->hwnd()) SetFocus(host->hwnd());
  closingEdits_ = false;
  if (host) RebuildBreadcrumb(host);
}

void NavigationAids::EdLocationTimerTimer() {
  if (GetFocus() != edLocation_.hwnd() || !ApplicationActive()) CloseNavigationEdits();
}

std::optional<LRESULT> NavigationAids::edLocationMessage(UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_KEYDOWN:
      HideNotFoundBalloon();
      if (wp == VK_ESCAPE) {
        CloseNavigationEdits();
        return 0;
      }
      if (wp == VK_RETURN && !CtrlHeld() && SubmitTypedLocation()) {
        swallowReturnChar_ = true;
        return 0;
      }
      return std::nullopt;
    case WM_CHAR:
      if (wp == VK_ESCAPE) return 0;
      if (wp == VK_RETURN && std::exchange(swallowReturnChar_, false)) return 0;
      return std::nullopt;
    case WM_SETFOCUS:
      SetTimer(site_.Window(), TimerId(WindowTimer::kEdLocation), 50, nullptr);
      return std::nullopt;
    case WM_KILLFOCUS:
      HideNotFoundBalloon();
      // edLocationExit: the box closes as soon as the keys go elsewhere, once the edit
      // has let them go.
      if (AddressBoxOpen()) PostMessageW(site_.Window(), WM_TIMER, TimerId(WindowTimer::kEdLocation), 0);
      return std::nullopt;
    default: return std::nullopt;
  }
}

bool NavigationAids::SubmitTypedLocation() {
  TExplorerHost* host = site_.ActiveHost();
  if (!host) return false;
  std::wstring text = WindowText(edLocation_.hwnd());
  if (IsUrlText(ToU16(text))) {
    // The user's browser or protocol handler opens it; whatever it reports is its own.
    ShellExecuteW(site_.Window(), L"open", text.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    CloseNavigationEdits();
    return true;
  }
  unique_pidl location = ResolveTypedLocation(text, App().isWin7OrLater, TabFolderPath());
  if (!location) {
    ShowNotFoundBalloon(text);
    return true;
  }
  std::wstring selectName;
  ApplyFileRule(location.get(), selectName);
  host->State().FSelectName = ToU16(selectName);
  host->BrowseTo(location.get(), 0);
  CloseNavigationEdits();
  return true;
}

void NavigationAids::SubmitTypedLocationInNewTab() {
  std::wstring text = WindowText(edLocation_.hwnd());
  unique_pidl location = ResolveTypedLocation(text, App().isWin7OrLater, TabFolderPath());
  if (!location) {
    MessageBeep(0);
    ShowNotFoundBalloon(text);
    return;
  }
  std::wstring selectName;
  ApplyFileRule(location.get(), selectName);
  site_.OpenTab(location.get(), selectName, 0);
  CloseNavigationEdits();
}

std::wstring NavigationAids::TabFolderPath() {
  TExplorerHost* host = site_.ActiveHost();
  return host && host->FolderPidl() ? PathFromPidl(host->FolderPidl()) : std::wstring();
}

void NavigationAids::ShowNotFoundBalloon(const std::wstring& text) {
  HWND edit = edLocation_.hwnd();
  std::wstring message = L"Qel Explorer can't find '" + text + L"'. Check the spelling and try again.";
  EDITBALLOONTIP tip{sizeof(tip), L"", message.c_str(), TTI_NONE};
  if (SendMessageW(edit, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip))) return;
  // Wine's edit control shows no balloon of its own: a tracking balloon of ours stands in.
  TOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  info.hwnd = edit;
  info.uId = 1;
  if (!balloon_) {
    balloon_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_BALLOON | TTS_NOPREFIX |
                               TTS_ALWAYSTIP, 0, 0, 0, 0, site_.Window(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!balloon_) return;
    info.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(balloon_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
  const DpiScale scale = ScaleOfWindow(edit);
  SendMessageW(balloon_, TTM_SETMAXTIPWIDTH, 0, scale.Size(320));
  info.lpszText = message.data();
  SendMessageW(balloon_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
  RECT box{};
  GetWindowRect(edit, &box);
  SendMessageW(balloon_, TTM_TRACKPOSITION, 0, MAKELPARAM(box.left + scale.Size(16), box.bottom));
  SendMessageW(balloon_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
}

void NavigationAids::HideNotFoundBalloon() {
  HWND edit = edLocation_.hwnd();
  if (edit) SendMessageW(edit, EM_HIDEBALLOONTIP, 0, 0);
  if (!balloon_) return;
  TOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.hwnd = edit;
  info.uId = 1;
  SendMessageW(balloon_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
}

}  // namespace qel
