#include "host/ExplorerHost.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlguid.h>

#include <optional>
#include <span>

#include "host/SearchInfo.h"
#include "navigation/SavedSearches.h"
#include "navigation/SearchBuilder.h"
#include "shell/CaseFolding.h"
#include "shell/ItemIdList.h"
#include "shell/ChildWindows.h"
#include "shell/Files.h"
#include "shell/Icons.h"
#include "shell/Menus.h"
#include "shell/PathText.h"
#include "shell/Pidls.h"
#include "shell/Platform.h"
#include "shell/Shortcuts.h"
#include "shell/SoundAndHelp.h"
#include "win/Scoped.h"
#include "win/StorageMedium.h"
#include "win/Trace.h"
#include "win/Text.h"

namespace qel {

using Microsoft::WRL::ComPtr;

namespace {

// EBO_SHOWFRAMES | EBO_NOWRAPPERWINDOW
constexpr EXPLORER_BROWSER_OPTIONS kBrowserOptions = static_cast<EXPLORER_BROWSER_OPTIONS>(0x12);
// FWF_AUTOARRANGE | FWF_SNAPTOGRID | FWF_FULLROWSELECT
constexpr UINT kFolderFlags = 0x200005;
// SVSI_SELECT | SVSI_DESELECTOTHERS | SVSI_ENSUREVISIBLE | SVSI_FOCUSED
constexpr UINT kSelectFlags = 29;
// A saved search is a few kilobytes of XML; a larger file is not one.
constexpr uint64_t kSearchFileLimit = uint64_t{16} << 20;

bool HasExtension(const std::wstring& path, std::u16string_view ext) {
  return AsciiLower(ExtractFileExt(ToU16(path))) == ext;
}

std::wstring Utf8ToWide(const std::string& text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// Calls `read` with the data object's "Shell IDList Array" while its memory is locked.
template <typename Read>
bool WithIdListArray(IDataObject* data, Read read) {
  static const CLIPFORMAT format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_SHELLIDLIST));
  StorageMedium medium = GetGlobalData(data, format);
  LockedGlobal<const CIDA> array(medium.hGlobal());
  if (!array || array.size() < sizeof(CIDA)) return false;
  read(*array.get());
  return true;
}

LPCITEMIDLIST IdListAt(const CIDA& array, UINT index) {
  return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(&array) + array.aoffset[index]);
}

// The single selected item of the "Shell IDList Array", made absolute (the array stores
// it relative to its parent folder).
unique_pidl FirstSelectedIdList(IDataObject* data) {
  unique_pidl result;
  WithIdListArray(data, [&](const CIDA& array) {
    if (array.cidl == 1) result.reset(ILCombine(IdListAt(array, 0), IdListAt(array, 1)));
  });
  return result;
}

// Folder-like: the item's menu has no "Open wit&h", or has "E&xplore". Wine's menus have
// neither caption for files, so when neither is there the item's folder attribute decides.
bool IsFolderLike(IShellFolder* parent, LPCITEMIDLIST item) {
  ComPtr<IContextMenu> menu;
  LPCITEMIDLIST items[] = {item};
  if (!parent || FAILED(parent->GetUIObjectOf(nullptr, 1, items, IID_IContextMenu, nullptr,
                                              reinterpret_cast<void**>(menu.GetAddressOf()))))
    return false;
  unique_hmenu popup(CreatePopupMenu());
  if (!popup || FAILED(menu->QueryContextMenu(popup.get(), 0, 1, 0x7FFF, CMF_EXPLORE))) return false;
  if (MenuHasItem(popup.get(), L"E&xplore", false)) return true;
  if (MenuHasItem(popup.get(), L"Open wit&h", false)) return false;
  SFGAOF attributes = SFGAO_FOLDER;
  return SUCCEEDED(parent->GetAttributesOf(1, items, &attributes)) && (attributes & SFGAO_FOLDER);
}


}  // namespace

