// The main window's glass and hints: the navigation panel drawn on the window's glass
// frame while composition is on and the Glass setting wants it, switched by the options
// and made again after the computer wakes; the glass captions' colour following the
// window's activation; and the hints of the bars' buttons through the program's hint
// window.
#include "app/MainWindow.h"

namespace qel {
namespace {

constexpr int kBarTopOnGlass = 4;
constexpr int kBarTopPlain = 6;
// The glass captions of an inactive window.
constexpr COLORREF kInactiveCaptionColor = RGB(67, 78, 84);
constexpr COLORREF kPanelOnGlass = RGB(0, 0, 0);
constexpr COLORREF kPanelPlain = RGB(255, 255, 255);

void Repaint(HWND window) {
  if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int HeightOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect.bottom - rect.top;
}

}  // namespace

void NavigationPanel::SetColor(COLORREF color) {
  color_ = color;
  if (!hwnd()) return;
  // The panel's class is its own, and there is one panel per process.
  unique_hbrush brush(CreateSolidBrush(color));
  SetClassLongPtrW(hwnd(), GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush.get()));
  brush_ = std::move(brush);  // the class no longer uses the brush this frees
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// Right after the tab strip is made: the strip asks the glass object, and the panel goes
// on glass when composition is on and glass is enabled.
void TEHostClientWin::SetUpGlass() {
  tabStrip_.SetCompositionActiveQuery([this] { return aero_.Active(); });
  tabStrip_.SetGlassEnabled(aero_.GlassEnabled());
  ExtendPanelGlass();
}

// Once the bars exist.
void TEHostClientWin::SetUpBarGlass() {
  for (TQelComboHost* bar : {&buttonBar_, &breadcrumbBar_})
    if (bar->Exists()) bar->SetGlassQuery([this] { return aero_.GlassOn(); });
}

void TEHostClientWin::SetUpBarHints() {
  hintWindow_ = std::make_unique<THintWindowFix>();
  for (TQelComboHost* bar : {&buttonBar_, &breadcrumbBar_})
    if (bar->hwnd()) hintSources_.emplace_back(ButtonHints(*bar));
}

void TEHostClientWin::ExtendPanelGlass() {
  if (!aero_.GlassOn()) return;
  panel1_.SetColor(kPanelOnGlass);
  aero_.ExtendGlass(hwnd(), HeightOf(panel1_.hwnd()));
}

void TEHostClientWin::ApplyGlass(bool on) {
  // The options set the wish on the glass object before they switch.
  tabStrip_.SetGlassEnabled(aero_.GlassEnabled());
  if (on) {
    panel1_.SetColor(kPanelOnGlass);
    aero_.ExtendGlass(hwnd(), HeightOf(panel1_.hwnd()));
  } else {
    panel1_.SetColor(kPanelPlain);
    aero_.RemoveGlass(hwnd());
  }
  const int top = on ? kBarTopOnGlass : kBarTopPlain;
  for (TQelComboHost* bar : {&buttonBar_, &breadcrumbBar_}) {
    if (!bar->Exists()) continue;
    RECT bounds = bar->Bounds();
    OffsetRect(&bounds, 0, top - bounds.top);
    bar->SetBounds(bounds);
  }
  Repaint(breadcrumbBar_.hwnd());
  Repaint(buttonBar_.hwnd());
  Repaint(tabStrip_.hwnd());
}

int TEHostClientWin::BarTop() const { return aero_.GlassOn() ? kBarTopOnGlass : kBarTopPlain; }

LRESULT TEHostClientWin::OnPowerBroadcast(WPARAM wp, LPARAM lp) {
  // The window manager may drop the extension while the computer sleeps.
  if (TryAeroObject::IsResumeEvent(wp)) aero_.ReapplyAfterResume([this](bool on) { ApplyGlass(on); });
  Default(WM_POWERBROADCAST, wp, lp);
  return 1;
}

LRESULT TEHostClientWin::OnNcActivate(WPARAM wp, LPARAM lp) {
  LRESULT result = Default(WM_NCACTIVATE, wp, lp);
  if (painted_) SetChromeFontColor(wp ? GetSysColor(COLOR_WINDOWTEXT) : kInactiveCaptionColor);
  return result;
}

void TEHostClientWin::SetChromeFontColor(COLORREF color) {
  breadcrumbBar_.SetFontColor(color);
  buttonBar_.SetFontColor(color);
  tabStrip_.SetFontColor(color);
}

}  // namespace qel
