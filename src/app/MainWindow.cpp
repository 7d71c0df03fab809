#include "app/MainWindow.h"

#include <shlobj.h>

#include <algorithm>

#include "app/AppContext.h"
#include "app/CommandTable.h"
#include "app/Commands.h"
#include "app/ReuseRunningWindow.h"
#include "app/TabSwitcher.h"
#include "app/ViewMenus.h"
#include "app/x64Hotkeys.h"
#include "win/Looks.h"
#include "settings/Settings.h"
#include "shell/Files.h"
#include "shell/Icons.h"
#include "shell/Platform.h"
#include "shell/SoundAndHelp.h"
#include "win/Dpi.h"
#include "win/Trace.h"

namespace qel {
TEHostClientWin::TEHostClientWin() = default;

TEHostClientWin::~TEHostClientWin() = default;

bool TEHostClientWin::Create(const std::vector<std::wstring>& args) {
  args_ = args;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  auto smallIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  if (!RegisterWindowClass(kMainWindowClass, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon, smallIcon))
    return false;
  const WindowBounds b = settings_.Read();
  if (!CreateWindowOf(kMainWindowClass, kApplicationTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, b.left, b.top,
                      b.width, b.height, nullptr))
    return false;
  FormCreate();
  return true;
}

void TEHostClientWin::FormCreate() {
  AppContext& app = App();
  // The DPI the window draws at, which every control of it asks; the interface font of
  // the first window is made for it.
  const int dpi = DpiOfWindow(hwnd());
  RecordWindowDpi(hwnd(), dpi);
  if (!app.interfaceFont) {
    app.interfaceFont = CreateInterfaceFont(dpi);
    app.interfaceFontDpi = dpi;
  }
  SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(InterfaceFontFor(dpi)), FALSE);
  // Exceptions that reach the message loop are dropped (Run and every window procedure).
  // Windows version (the keyboard-hook library starts once the window shows).
  app.isWin7OrLater = IsWin7OrLater();
  app.isWin8OrLater = IsWin8OrLater();
  // Language, flags, the menus' handles and the commands.
  app.englishUI = SystemLanguageIsEnglish();
  // The bars' buttons hold the menus from their creation; the items come after the first
  // paint (BuildMenus). The commands run from the first message: another program may send
  // one as soon as the window shows.
  menus_.CreateHandles();
  middleClicks_.emplace(hwnd(), WM_MIDDLECHOICE, [](unsigned id) {
    return kHistoryItemIds.Contains(id) || kCrumbMenuItemIds.Contains(id) || kFavouriteItemIds.Contains(id);
  });
  navigation_.CreateHistoryMenu();
  favourites_.CreateMenu();
  // The start folder is parsed at its first use (ResolveStartFolder).
  app.quietNavigation = true;
  // The settings, with the window's bounds; the look they and Windows choose comes before
  // anything paints.
  settings_.Load();
  RefreshLook(ThemeChoiceFromStored(AppSettings().theme));
  // The navigation panel.
  RECT client{};
  GetClientRect(hwnd(), &client);
  panel1_.Create(hwnd(), client.right, NavigationPanel::HeightAt(ScaleOfWindow(hwnd())));
  // The panel draws the tab strip and the bars in their places until their windows come.
  panel1_.OnPaint = [this](HDC dc) {
    tabs_.Strip().PaintInParent(dc);
    chrome_.PaintInParent(dc);
  };
  tabs_.CreateStrip(panel1_.hwnd());
  tabDrag_.SetUp(panel1_.hwnd());
  chrome_.SetUpGlass();
  // The button bar and the breadcrumb bar.
  chrome_.CreateBars({menus_.Tabs(), menus_.Edit(), menus_.View(), favourites_.Menu(), menus_.Help(),
                      navigation_.HistoryMenu(), navigation_.BackMenu(), navigation_.ForwardMenu()});
  search_.CreateRunner();
  chrome_.PlaceBreadcrumbBar();
  chrome_.SetUpBarGlass();
  // The navigation aids and the crumbs' menu come once the window shows (Run); the
  // history menu's items and the address box after the first paint.
  // The favourites menu is filled after the first paint, with the others.
  // The sound of the user's scheme that navigations play, and where saved searches
  // go, are read once the window shows.
  // The hooks that put the program's items into the shell's context menus.
  contextMenus_.SetUp();
  // The panel's drop target comes once the window shows.
  // The first tabs open once the window shows (OpenFirstTabs).
  // The button bar's visibility; the registry monitor starts once the window shows.
  chrome_.ApplyToolbarState();
}

