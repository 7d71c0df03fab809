// The tab strip's keys. The keyboard rests on one tab's window at a time, and a focus
// rectangle shows which: Left and Right (Home and End) move it over the tabs without
// switching, Enter or Space switches to the tab, Delete asks to close it (never the last
// tab, as its close button), the Applications key or Shift+F10 opens the tab's menu as a
// right click would.
#include "chrome/AeroTabs.h"

namespace qel {

namespace {

bool ShiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

}  // namespace

void TQelAeroTab::OnKey(WPARAM key) {
  TQelAeroTabHost& strip = strip_;
  const int index = Index();
  const int count = strip.TabCount();
  if (index < 0) return;
  auto focusTab = [&](int target) {
    if (TQelAeroTab* tab = strip.TabAt(target); tab && tab->hwnd()) SetFocus(tab->hwnd());
  };
  switch (key) {
    case VK_LEFT: focusTab(index > 0 ? index - 1 : index); return;
    case VK_RIGHT: focusTab(index + 1 < count ? index + 1 : index); return;
    case VK_HOME: focusTab(0); return;
    case VK_END: focusTab(count - 1); return;
    case VK_RETURN:
    case VK_SPACE:
      if (strip.OnSelectRequest)
        strip.OnSelectRequest(*this);
      else
        SetSelected(true);
      return;
    case VK_DELETE:
      if (count >= 2 && strip.OnCloseRequest) strip.OnCloseRequest(*this, CloseRequestSource::kCloseButton);
      return;
    case VK_APPS:
    case VK_F10: {
      if (key == VK_F10 && !ShiftHeld()) return;
      RECT client;
      GetClientRect(hwnd(), &client);
      POINT below{client.left + 4, client.bottom};
      ClientToScreen(hwnd(), &below);
      if (strip.OnContextPopup) strip.OnContextPopup(*this, below);
      return;
    }
    default:
      return;
  }
}

// Drawn over the painted tab while its window has the keyboard; the system's focus
// rectangle shows in every palette.
void TQelAeroTab::DrawFocus() {
  if (!hwnd() || GetFocus() != hwnd()) return;
  RECT inner{3, Selected() ? 3 : 6, buffer_.width() - 3, buffer_.height() - 2};
  if (inner.right > inner.left && inner.bottom > inner.top) DrawFocusRect(buffer_.dc(), &inner);
}

}  // namespace qel
