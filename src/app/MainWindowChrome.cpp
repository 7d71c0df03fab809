// The navigation panel's bars: the button bar (Back, Forward, Up, History and the menu
// buttons), which plays the part of the window's menu bar, and the breadcrumb bar to its
// right, which holds the active tab's crumbs.
#include <shlobj.h>

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "settings/Settings.h"
#include "win/PngImageList.h"

namespace qel {
namespace {

constexpr int kImageBack = 12;
constexpr int kImageForward = 13;
constexpr int kImageUp = 14;
constexpr int kImageHistory = 21;
constexpr int kBreadcrumbGap = 10;

}  // namespace

void TEHostClientWin::CreateBars() {
  pngImageList1_ = LoadPngImageList(L"NAVIMAGES", 16);

  // Glass at creation puts the bars 2 pixels higher.
  bool glass = tabStrip_.GlassOn();
  int top = glass ? 4 : 6;
  // The bars' windows come once the first folder has painted (CreateUnseenParts); the
  // panel draws the bars in their places until then.
  buttonBar_.CreateLater(panel1_.hwnd(), RECT{1, top, 1, top});
  buttonBar_.SetAccelChars(true);
  buttonBar_.SetImages(pngImageList1_.get());
  buttonBar_.SetFont(App().interfaceFont.get());
  buttonBar_.SetMenuOwner(hwnd());
  // The buttons' windows come after the bar's (the bar draws them until then).
  buttonBar_.DeferButtonWindows();
  buttonBar_.BeginUpdate();
  // Each button goes in at the front: the row reads Back, Forward, Up, History, "&Tabs",
  // "&Edit", "&View", "F&avorites", "&Help".
  buttonBar_.AddButton(L"&Help", {}, helpPopup_.get());
  buttonBar_.AddButton(L"F&avorites", {}, favourites_.Menu());
  buttonBar_.AddButton(L"&View", {}, ViewPopup());
  buttonBar_.AddButton(L"&Edit", {}, EditPopup());
  buttonBar_.AddButton(L"&Tabs", {}, tabsPopup_.get());
  toolbarButtons_[3] = buttonBar_.AddButton(L"", L"History", navigation_.HistoryMenu(), kImageHistory);
  toolbarButtons_[2] = buttonBar_.AddButton(L"", L"Up", nullptr, kImageUp, false, [this](TQelComboButton&) {
    if (TExplorerHost* host = ActiveHost()) host->BrowseTo(nullptr, SBSP_PARENT);
  });
  toolbarButtons_[1] = buttonBar_.AddButton(L"", L"Forward", nullptr, kImageForward, false, [this](TQelComboButton&) {
    if (TExplorerHost* host = ActiveHost()) host->BrowseTo(nullptr, SBSP_NAVIGATEFORWARD);
  });
  toolbarButtons_[0] = buttonBar_.AddButton(L"", L"Back", nullptr, kImageBack, false, [this](TQelComboButton&) {
    if (TExplorerHost* host = ActiveHost()) host->BrowseTo(nullptr, SBSP_NAVIGATEBACK);
  });
  for (TQelComboButton* button : toolbarButtons_)
    if (button) button->SetShowHint(true);
  buttonBar_.AutoWidth();
  buttonBar_.EndUpdate();

  const RECT barRect = buttonBar_.Bounds();
  int barHeight = barRect.bottom - barRect.top;
  breadcrumbBar_.CreateLater(panel1_.hwnd(), RECT{0, top, 0, top + barHeight});
  breadcrumbBar_.SetAutoHide(true);
  breadcrumbBar_.SetAccelChars(false);
  breadcrumbBar_.SetFont(App().interfaceFont.get());
  breadcrumbBar_.SetMenuOwner(hwnd());
  search_.CreateRunner();
  PlaceBreadcrumbBar();
}

// 10 pixels right of the button bar, reaching to 1 pixel short of the client width.
void TEHostClientWin::PlaceBreadcrumbBar() {
  if (!buttonBar_.Exists() || !breadcrumbBar_.Exists()) return;
  const RECT bar = buttonBar_.Bounds();
  const RECT crumbs = breadcrumbBar_.Bounds();
  RECT client{};
  GetClientRect(hwnd(), &client);
  int left = bar.right + kBreadcrumbGap;
  int width = std::max<LONG>(0, client.right - 1 - left);
  breadcrumbBar_.SetBounds(RECT{left, bar.top, left + width, bar.top + (crumbs.bottom - crumbs.top)});
  search_.Layout();
  navigation_.PlaceAddressBox();
}

// Once the window shows, before the first tabs (Run).
void TEHostClientWin::SetUpNavigation() {
  navigation_.SetUp(folderWatcher_);
  // A press on the panel or the tab strip leaves the address box, as one on the button
  // bar does.
  panel1_.OnPress = [this] { navigation_.PanelPress(); };
  tabStrip_.OnBackgroundMouseDown = [this](POINT) { navigation_.PanelPress(); };
  tabStrip_.OnTabClick = [this](TQelAeroTab&) {
    if (navigation_.AddressBoxOpen()) navigation_.CloseNavigationEdits();
  };
}

void TEHostClientWin::ApplyToolbarState() {
  if (!buttonBar_.Exists()) return;
  const auto& state = AppSettings().toolbarState;
  bool changed = false;
  for (size_t i = 0; i < 4; ++i) {
    TQelComboButton* button = toolbarButtons_[i];
    bool shown = state[i] != 0;
    if (!button || button->Visible() == shown) continue;
    buttonBar_.SetButtonVisible(button, shown);
    changed = true;
  }
  if (!changed) return;
  buttonBar_.PackButtons();
  buttonBar_.AutoWidth();
  PlaceBreadcrumbBar();
}

bool TEHostClientWin::PreTranslateBars(const MSG& msg) {
  if (msg.message != WM_SYSKEYDOWN && msg.message != WM_SYSCHAR) return false;
  return buttonBar_.hwnd() && buttonBar_.PreTranslateMessage(msg);
}

void TEHostClientWin::OnApplicationDeactivated() {
  if (buttonBar_.hwnd()) {
    buttonBar_.HideUnderlines();
    buttonBar_.SetMouseIn(false);
  }
  if (breadcrumbBar_.hwnd()) breadcrumbBar_.SetMouseIn(false);
}

}  // namespace qel