TExplorerHost::TExplorerHost(HostOwner& owner, TabState& state)
    : FMainWin(owner),
      state_(state),
      filter_(state.FFilter, state.FFilterHide),
      win7OrLater_(IsWin7OrLater()),
      win8OrLater_(IsWin8OrLater()),
      FMonitor(*this, owner, {kFolderWatchMessage, kShellNotifyMessage, kMissingFolderTimer}) {}

LPCITEMIDLIST TExplorerHost::FolderPidl() const {
  if (state_.FFolderPidl.empty()) return nullptr;
  return reinterpret_cast<LPCITEMIDLIST>(state_.FFolderPidl.data());
}

TExplorerHost::~TExplorerHost() {
  FMonitor.Disable();
  TeardownBrowser();
  FShellView.Reset();
  if (hwnd()) {
    KillTimer(hwnd(), kTimer1);
    KillTimer(hwnd(), kTreeTimer);
  }
}

bool TExplorerHost::Create(HWND parent, const RECT& bounds, int tabId) {
  if (!RegisterWindowClass(kClassName, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1))) return false;
  Tag = tabId;
  name_ = L"EBHost" + Decimal(tabId);
  return CreateWindowOf(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, bounds.left,
                        bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent) != nullptr;
}

// --- The browser ---

bool TExplorerHost::CreateBrowser(LPCITEMIDLIST folder, NavigationOrigin origin) {
  // A key still held from the click that opened the tab must not reach the new browser.
  ReleaseShiftCtrl();
  TeardownBrowser();
  // The tab's history outlives the browser; the browser's own log went with it. (Not in
  // the teardown: a frame is destroyed after its tab's state.)
  state_.history.BrowserReset();
  ComPtr<IExplorerBrowser> browser;
  if (FAILED(CoCreateInstance(CLSID_ExplorerBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&browser))))
    return false;
  ComPtr<IObjectWithSite> site;
  if (SUCCEEDED(browser.As(&site))) site->SetSite(static_cast<IServiceProvider*>(this));
  browser->SetOptions(kBrowserOptions);
  RECT client{};
  GetClientRect(hwnd(), &client);
  FOLDERSETTINGS settings{static_cast<UINT>(state_.FViewMode), kFolderFlags};
  HRESULT initialized = browser->Initialize(hwnd(), &client, &settings);
  browser->SetPropertyBag(L"");
  DWORD cookie = 0;
  if (FAILED(initialized) || FAILED(browser->Advise(static_cast<IExplorerBrowserEvents*>(this), &cookie))) {
    if (site) site->SetSite(nullptr);
    if (SUCCEEDED(initialized)) browser->Destroy();
    return false;
  }
  FBrowser = browser;
  FAdviseCookie = cookie;
  ApplyEmptyText();
  if (folder && SUCCEEDED(BrowseTo(folder, 0, origin))) return true;
  unique_pidl computer;
  if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, computer.put())) && FBrowser)
    BrowseTo(computer.get(), 0, origin);
  return true;
}

// Errors while a browser goes are of no interest: it is gone either way.
void TExplorerHost::TeardownBrowser() {
  if (!FBrowser) return;
  navigatingMove_ = pendingMove_ = {};
  ComPtr<IExplorerBrowser> browser = std::move(FBrowser);
  ComPtr<IObjectWithSite> site;
  if (SUCCEEDED(browser.As(&site))) site->SetSite(nullptr);
  browser->Unadvise(FAdviseCookie);
  browser->Destroy();
  FAdviseCookie = 0;
}

void TExplorerHost::RecreateBrowser(const std::wstring& selectName) {
  unique_pidl folder = ClonePidl(FolderPidl());
  // The keyboard stays in the tab: the view that had it goes with the old browser.
  HWND focus = GetFocus();
  bool hadFocus = focus && (focus == hwnd() || IsChild(hwnd(), focus));
  TeardownBrowser();
  state_.FSelectName = ToU16(selectName);
  CreateBrowser(folder.get(), NavigationOrigin::kQuiet);
  if (hadFocus) SetFocus(hwnd());
}