// The menus' items come before the message loop first runs: no key or click can reach a
// menu before. Every menu comes from the command table; so do the handlers their items run.
void TEHostClientWin::BuildMenus() {
  menus_.BuildItems();
  navigation_.BuildHistoryMenu();
  favourites_.SetUp();
  tabs_.UpdateCloseItems();
  // Whether Undo Close Tab reaches tabs closed before this window started is read when
  // the Tabs menu opens; its key works either way.
  tabs_.UpdateUndoItem();
}

// "/dde" waits for a DDE request and opens nothing. Otherwise a window that still has no
// tab brings back the windows whose process ended without closing, else the exit
// session (both only for a start without arguments, or a logon restore that found
// nothing: a start whose argument opened nothing leaves them for the next one), else
// opens one tab on the start folder. From then on the window keeps its live record.
void TEHostClientWin::OpenFirstTabs() {
  bool dde = requests_.HandleCommandLine(args_);
  bool plainStart = args_.empty() || args_[0] == L"/logonrestore";
  if (!dde && tabs_.Set().Count() == 0 && plainStart) sessions_.RestoreCrashedWindows();
  if (!dde && tabs_.Set().Count() == 0 && plainStart) sessions_.RestoreExitSession();
  if (!dde && tabs_.Set().Count() == 0) tabs_.NewTab();
  sessions_.StartLiveRecord();
  // Taken after the first browser, which fills the system's image list as the bare browser
  // does; taken first, the list's start-up came on top of the browser's own.
  TakeSystemImages();
}

