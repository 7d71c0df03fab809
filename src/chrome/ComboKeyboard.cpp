// The bars' keys. The keyboard rests on one button's window at a time, and a focus
// rectangle shows which: Left and Right (Home and End) move it over the shown, enabled
// buttons of the bar, Enter or Space presses the button (a menu button opens its menu),
// Down opens the drop-down of a button that has one.
#include "chrome/ComboButton.h"
#include "chrome/ComboHost.h"

namespace qel {

namespace {

bool TakesKeyboard(const TQelComboButton* button) {
  return button && button->hwnd() && button->Enabled() && button->Visible();
}

}  // namespace

void TQelComboButton::OnKey(WPARAM key) {
  TQelComboHost& host = host_;
  const int index = host.IndexOf(this);
  if (index < 0) return;
  // The nearest button from `from` on in `step`'s direction that can take the keyboard.
  auto focusFrom = [&](int from, int step) {
    for (int i = from; i >= 0 && i < host.ButtonCount(); i += step) {
      TQelComboButton* button = host.ButtonAt(i);
      if (TakesKeyboard(button)) {
        SetFocus(button->hwnd());
        return;
      }
    }
  };
  switch (key) {
    case VK_LEFT: focusFrom(index - 1, -1); return;
    case VK_RIGHT: focusFrom(index + 1, 1); return;
    case VK_HOME: focusFrom(0, 1); return;
    case VK_END: focusFrom(host.ButtonCount() - 1, -1); return;
    case VK_RETURN:
    case VK_SPACE:
      if (enabled_) PressAsKeyboard(false);
      return;
    case VK_DOWN:
      if (enabled_ && menu_) PressAsKeyboard(true);
      return;
    default:
      return;
  }
}

void TQelComboButton::PressAsKeyboard(bool arrow) {
  if (menu_ && (arrow || !dropDownArrow_)) {
    PressFromKeyboard();
    return;
  }
  Click();
}

// Drawn over the painted button while its window has the keyboard; the system's focus
// rectangle shows in every palette.
void TQelComboButton::DrawFocus() {
  if (!hwnd() || GetFocus() != hwnd()) return;
  RECT inner{2, 2, buffer_.width() - 2, buffer_.height() - 2};
  if (inner.right > inner.left && inner.bottom > inner.top) DrawFocusRect(buffer_.dc(), &inner);
}

}  // namespace qel