void TExplorerHost::RebuildKeepingSelection() {
  unique_pidl selected = GetSelectedFolder(false);
  std::wstring name;
  if (selected) IsFileItem(selected.get(), name);
  // A hidden tab's frame stays hidden: ScopedRedraw leaves it alone.
  ScopedRedraw suspended(hwnd());
  RecreateBrowser(name);
}

void TExplorerHost::SetViewMode(int mode) {
  state_.FViewMode = mode;
  state_.history.SetCurrentViewMode(mode);
  if (!FBrowser) return;
  FOLDERSETTINGS settings{static_cast<UINT>(mode), kFolderFlags};
  FBrowser->SetFolderSettings(&settings);
  // Wine's view changes its list's style and leaves the old items on the screen under
  // the new header: the whole frame is painted again.
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

HRESULT TExplorerHost::BrowseTo(LPCITEMIDLIST folder, UINT flags, NavigationOrigin origin) {
  if (!FBrowser) return E_FAIL;
  // The browser reports the navigation as pending from inside this call, or soon after.
  pendingOrigin_ = origin;
  HRESULT result = FBrowser->BrowseToIDList(folder, flags);
  if (FAILED(result)) {
    pendingOrigin_ = NavigationOrigin::kUser;
    pendingMove_ = {};
  }
  return result;
}

HRESULT TExplorerHost::GoThroughHistory(int steps) {
  if (!FBrowser) return E_FAIL;
  const UINT logFlag = steps < 0 ? SBSP_NAVIGATEBACK : SBSP_NAVIGATEFORWARD;
  switch (state_.history.Plan(steps)) {
    case TabHistory::Route::kBrowserLog:
      pendingMove_ = {TabHistory::Arrival::kBrowserLog, steps};
      return BrowseTo(nullptr, logFlag);
    case TabHistory::Route::kJump: {
      std::optional<HistoryPlace> place = state_.history.Target(steps);
      std::optional<ItemIdList> list =
          ItemIdList::FromBytes(std::span(reinterpret_cast<const uint8_t*>(place->folder.data()), place->folder.size()));
      if (!list) return E_FAIL;
      pendingMove_ = {TabHistory::Arrival::kJump, steps};
      return BrowseTo(reinterpret_cast<LPCITEMIDLIST>(list->data()), 0);
    }
    case TabHistory::Route::kNone:
      break;
  }
  // Nothing that far: the browser's log may still hold steps, but from before a jump or a
  // restore, which lead elsewhere than the tab's way.
  return E_FAIL;
}

void TExplorerHost::FrameResize() {
  if (!FBrowser) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  FBrowser->SetRect(nullptr, client);
}

// --- The view's items ---

unique_pidl TExplorerHost::GetSelectedFolder(bool foldersOnly) {
  ComPtr<IDataObject> data;
  if (!FShellView || FAILED(FShellView->GetItemObject(SVGIO_SELECTION, IID_PPV_ARGS(&data)))) return {};
  if (std::optional<std::vector<std::wstring>> files = FileListOf(data.Get())) {
    if (files->size() != 1) return {};
    const std::wstring& path = files->front();
    if (HasExtension(path, u".lnk")) {
      // A shortcut to a folder goes by its path: the item ID list Wine reads from the
      // shortcuts of the window's own search names Computer instead.
      std::wstring targetPath = ShortcutTargetPath(path);
      if (!targetPath.empty() && IsExistingFolder(targetPath))
        if (unique_pidl parsed = PidlFromPath(targetPath)) return parsed;
      unique_pidl target;
      if (ShortcutTargetPidl(path, target)) return target;
    } else if (std::optional<ParentAndItem> split = SplitParentAndItem(path)) {
      if (foldersOnly && !IsFolderLike(split->folder.Get(), split->item.get())) return {};
      if (unique_pidl parsed = PidlFromPath(path)) return parsed;
    }
  }
  return FirstSelectedIdList(data.Get());
}

bool TExplorerHost::ShowsOwnSearchResults() const {
  if (!FolderPidl()) return false;
  std::wstring folder = PathFromPidl(FolderPidl());
  return !folder.empty() && !SavedSearchOfResults(folder).empty();
}

unique_pidl TExplorerHost::FocusedFolder() {
  ComPtr<IDataObject> data;
  if (!FShellView || FAILED(FShellView->GetItemObject(SVGIO_SELECTION, IID_PPV_ARGS(&data)))) return {};
  std::optional<std::vector<std::wstring>> files = FileListOf(data.Get());
  if (!files || files->size() != 1) return {};
  std::wstring path = files->front();
  if (HasExtension(path, u".lnk")) path = ShortcutTargetPath(path);
  if (path.empty() || !IsExistingFolder(path)) return {};
  return PidlFromPath(path);
}

int TExplorerHost::SelectionCount() {
  ComPtr<IDataObject> data;
  if (!FShellView || FAILED(FShellView->GetItemObject(SVGIO_SELECTION, IID_PPV_ARGS(&data)))) return 0;
  int count = 0;
  WithIdListArray(data.Get(), [&](const CIDA& array) { count = static_cast<int>(array.cidl); });
  return count;
}

void TExplorerHost::SelectByName(const std::wstring& path) {
  if (!FShellView || path.empty()) return;
  std::u16string wanted = AsciiLower(ToU16(path));
  ComPtr<IDataObject> all;
  if (SUCCEEDED(FShellView->GetItemObject(SVGIO_ALLVIEW, IID_PPV_ARGS(&all)))) {
    std::optional<std::vector<std::wstring>> files = FileListOf(all.Get());
    for (const std::wstring& file : files ? *files : std::vector<std::wstring>{}) {
      if (AsciiLower(ToU16(file)) != wanted) continue;
      if (std::optional<ParentAndItem> split = SplitParentAndItem(file))
        FShellView->SelectItem(split->item.get(), kSelectFlags);
      return;
    }
    return;
  }
  // Wine's view gives no data object for all its items: walk them one by one.
  ComPtr<IFolderView> view;
  ComPtr<IShellFolder> folder;
  int count = 0;
  if (FAILED(FShellView.As(&view)) || FAILED(view->GetFolder(IID_PPV_ARGS(&folder))) ||
      FAILED(view->ItemCount(SVGIO_ALLVIEW, &count)))
    return;
  for (int i = 0; i < count; ++i) {
    unique_pidl item;
    if (FAILED(view->Item(i, item.put())) || !item) continue;
    STRRET name{};
    if (FAILED(folder->GetDisplayNameOf(item.get(), SHGDN_FORPARSING, &name))) continue;
    if (AsciiLower(ToU16(StrRetToText(name, item.get()))) != wanted) continue;
    FShellView->SelectItem(item.get(), kSelectFlags);
    return;
  }
}

void TExplorerHost::LoadSearchInfo(const std::wstring& fileName) {
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(fileName, FileSharing::ReadWrite, kSearchFileLimit);
  if (!bytes) return;
  SearchInfo info = ReadSearchInfo(std::string(bytes->begin(), bytes->end()));
  switch (info.outcome) {
    case SearchInfo::Outcome::Unchanged:
      return;
    case SearchInfo::Outcome::ClearSearchBox:
      FMainWin.SetSearchText(L"");
      return;
    case SearchInfo::Outcome::Loaded:
      FMainWin.SetSearchText(Utf8ToWide(info.query));
      state_.FSearchPath = ToU16(Utf8ToWide(info.scopePath));
      state_.FSearchDisplayName = ToU16(Utf8ToWide(info.scopeName));
      return;
  }
}

bool TExplorerHost::KeyboardLost() const {
  return !GetFocus() && IsWindowVisible(hwnd()) && GetActiveWindow() == GetAncestor(hwnd(), GA_ROOT);
}

// The keyboard belongs to the folder view inside.
void TExplorerHost::FocusView() {
  HWND view = nullptr;
  if (FShellView && SUCCEEDED(FShellView->GetWindow(&view)) && view) SetFocus(view);
}

// --- Timers ---

void TExplorerHost::Timer1Timer() {
  KillTimer(hwnd(), kTimer1);
  std::wstring name = ToWide(std::exchange(state_.FSelectName, std::u16string()));
  if (!name.empty()) SelectByName(name);
}

// Keeps the navigation tree's current node in sight after a navigation.
void TExplorerHost::TreeTimerTimer() {
  KillTimer(hwnd(), kTreeTimer);
  RECT frame{};
  GetWindowRect(hwnd(), &frame);
  POINT topLeft{frame.left, frame.top};
  if (HWND parent = GetParent(hwnd())) ScreenToClient(parent, &topLeft);
  POINT probe{topLeft.x + 30, topLeft.y + 50};
  ClientToScreen(hwnd(), &probe);
  HWND tree = WindowFromPoint(probe);
  if (!tree || WindowClassName(tree) != L"SysTreeView32") return;
  auto caret = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (caret) SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(caret));
}