int TEHostClientWin::Run(int showCommand) {
  // Keys may come as soon as the window shows, before the loop takes them.
  shortcutDeferral_.emplace([this](const MSG& msg) { return DeferShortcut(msg); });
  // The window and its chrome appear first, the area of the views as an empty white
  // view; the first browsers are made after that, which shows the window sooner and
  // brings the first folder no later.
  ShowWindow(hwnd(), settings_.StartMaximised() ? SW_SHOWMAXIMIZED : showCommand);
  UpdateWindow(hwnd());
  // The first tabs go into the strip's window.
  tabs_.Strip().MakeWindow();
  // What the first tabs need: the navigation aids (the start folder is parsed when a tab
  // first opens on it). Where saved searches go is first asked once the first view shows.
  SetUpNavigation();
  // The sound the scheme names now is the one this window's navigations play.
  App().navigationSound = LoadNavigationSound();
  // The shell's pane settings the first browsers open with, and their monitor.
  settings_.StartRegistryMonitor();
  OpenFirstTabs();
  FormShow();
  // Win+E opens its tab in this window from the moment the first view shows (the hook
  // costs the first view some 3 ms, loading its library and setting it).
  if (On64BitWindows()) StartHotkeyHook();
  // Registering the DDE service tells every DDE program: done from the loop.
  PostMessageW(hwnd(), WM_STARTDDE, 0, 0);
  // From here the loop takes the keys itself.
  shortcutDeferral_.reset();
  keyboard_.SetWindow(hwnd());
  MSG msg;
  for (;;) {
    try {
      BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0 || got == -1) break;
      RunDeferredShortcuts();
      // Taken here, not by the window procedure: only this loop knows that no menu,
      // drag or other modal loop is running.
      if (msg.message == WM_REBUILDTABS && msg.hwnd == hwnd()) {
        settings_.RebuildPendingTabs();
        continue;
      }
      // A context menu opens and closes inside the handling of the input that asks for it.
      ContextMenuHooks::Armed armed(contextMenus_.Hooks(), msg);
      if (!keyboard_.PreTranslate(msg) && !TranslateShortcut(msg) && !chrome_.PreTranslate(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      keyboard_.AfterMessage();
      // A rebuild put off by a name being edited runs once the edit is over.
      if (settings_.RebuildPending()) settings_.RebuildPendingTabs();
    } catch (...) {
      // Every exception that reaches the loop is dropped without a message.
      Trace(L"TEHostClientWin::Run", CurrentExceptionResult());
    }
  }
  return static_cast<int>(msg.wParam);
}

// The first view paints before the crumbs are built (the folder's icons take the shell
// long to find the first time), and after what other programs are waiting for.
void TEHostClientWin::FormShow() {
  phase_ = Phase::kShown;
  tabs_.ShowSelectedTab();
  // Started by another program the window may not have come to the front with its show;
  // asking again when it has costs a round trip to the window manager.
  if (GetForegroundWindow() != hwnd()) SetForegroundWindow(hwnd());
  MSG sent;
  PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  UpdateWindow(hwnd());
  CreateUnseenParts();
  PostMessageW(hwnd(), WM_SHOWCRUMBS, 0, 0);
}

// Made once the first folder has painted: the bars' windows and their buttons' (the panel
// and the bar draw them until then), and what the first paint does not show: the panel's
// drop target, the menus' items, the hidden address and search boxes and the bars' hints.
// The message loop has not run yet, so no input, and no drop (which the loop delivers),
// finds them missing.
void TEHostClientWin::CreateUnseenParts() {
  dropTargetRegistered_ = SUCCEEDED(RegisterDragDrop(panel1_.hwnd(), &dropTarget_));
  chrome_.MakeWindows();
  BuildMenus();
  navigation_.CreateAddressBox();
  search_.CreateBox();
  chrome_.SetUpBarHints();
}

void TEHostClientWin::ShowFirstCrumbs() {
  if (phase_ != Phase::kShown) return;
  phase_ = Phase::kComplete;
  navigation_.RebuildBreadcrumb(ActiveHost());
}

void TEHostClientWin::FormPaint() {
  if (painted_) return;
  painted_ = true;
  App().quietNavigation = false;
}

void TEHostClientWin::FormResize() {
  RECT client{};
  GetClientRect(hwnd(), &client);
  if (panel1_.hwnd())
    MoveWindow(panel1_.hwnd(), 0, 0, client.right, NavigationPanel::HeightAt(ScaleOfWindow(hwnd())), TRUE);
  if (tabs_.Strip().Exists()) {
    RECT strip = tabs_.Strip().Bounds();
    strip.right = std::max(strip.left, client.right);
    tabs_.Strip().SetBounds(strip);
  }
  chrome_.PlaceBreadcrumbBar();
  tabs_.LayoutHosts();
  sessions_.ScheduleLiveRecord();
  // Long folder lists scroll inside three quarters of the window's height.
  RECT window{};
  GetWindowRect(hwnd(), &window);
  MENUINFO limit{};
  limit.cbSize = sizeof(limit);
  limit.fMask = MIM_MAXHEIGHT;
  limit.cyMax = static_cast<UINT>(std::max<LONG>(0, (window.bottom - window.top) / 4 * 3));
  for (HMENU menu : {navigation_.HistoryMenu(), navigation_.CrumbMenu()})
    if (menu) SetMenuInfo(menu, &limit);
}

// The window moved to a monitor of another DPI, or its monitor's scale changed. The
// hosted browsers scale themselves; the window's own parts are made again for the new DPI
// once, then laid out once in the rectangle the system suggests (which keeps the window's
// physical place and size on the new monitor).
LRESULT TEHostClientWin::OnDpiChanged(WPARAM wp, LPARAM lp) {
  const int dpi = HIWORD(wp);
  if (dpi <= 0) return 0;
  if (dpi != DpiOfWindow(hwnd())) {
    RecordWindowDpi(hwnd(), dpi);
    const DpiScale scale(dpi);
    SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(InterfaceFontFor(dpi)), FALSE);
    RECT client{};
    GetClientRect(hwnd(), &client);
    if (panel1_.hwnd()) MoveWindow(panel1_.hwnd(), 0, 0, client.right, NavigationPanel::HeightAt(scale), FALSE);
    if (sysList_) {
      sysList_ = SystemImageListFor(dpi);
      tabs_.Strip().SetImages(sysList_);
      chrome_.Breadcrumb().SetImages(sysList_);
    }
    tabs_.ApplyScale(scale);
    chrome_.ApplyScale(scale);
  }
  RECT now{};
  GetWindowRect(hwnd(), &now);
  const RECT* suggested = reinterpret_cast<const RECT*>(lp);
  const bool resized = suggested && (suggested->right - suggested->left != now.right - now.left ||
                                     suggested->bottom - suggested->top != now.bottom - now.top);
  if (suggested)
    SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  // Without a new size no WM_SIZE comes to lay the parts out.
  if (!resized) FormResize();
  navigation_.PlaceAddressBox();
  if (HWND edit = search_.Edit())
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(InterfaceFontFor(DpiOfWindow(hwnd()))), FALSE);
  search_.Layout();
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 0;
}

