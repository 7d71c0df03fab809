#include "app/KeyboardReach.h"

#include <utility>

#include "chrome/AeroTabs.h"
#include "chrome/ComboHost.h"

namespace qel {

namespace {

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

bool TakesKeyboard(const TQelComboButton* button) {
  return button && button->hwnd() && button->Enabled() && button->Visible();
}

bool IsChildOf(HWND parent, HWND window) { return parent && window && GetParent(window) == parent; }

// The keys the strip and the bars handle themselves.
bool IsControlKey(const MSG& msg) {
  if (msg.message == WM_SYSKEYDOWN) return msg.wParam == VK_F10 && Held(VK_SHIFT);
  if (msg.message != WM_KEYDOWN || Held(VK_CONTROL) || Held(VK_MENU)) return false;
  switch (msg.wParam) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_RETURN:
    case VK_SPACE:
    case VK_DELETE:
    case VK_DOWN:
    case VK_APPS:
      return true;
    default:
      return false;
  }
}

}  // namespace

KeyboardReach::Stop KeyboardReach::StopOf(HWND focus) const {
  if (IsChildOf(places_.strip.hwnd(), focus)) return Stop::kStrip;
  if (IsChildOf(places_.buttonBar.hwnd(), focus)) return Stop::kButtons;
  if (IsChildOf(places_.crumbs.hwnd(), focus)) return Stop::kCrumbs;
  return Stop::kView;
}

bool KeyboardReach::FocusStop(Stop stop) {
  switch (stop) {
    case Stop::kView:
      if (places_.focusView) places_.focusView();
      return true;
    case Stop::kStrip: {
      TQelAeroTab* tab = places_.strip.SelectedTab();
      if (!tab || !tab->hwnd() || !IsWindowVisible(places_.strip.hwnd())) return false;
      SetFocus(tab->hwnd());
      return true;
    }
    case Stop::kButtons:
    case Stop::kCrumbs: {
      TQelComboHost& bar = stop == Stop::kButtons ? places_.buttonBar : places_.crumbs;
      if (!bar.hwnd() || !IsWindowVisible(bar.hwnd())) return false;
      // The button bar from its first button, the breadcrumb at the current folder.
      const bool fromEnd = stop == Stop::kCrumbs;
      for (int n = 0; n < bar.ButtonCount(); ++n) {
        TQelComboButton* button = bar.ButtonAt(fromEnd ? bar.ButtonCount() - 1 - n : n);
        if (TakesKeyboard(button)) {
          SetFocus(button->hwnd());
          return true;
        }
      }
      return false;
    }
  }
  return false;
}

void KeyboardReach::Cycle(bool backwards) {
  constexpr Stop kOrder[] = {Stop::kView, Stop::kStrip, Stop::kButtons, Stop::kCrumbs};
  constexpr int kCount = 4;
  int at = static_cast<int>(StopOf(GetFocus()));
  // A stop with nothing to take the keyboard (a bar hidden, no tab) is passed over.
  for (int step = 1; step <= kCount; ++step) {
    const int next = (at + (backwards ? kCount - step : step)) % kCount;
    if (FocusStop(kOrder[next])) return;
  }
}

bool KeyboardReach::FocusFirstMenuButton() {
  TQelComboHost& bar = places_.buttonBar;
  for (int i = 0; i < bar.ButtonCount(); ++i) {
    TQelComboButton* button = bar.ButtonAt(i);
    if (TakesKeyboard(button) && button->PopupMenu() && !button->Caption().empty()) {
      SetFocus(button->hwnd());
      return true;
    }
  }
  return false;
}

bool KeyboardReach::PreTranslate(const MSG& msg) {
  if (msg.message == WM_SYSKEYUP && msg.wParam == VK_MENU) {
    // The release goes on (the bars hide nothing on it); only where the keyboard is changes.
    if (std::exchange(altAlone_, false) && window_ && (msg.hwnd == window_ || IsChild(window_, msg.hwnd)) &&
        StopOf(msg.hwnd) != Stop::kButtons)
      FocusFirstMenuButton();
    return false;
  }
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  // A first Alt down (not its repeats) starts an Alt alone; any other key ends it.
  if (msg.wParam == VK_MENU) {
    if (!(msg.lParam & (LPARAM{1} << 30))) altAlone_ = true;
    return false;
  }
  altAlone_ = false;
  if (!window_ || (msg.hwnd != window_ && !IsChild(window_, msg.hwnd))) return false;
  const Stop stop = StopOf(msg.hwnd);
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_F6 && !Held(VK_CONTROL) && !Held(VK_MENU)) {
    Cycle(Held(VK_SHIFT));
    return true;
  }
  if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F10 && !Held(VK_SHIFT) && !Held(VK_CONTROL)) {
    if (stop != Stop::kButtons) return FocusFirstMenuButton();
    return FocusStop(Stop::kView);
  }
  if (stop == Stop::kView) return false;
  keyInStrip_ = stop == Stop::kStrip;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
    keyInStrip_ = false;
    return FocusStop(Stop::kView);
  }
  if (!IsControlKey(msg)) return false;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

void KeyboardReach::AfterMessage() {
  if (!keyInStrip_) return;
  keyInStrip_ = false;
  if (StopOf(GetFocus()) != Stop::kStrip) FocusStop(Stop::kStrip);
}

}  // namespace qel
