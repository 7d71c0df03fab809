#include "app/WindowChrome.h"

#include <shlobj.h>

#include <algorithm>

#include "app/AppContext.h"
#include "app/Commands.h"
#include "app/KeyboardMap.h"
#include "win/Looks.h"
#include "host/ExplorerHost.h"
#include "host/ViewCommands.h"
#include "settings/Settings.h"
#include "win/Dpi.h"
#include "win/PngImageList.h"
#include "win/Text.h"

namespace qel {

namespace {

// The key of a command as its menu item shows it ("Alt+Left"); empty without one.
std::wstring ShortcutOf(unsigned command) {
  for (const HiddenShortcut& shortcut : HiddenShortcuts())
    if (shortcut.command == command) return ToWide(ShortcutText(shortcut.chord));
  return {};
}

}  // namespace
namespace {

constexpr int kImageBack = 12;
constexpr int kImageForward = 13;
constexpr int kImageUp = 14;
constexpr int kImageHistory = 21;
constexpr int kBreadcrumbGap = 10;


constexpr int kBarTopOnGlass = 4;
constexpr int kBarTopPlain = 6;
// Black under the extended frame: the glass shows through it.
constexpr COLORREF kPanelOnGlass = RGB(0, 0, 0);

void Repaint(HWND window) {
  if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int HeightOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect.bottom - rect.top;
}


// The button bar's pictures from the set drawn for the DPI (100, 150 or 200 %), each
// centred in a cell of the scaled size when the set is smaller.
unique_himagelist LoadNavImages(DpiScale scale) {
  const int side = scale.ImageSide(16);
  const wchar_t* name = side == 32 ? L"NAVIMAGES200" : side == 24 ? L"NAVIMAGES150" : L"NAVIMAGES";
  unique_himagelist images = LoadPngImageList(name, side, scale.Size(16));
  return images ? std::move(images) : LoadPngImageList(L"NAVIMAGES", 16, scale.Size(16));
}

}  // namespace

void WindowChrome::CreateBars(const Menus& menus) {
  const DpiScale scale = ScaleOfWindow(site_.Window());
  buttonImages_ = LoadNavImages(scale);

  // Glass at creation puts the bars 2 pixels higher.
  bool glass = strip_.GlassOn();
  int top = scale.Size(glass ? kBarTopOnGlass : kBarTopPlain);
  // The bars' windows come once the first folder has painted (CreateUnseenParts); the
  // panel draws the bars in their places until then.
  const int barHeight96 = TQelComboHost::kDefaultHeight;
  buttonBar_.CreateLater(panel_.hwnd(), RECT{1, top, 1 + scale.Size(TQelComboHost::kDefaultWidth),
                                             top + scale.Size(barHeight96)});
  buttonBar_.SetAccelChars(true);
  buttonBar_.SetScale(scale);
  buttonBar_.SetImages(buttonImages_.get());
  buttonBar_.SetFont(InterfaceFontFor(scale.Dpi()));
  buttonBar_.SetMenuOwner(site_.Window());
  // The buttons' windows come after the bar's (the bar draws them until then).
  buttonBar_.DeferButtonWindows();
  buttonBar_.BeginUpdate();
  // Each button goes in at the front: the row reads Back, Forward, Up, History, "&Tabs",
  // "&Edit", "&View", "F&avorites", "&Help".
  buttonBar_.AddButton(L"&Help", {}, menus.help);
  buttonBar_.AddButton(L"F&avorites", {}, menus.favourites);
  buttonBar_.AddButton(L"&View", {}, menus.view);
  buttonBar_.AddButton(L"&Edit", {}, menus.edit);
  buttonBar_.AddButton(L"&Tabs", {}, menus.tabs);
  toolbarButtons_[3] = buttonBar_.AddButton(L"", L"History", menus.history, kImageHistory);
  toolbarButtons_[2] = buttonBar_.AddButton(L"", L"Up", nullptr, kImageUp, false, [this](TQelComboButton&) {
    if (TExplorerHost* host = site_.ActiveHost()) host->BrowseTo(nullptr, SBSP_PARENT);
  });
  toolbarButtons_[1] = buttonBar_.AddButton(L"", L"Forward", menus.forward, kImageForward, true, [this](TQelComboButton&) {
    if (TExplorerHost* host = site_.ActiveHost()) GoForward(*host);
  });
  toolbarButtons_[0] = buttonBar_.AddButton(L"", L"Back", menus.back, kImageBack, true, [this](TQelComboButton&) {
    if (TExplorerHost* host = site_.ActiveHost()) GoBack(*host);
  });
  for (TQelComboButton* button : toolbarButtons_)
    if (button) button->SetShowHint(true);
  // Readers are told the keys of the commands the icon buttons stand for.
  const unsigned commands[3] = {kCmdBack, kCmdForward, kCmdUp};
  for (int i = 0; i < 3; ++i)
    if (toolbarButtons_[i]) toolbarButtons_[i]->SetAccessibleShortcut(ShortcutOf(commands[i]));
  // Their arrows list the places the tab has been, back and forward.
  if (toolbarButtons_[0]) toolbarButtons_[0]->SetAccessibleArrowName(L"Back list");
  if (toolbarButtons_[1]) toolbarButtons_[1]->SetAccessibleArrowName(L"Forward list");
  buttonBar_.AutoWidth();
  buttonBar_.EndUpdate();

  const RECT barRect = buttonBar_.Bounds();
  int barHeight = barRect.bottom - barRect.top;
  // Placed below, once its height is known.
  breadcrumbBar_.CreateLater(panel_.hwnd(), RECT{0, top, 1, top + barHeight});
  breadcrumbBar_.SetAutoHide(true);
  breadcrumbBar_.SetAccelChars(false);
  breadcrumbBar_.SetScale(scale);
  breadcrumbBar_.SetFont(InterfaceFontFor(scale.Dpi()));
  breadcrumbBar_.SetMenuOwner(site_.Window());
  PlaceBreadcrumbBar();
}

void WindowChrome::MakeWindows() {
  buttonBar_.MakeWindow();
  breadcrumbBar_.MakeWindow();
  buttonBar_.MakeButtonWindows();
}

void WindowChrome::PaintInParent(HDC dc) {
  buttonBar_.PaintInParent(dc);
  breadcrumbBar_.PaintInParent(dc);
}

void WindowChrome::HideUnderlines() {
  if (buttonBar_.hwnd()) buttonBar_.HideUnderlines();
}

// 10 pixels right of the button bar, reaching to 1 pixel short of the client width.
void WindowChrome::PlaceBreadcrumbBar() {
  if (!buttonBar_.Exists() || !breadcrumbBar_.Exists()) return;
  const RECT bar = buttonBar_.Bounds();
  const RECT crumbs = breadcrumbBar_.Bounds();
  RECT client{};
  GetClientRect(site_.Window(), &client);
  int left = bar.right + ScaleOfWindow(site_.Window()).Size(kBreadcrumbGap);
  int width = std::max<LONG>(0, client.right - 1 - left);
  breadcrumbBar_.SetBounds(RECT{left, bar.top, left + width, bar.top + (crumbs.bottom - crumbs.top)});
  site_.BreadcrumbPlaced();
}

void WindowChrome::ApplyScale(DpiScale scale) {
  // The bar borrows its pictures: it takes the new list before the old one goes.
  unique_himagelist images = LoadNavImages(scale);
  buttonBar_.SetImages(images.get());
  buttonImages_ = std::move(images);
  const int top = scale.Size(aero_.GlassOn() ? kBarTopOnGlass : kBarTopPlain);
  const int height = scale.Size(TQelComboHost::kDefaultHeight);
  for (TQelComboHost* bar : {&buttonBar_, &breadcrumbBar_}) {
    if (!bar->Exists()) continue;
    bar->BeginUpdate();
    bar->SetFont(InterfaceFontFor(scale.Dpi()));
    bar->SetScale(scale);
    RECT bounds = bar->Bounds();
    bar->SetBounds(RECT{bounds.left, top, bounds.right, top + height});
    bar->EndUpdate();
  }
  RECT bar = buttonBar_.Bounds();
  buttonBar_.SetBounds(RECT{scale.Size(1), bar.top, scale.Size(1) + (bar.right - bar.left), bar.bottom});
  buttonBar_.AutoWidth();
}

void WindowChrome::ShowTravel(const TabHistory& history) {
  if (toolbarButtons_[0]) toolbarButtons_[0]->SetEnabled(!history.Back().empty());
  if (toolbarButtons_[1]) toolbarButtons_[1]->SetEnabled(!history.Forward().empty());
}

void WindowChrome::ApplyToolbarState() {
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

bool WindowChrome::PreTranslate(const MSG& msg) {
  if (msg.message != WM_SYSKEYDOWN && msg.message != WM_SYSCHAR) return false;
  return buttonBar_.hwnd() && buttonBar_.PreTranslateMessage(msg);
}

void WindowChrome::OnApplicationDeactivated() {
  if (buttonBar_.hwnd()) {
    buttonBar_.HideUnderlines();
    buttonBar_.SetMouseIn(false);
  }
  if (breadcrumbBar_.hwnd()) breadcrumbBar_.SetMouseIn(false);
}



// Right after the tab strip is made: the strip asks the glass object, and the panel goes
// on glass when composition is on and glass is enabled.
void WindowChrome::SetUpGlass() {
  strip_.SetCompositionActiveQuery([this] { return aero_.Active() && CurrentPalette().glassAllowed; });
  strip_.SetGlassEnabled(aero_.GlassEnabled());
  if (!aero_.GlassOn()) panel_.SetColor(ColorRefOf(CurrentPalette().panel));
  ExtendPanelGlass();
  ApplyFrameLook(site_.Window(), CurrentPalette());
}

// Once the bars exist.
void WindowChrome::SetUpBarGlass() {
  for (TQelComboHost* bar : {&buttonBar_, &breadcrumbBar_})
    if (bar->Exists()) bar->SetGlassQuery([this] { return aero_.GlassOn(); });
}

void WindowChrome::SetUpBarHints() {
  hintWindow_ = std::make_unique<THintWindowFix>();
  for (TQelComboHost* bar : {&buttonBar_, &breadcrumbBar_})
    if (bar->hwnd()) hintSources_.emplace_back(ButtonHints(*bar));
}

void WindowChrome::ExtendPanelGlass() {
  if (!aero_.GlassOn()) return;
  panel_.SetColor(kPanelOnGlass);
  aero_.ExtendGlass(site_.Window(), HeightOf(panel_.hwnd()));
}

void WindowChrome::ApplyGlass(bool on) {
  // The options set the wish on the glass object before they switch.
  strip_.SetGlassEnabled(aero_.GlassEnabled());
  if (on) {
    panel_.SetColor(kPanelOnGlass);
    aero_.ExtendGlass(site_.Window(), HeightOf(panel_.hwnd()));
  } else {
    panel_.SetColor(ColorRefOf(CurrentPalette().panel));
    aero_.RemoveGlass(site_.Window());
  }
  const int top = ScaleOfWindow(site_.Window()).Size(on ? kBarTopOnGlass : kBarTopPlain);
  for (TQelComboHost* bar : {&buttonBar_, &breadcrumbBar_}) {
    if (!bar->Exists()) continue;
    RECT bounds = bar->Bounds();
    OffsetRect(&bounds, 0, top - bounds.top);
    bar->SetBounds(bounds);
  }
  Repaint(breadcrumbBar_.hwnd());
  Repaint(buttonBar_.hwnd());
  Repaint(strip_.hwnd());
}

int WindowChrome::BarTop() const {
  return ScaleOfWindow(site_.Window()).Size(aero_.GlassOn() ? kBarTopOnGlass : kBarTopPlain);
}

void WindowChrome::OnPowerBroadcast(WPARAM event) {
  if (TryAeroObject::IsResumeEvent(event)) aero_.ReapplyAfterResume([this](bool on) { ApplyGlass(on); });
}

void WindowChrome::OnActivation(bool active) {
  active_ = active;
  const Palette& palette = CurrentPalette();
  SetFontColor(ColorRefOf(active ? palette.captionText : palette.captionTextInactive));
}

bool WindowChrome::FollowLook(ThemeChoice choice) {
  if (!RefreshLook(choice)) return false;
  const Palette& palette = CurrentPalette();
  OnActivation(active_);
  HWND window = site_.Window();
  ApplyFrameLook(window, palette);
  ApplyViewLook(window, palette, viewsDark_);
  viewsDark_ = palette.darkFrame;
  // Glass where the look allows it; ApplyGlass repaints the bars and the strip.
  strip_.SetGlassEnabled(aero_.GlassEnabled());
  ApplyGlass(aero_.GlassOn());
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return true;
}

void WindowChrome::ApplyLookToView(HWND view) { ApplyViewLook(view, CurrentPalette(), viewsDark_); }

void WindowChrome::SetFontColor(COLORREF color) {
  breadcrumbBar_.SetFontColor(color);
  buttonBar_.SetFontColor(color);
  strip_.SetFontColor(color);
}

}  // namespace qel