void TEHostClientWin::FormClose() {
  if (phase_ != Phase::kClosing) {
    phase_ = Phase::kClosing;
    // A step that fails is dropped and the next one still runs: whatever happens, the
    // process ends below and never lingers without its window.
    auto step = [](auto&& action) {
      try {
        action();
      } catch (...) {
      }
    };
    step([&] {
      if (AppSettings().saveSession) sessions_.SaveExitSession();
    });
    step([&] { sessions_.RememberClosedWindow(); });
    // A window that closed is no crash to come back from.
    step([&] { sessions_.RemoveLiveRecord(); });
    step([&] { navigation_.FinishHistory(); });
    step([&] { settings_.Save(); });
    step([&] { search_.DeleteSearches(); });
    step([&] { App().startFolder.reset(); });
    step([&] {
      if (dropTargetRegistered_) RevokeDragDrop(panel1_.hwnd());
      dropTargetRegistered_ = false;
    });
    step([&] {
      if (On64BitWindows()) StopHotkeyHook();
    });
    // The tabs go with the strip; their browsers end with the process just below.
    step([&] { tabs_.Strip().ClearTabs(); });
  }
  // Nothing after this runs: no further clean-up and no wait for threads.
  TerminateProcess(GetCurrentProcess(), 0);
  ExitProcess(0);
}