// --- Window ---

LRESULT TExplorerHost::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      FrameResize();
      return 0;
    case WM_TIMER:
      if (wp == kTimer1) Timer1Timer();
      else if (wp == kTreeTimer) TreeTimerTimer();
      else if (wp == kMissingFolderTimer) FMonitor.OnMissingFolderTimer();
      return 0;
    case WM_SETFOCUS:
      FocusView();
      return 0;
    case kFolderWatchMessage:
      FMonitor.OnWatchEvents();
      return 0;
    case kShellNotifyMessage:
      FMonitor.OnShellNotify(wp, lp);
      return 0;
    case kArrivedMessage:
      if (arrivalPending_) FinishArrival();
      return 0;
    case kRebuildMessage: {
      std::wstring savedSearch = std::exchange(failedSavedSearch_, std::wstring());
      if (!savedSearch.empty() && FMainWin.ShowSavedSearchResults(*this, savedSearch)) return 0;
      RecreateBrowser(L"");
      return 0;
    }
    default:
      return Default(msg, wp, lp);
  }
}

// --- COM ---

IFACEMETHODIMP TExplorerHost::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid == IID_IUnknown || riid == IID_IExplorerBrowserEvents) {
    *object = static_cast<IExplorerBrowserEvents*>(this);
  } else if (riid == IID_IExplorerPaneVisibility) {
    *object = static_cast<IExplorerPaneVisibility*>(this);
  } else if (riid == IID_ICommDlgBrowser) {
    *object = static_cast<ICommDlgBrowser*>(this);
  } else if (riid == IID_IServiceProvider) {
    *object = static_cast<IServiceProvider*>(this);
  } else if (riid == IID_IOleWindow) {
    *object = static_cast<IOleWindow*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

IFACEMETHODIMP_(ULONG) TExplorerHost::AddRef() { return ++references_; }

IFACEMETHODIMP_(ULONG) TExplorerHost::Release() { return references_ > 1 ? --references_ : 1; }

IFACEMETHODIMP TExplorerHost::GetPaneState(REFEXPLORERPANE pane, EXPLORERPANESTATE* state) {
  if (!state) return E_POINTER;
  auto onOff = [](bool on) -> EXPLORERPANESTATE { return on ? EPS_DEFAULT_ON : EPS_DEFAULT_OFF; };
  if (IsEqualGUID(pane, EP_PreviewPane))
    *state = (win7OrLater_ ? EPS_INITIALSTATE : EPS_FORCE) | onOff(state_.FPreviewPane);
  else if (IsEqualGUID(pane, EP_DetailsPane) && win8OrLater_)
    *state = EPS_INITIALSTATE | onOff(state_.FDetailsPane);
  else
    *state = EPS_DEFAULT_ON;
  return S_OK;
}

IFACEMETHODIMP TExplorerHost::OnDefaultCommand(IShellView*) {
  return ComBoundary(L"TExplorerHost::OnDefaultCommand", [&] { return DefaultCommand(); }, S_FALSE);
}

HRESULT TExplorerHost::DefaultCommand() {
  if (GetKeyState(VK_CONTROL) >= 0) {
    // A folder among the window's own search results opens here: its shortcut's own
    // command would open it in another program's window.
    if (!ShowsOwnSearchResults()) return S_FALSE;
    unique_pidl target = FocusedFolder();
    if (!target) return S_FALSE;
    BrowseTo(target.get(), 0, NavigationOrigin::kUser);
    return S_OK;
  }
  unique_pidl item = GetSelectedFolder(true);
  // A file activated with Ctrl: the folder last selected alone opens instead, but only
  // while it is still the selection, so that an older folder never opens in its place.
  if (!item && FLastFolderItem) {
    unique_pidl focused = FocusedFolder();
    if (focused && ILIsEqual(focused.get(), FLastFolderItem.get())) item = ClonePidl(FLastFolderItem.get());
  }
  if (!item) return S_FALSE;
  FMainWin.OpenTab(item.get(), L"", 0);
  return S_OK;
}

IFACEMETHODIMP TExplorerHost::OnStateChange(IShellView*, ULONG change) {
  // The view gaining or losing the keyboard leaves the selection as it was.
  if (change != CDBOSC_SELCHANGE) return S_OK;
  return ComBoundary(L"TExplorerHost::OnStateChange", [&] {
    if (unique_pidl focused = FocusedFolder()) FLastFolderItem = std::move(focused);
    return S_OK;
  });
}

IFACEMETHODIMP TExplorerHost::IncludeObject(IShellView* view, PCUITEMID_CHILD item) {
  if (!filter_.Active()) return S_OK;
  return ComBoundary(L"TExplorerHost::IncludeObject", [&] { return ShowsItem(view, item) ? S_OK : S_FALSE; }, S_OK);
}

IFACEMETHODIMP TExplorerHost::QueryService(REFGUID, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid == IID_ICommDlgBrowser) {
    *object = static_cast<ICommDlgBrowser*>(this);
  } else if (riid == IID_IExplorerPaneVisibility) {
    *object = static_cast<IExplorerPaneVisibility*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

IFACEMETHODIMP TExplorerHost::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = hwnd();
  return S_OK;
}

IFACEMETHODIMP TExplorerHost::ContextSensitiveHelp(BOOL) { return S_OK; }

bool TExplorerHost::NavigationOpensNewTab(NavigationOrigin origin) {
  return origin == NavigationOrigin::kUser && GetKeyState(VK_CONTROL) < 0;
}

bool TExplorerHost::OpensNewTab(NavigationOrigin origin, PCIDLIST_ABSOLUTE folder) const {
  if (NavigationOpensNewTab(origin)) return true;
  // A tab whose address is locked stays where it is: the user's way elsewhere opens a
  // new tab (its own folder again, as a refresh or a rebuild asks, stays).
  return origin == NavigationOrigin::kUser && state_.addressLocked && !state_.FFolderPidl.empty() &&
         PidlBytes(folder) != state_.FFolderPidl;
}

IFACEMETHODIMP TExplorerHost::OnNavigationPending(PCIDLIST_ABSOLUTE folder) {
  NavigationOrigin origin = std::exchange(pendingOrigin_, NavigationOrigin::kUser);
  // A failure here must not cancel the navigation: the tab goes on to the folder.
  return ComBoundary(L"TExplorerHost::OnNavigationPending", [&]() -> HRESULT {
    if (OpensNewTab(origin, folder)) {
      ReleaseShiftCtrl();
      // The new tab's own first navigation is the program's, so Ctrl cannot take it too.
      FMainWin.OpenTab(folder, L"", 0);
      return E_NOTIMPL;  // cancels the navigation in this tab
    }
    navigatingMove_ = std::exchange(pendingMove_, HistoryMove{});
    FMonitor.Disable();
    arrivalPending_ = false;  // the folder being left is watched no more
    if (origin != NavigationOrigin::kQuiet) FMainWin.PlayNavigationSound();
    return S_OK;
  }, S_OK);
}

IFACEMETHODIMP TExplorerHost::OnViewCreated(IShellView* view) {
  FShellView = view;
  return S_OK;
}

IFACEMETHODIMP TExplorerHost::OnNavigationComplete(PCIDLIST_ABSOLUTE folder) {
  // The view is shown whatever fails while the tab catches up with it.
  return ComBoundary(L"TExplorerHost::OnNavigationComplete", [&] {
    state_.FFolderPidl = PidlBytes(folder);
    state_.FFolderName = ToU16(PathOrParsingName(folder));
    HistoryMove move = std::exchange(navigatingMove_, HistoryMove{});
    if (move.how != TabHistory::Arrival::kNew) {
      // A move arrives where it was asked to go unless something took the browser elsewhere.
      std::optional<HistoryPlace> target = state_.history.Target(move.steps);
      bool arrived = target && target->folder == state_.FFolderPidl;
      if (target && !arrived) {
        unique_pidl expected = BytesToPidl(target->folder);
        arrived = expected && ILIsEqual(expected.get(), folder);
      }
      if (!arrived) move = {};
    }
    state_.history.Arrived({state_.FFolderPidl, state_.FViewMode}, move.how, move.steps);
    FMainWin.HostCaptionChanged(*this, DisplayNameOf(folder), SmallIconIndex(folder));
    FMainWin.HostLocationChanged(*this);
    if (!state_.FSelectName.empty()) SetTimer(hwnd(), kTimer1, kTimerMilliseconds, nullptr);
    SetViewMode(state_.FViewMode);
    // A tab shown before its view existed has the keyboard in the frame, and a navigation
    // that took away the view holding it (a drag resting on a crumb) leaves it nowhere,
    // where Esc no longer reaches the drag: the view takes it.
    if (GetFocus() == hwnd() || KeyboardLost()) FocusView();
    FMainWin.HostVisited(*this, folder);
    if (!std::exchange(arrivalPending_, true)) PostMessageW(hwnd(), kArrivedMessage, 0, 0);
    SetTimer(hwnd(), kTreeTimer, kTimerMilliseconds, nullptr);
    return S_OK;
  }, S_OK);
}

// Runs for the folder the tab shows now; a navigation that began since cancelled it.
void TExplorerHost::FinishArrival() {
  arrivalPending_ = false;
  std::wstring path = PathFromPidl(FolderPidl());
  if (HasExtension(path, u".search-ms")) {
    LoadSearchInfo(path);
  } else if (std::wstring savedSearch = SavedSearchOfResults(path); !savedSearch.empty()) {
    // The results the window found itself stand for the saved search.
    LoadSearchInfo(savedSearch);
  }
  if (!path.empty()) FMonitor.Enable(path);
}

// The browser that failed is still calling: it is rebuilt once the call has returned,
// unless the failure was a saved search whose results the owner shows itself.
IFACEMETHODIMP TExplorerHost::OnNavigationFailed(PCIDLIST_ABSOLUTE folder) {
  PostMessageW(hwnd(), kRebuildMessage, 0, 0);
  navigatingMove_ = {};
  return ComBoundary(L"TExplorerHost::OnNavigationFailed", [&] {
    std::wstring path = PathFromPidl(folder);
    if (IsSavedSearchPath(ToU16(path))) failedSavedSearch_ = path;
    return S_OK;
  }, S_OK);
}

}  // namespace qel