LRESULT TEHostClientWin::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWITEM) favourites_.OnDrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
  if (auto answer = navigation_.HandleMessage(msg, wp, lp)) return *answer;
  if (msg == WM_MIDDLECHOICE) {
    nav::MiddleChoice choice;
    OnCommand(static_cast<unsigned>(wp));
    return 0;
  }
  if (msg == SelectTabMessage() && msg != 0) {
    tabs_.SelectAskedTab(static_cast<int>(wp));
    return 0;
  }
  switch (msg) {
    case WM_CLOSE: FormClose();
    // Only reached when the window went without closing: the process still ends.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_PAINT: {
      LRESULT r = Default(msg, wp, lp);
      FormPaint();
      return r;
    }
    case WM_SIZE: FormResize(); return 0;
    case WM_DPICHANGED: return OnDpiChanged(wp, lp);
    case WM_MOVE: sessions_.ScheduleLiveRecord(); return Default(msg, wp, lp);
    case WM_ERASEBKGND: {
      // Where the views will be, the view's own colour: no grey flash before they come.
      RECT views = HostBounds();
      HDC dc = reinterpret_cast<HDC>(wp);
      SetDCBrushColor(dc, ColorRefOf(CurrentPalette().viewBackground));
      FillRect(dc, &views, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
      ExcludeClipRect(dc, views.left, views.top, views.right, views.bottom);
      return Default(msg, wp, lp);
    }
    case WM_COMMAND:
      if (lp == 0) OnCommand(LOWORD(wp));
      return 0;
    case WM_SYSCOMMAND: return OnSysCommand(wp, lp);
    case WM_NCACTIVATE: return OnNcActivate(wp, lp);
    case WM_POWERBROADCAST: return OnPowerBroadcast(wp, lp);
    case WM_QUERYENDSESSION: return OnQueryEndSession();
    case WM_ENDSESSION: return OnEndSession(wp);
    case WM_REGCHANGED: return settings_.OnRegChanged();
    case WM_COPYDATA: return requests_.OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lp));
    case WM_OPENQUEUEDREQUESTS: requests_.OpenQueuedRequests(); return 0;
    case WM_STARTDDE: requests_.StartDdeServer(); return 0;
    case WM_SHOWCRUMBS: ShowFirstCrumbs(); return 0;
    case WM_SEARCHPROGRESS: search_.OnProgress(); return 0;
    case QM_GETSHELLVIEW:
    case QM_GETFOLDERPATHATOM:
    case QM_NAVIGATEPTR:
    case QM_NAVIGATEATOM:
    case QM_OPENTABATOM:
    case QM_GOUP:
      return requests_.OnRequestMessage(msg, wp, lp);
    case WM_SETTINGCHANGE:
      // A change of Windows' app mode or colours changes the look alone; the browsers stay.
      if (MayChangeLook(msg, wp, lp)) FollowLook();
      if (!IsColourSetChange(lp)) settings_.OnSettingChange();
      return 0;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      FollowLook();
      return Default(msg, wp, lp);
    // A drive that arrived or went changes which tabs can show their folders.
    case WM_DEVICECHANGE: tabs_.OnDeviceChange(wp); return TRUE;
    // Dispatched by a modal loop: the rebuild stays pending and asks again a little later,
    // until the window's own loop takes it.
    case WM_REBUILDTABS:
      SetTimer(hwnd(), TimerId(WindowTimer::kRebuildRetry), 200, nullptr);
      return 0;
    case WM_TIMER:
      if (wp == TimerId(WindowTimer::kWindowIcon)) {
        UpdateWindowIcon();
        return 0;
      }
      if (tabDrag_.OnTimer(wp)) return 0;
      if (wp == TimerId(WindowTimer::kContext)) {
        contextMenus_.RunClickedItem();
        return 0;
      }
      if (wp == TimerId(WindowTimer::kLiveRecord)) {
        sessions_.WriteLiveRecord();
        return 0;
      }
      if (wp != TimerId(WindowTimer::kRebuildRetry)) return Default(msg, wp, lp);
      KillTimer(hwnd(), TimerId(WindowTimer::kRebuildRetry));
      if (settings_.RebuildPending()) PostMessageW(hwnd(), WM_REBUILDTABS, 0, 0);
      return 0;
    case WM_APPCOMMAND: return OnAppCommand(wp, lp);
    case WM_INITMENUPOPUP:
      if (reinterpret_cast<HMENU>(wp) == favourites_.Menu()) favourites_.OnPopup();
      menus_.OnInitMenuPopup(reinterpret_cast<HMENU>(wp));
      if (reinterpret_cast<HMENU>(wp) == menus_.Tabs()) tabs_.SetSharedClosedTabs(!tabs_.Recent().Tabs().empty());
      if (reinterpret_cast<HMENU>(wp) == menus_.RecentlyClosed()) sessions_.FillRecentlyClosed(menus_.RecentlyClosed());
      return Default(msg, wp, lp);
    case WM_ACTIVATEAPP:
      if (!wp) chrome_.OnApplicationDeactivated();
      return Default(msg, wp, lp);
    default: return Default(msg, wp, lp);
  }
}

void TEHostClientWin::OnCommand(unsigned id) {
  if (navigation_.OnCommand(id) || favourites_.OnCommand(id) || sessions_.OnRecentlyClosedCommand(id)) return;
  // Ctrl+Enter in the view has no menu item.
  if (id == kCmdOpenInNewTab) return tabs_.OpenSelectionInNewTab();
  if (const CommandRow* row = FindCommand(id)) RunCommand(row->handler, id);
}

// Once the window shows, before the first tabs (Run).
void TEHostClientWin::SetUpNavigation() {
  navigation_.SetUp(folderWatcher_);
  // A press on the panel or the tab strip leaves the address box, as one on the button
  // bar does.
  panel1_.OnPress = [this] { navigation_.PanelPress(); };
  tabs_.Strip().OnBackgroundMouseDown = [this](POINT) { navigation_.PanelPress(); };
  tabs_.Strip().OnTabClick = [this](TQelAeroTab&) {
    if (navigation_.AddressBoxOpen()) navigation_.CloseNavigationEdits();
  };
}

// The address and search boxes lie over the breadcrumb bar.
void TEHostClientWin::BreadcrumbPlaced() {
  search_.Layout();
  navigation_.PlaceAddressBox();
}

void TEHostClientWin::FollowLook() { chrome_.FollowLook(ThemeChoiceFromStored(AppSettings().theme)); }

LRESULT TEHostClientWin::OnPowerBroadcast(WPARAM wp, LPARAM lp) {
  chrome_.OnPowerBroadcast(wp);
  Default(WM_POWERBROADCAST, wp, lp);
  return 1;
}

LRESULT TEHostClientWin::OnNcActivate(WPARAM wp, LPARAM lp) {
  LRESULT result = Default(WM_NCACTIVATE, wp, lp);
  if (painted_) chrome_.OnActivation(wp != 0);
  return result;
}

LRESULT TEHostClientWin::OnSysCommand(WPARAM wp, LPARAM lp) {
  // Compared whole: commands with the low four bits set (a double-click on the title bar)
  // take their default action.
  switch (wp) {
    case SC_MINIMIZE: ShowWindow(hwnd(), SW_MINIMIZE); return 0;
    case SC_MAXIMIZE:
    case SC_RESTORE: {
      LRESULT r = Default(WM_SYSCOMMAND, wp, lp);
      if (HWND bar = chrome_.ButtonBar().hwnd()) RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
      return r;
    }
    // Alt released on its own shows the button bar's underlines, not the system menu.
    case SC_KEYMENU:
      if (lp == 0) return 0;
      return Default(WM_SYSCOMMAND, wp, lp);
    default: return Default(WM_SYSCOMMAND, wp, lp);
  }
}

LRESULT TEHostClientWin::OnQueryEndSession() {
  settings_.Save();
  try {
    search_.DeleteSearches();
  } catch (...) {
  }
  return 1;
}

// Logon sessions take over from the live record: otherwise the logon restore and the
// restore after a crash would both bring the window back. Without them, a window that
// saves its session at closing saves it now as well: the system ends the process without
// closing it. The history is cleared when the user wants it cleared on exit.
LRESULT TEHostClientWin::OnEndSession(WPARAM wp) {
  if (wp == 0) return 0;
  try {
    if (AppSettings().logonRestore)
      sessions_.SaveLogonSession();
    else if (AppSettings().saveSession)
      sessions_.SaveIntoExitSession();
  } catch (...) {
  }
  sessions_.RemoveLiveRecord();
  try {
    navigation_.FinishHistory();
  } catch (...) {
  }
  return 0;
}

void TEHostClientWin::Close1Click() { PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

void TEHostClientWin::About1Click() {
  RunCommandLine(L"\"" + ExecutableFolder() + L"Morvane.exe\" /about");
}

void TEHostClientWin::HelpTopics1Click() { ShowHelpTopic(L"Explorer"); }

void TEHostClientWin::OnDragEnter() { tabDrag_.StartHoverSwitching(); }
void TEHostClientWin::OnDragLeave() { tabDrag_.StopHoverSwitching(); }

void TEHostClientWin::OnDrop(const DroppedItem& item) {
  tabDrag_.StopHoverSwitching();
  SetForegroundWindow(hwnd());
  OpenDroppedItem(item);
}

}  // namespace qel
