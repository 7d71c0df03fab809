#include "chrome/ButtonRowModel.h"

#include <algorithm>
#include <utility>

namespace qel {

void ButtonRowModel::InsertButton(int index, int width, int width96) {
  RowButton button;
  button.width = width < 0 ? 0 : width;
  button.width96 = width96;
  buttons_.insert(buttons_.begin() + std::clamp(index, 0, Count()), button);
}

void ButtonRowModel::RemoveButtonsFrom(int index) {
  if (index <= 0) {
    ClearButtons();
    return;
  }
  if (index < Count()) buttons_.erase(buttons_.begin() + index, buttons_.end());
}

void ButtonRowModel::SetWidth(int index, int width, int width96) {
  if (!IsValidIndex(index)) return;
  buttons_[static_cast<size_t>(index)].width = width < 0 ? 0 : width;
  buttons_[static_cast<size_t>(index)].width96 = width96;
  buttons_[static_cast<size_t>(index)].fullWidth = -1;
}

void ButtonRowModel::SetVisible(int index, bool visible) {
  if (IsValidIndex(index)) buttons_[static_cast<size_t>(index)].visible = visible;
}

void ButtonRowModel::HideAllButtons() {
  for (auto& button : buttons_) button.visible = false;
}

void ButtonRowModel::Place() {
  int x = scale_.Size(kFirstLeft);
  int edge96 = kFirstLeft;
  bool exact = true;
  for (auto& button : buttons_) {
    if (!button.visible) continue;
    button.left = x;
    exact = exact && button.width96 >= 0;
    if (exact) {
      edge96 += button.width96;
      button.width = scale_.Size(edge96) - x;
    }
    x = button.right();
  }
}

void ButtonRowModel::LayoutButtons() {
  Place();
  hasHiddenButtons_ = false;
  for (const auto& button : buttons_) hasHiddenButtons_ = hasHiddenButtons_ || !button.visible;
}

void ButtonRowModel::PackButtons() { Place(); }

std::optional<int> ButtonRowModel::FirstShownFrom(int index) const {
  for (int i = index; i < Count(); ++i)
    if (At(i).visible) return i;
  return std::nullopt;
}

std::optional<int> ButtonRowModel::FirstShown() const { return FirstShownFrom(0); }

std::optional<int> ButtonRowModel::LastHidden() const {
  for (int i = Count() - 1; i >= 0; --i)
    if (!At(i).visible) return i;
  return std::nullopt;
}

bool ButtonRowModel::FitButtons(int hostWidth) {
  if (!autoHide_ || Count() < 2) return false;
  const int limit = hostWidth - scale_.Size(kFreeRight);
  const int lastIndex = Count() - 1;
  RowButton& last = buttons_[static_cast<size_t>(lastIndex)];
  const int lastWidthBefore = last.width;
  bool changed = false;
  // Each fitting starts from the buttons' own widths.
  for (auto& button : buttons_) {
    if (button.fullWidth < 0) continue;
    button.width = std::exchange(button.fullWidth, -1);
  }
  LayoutButtons();
  // Every round hides or shows one button; the bound only guards against a row whose
  // widths make the two rules undo each other.
  for (int round = 0; round < 4 * Count() + 4; ++round) {
    if (last.right() > limit) {
      // The root (index 0) and the last button are never hidden.
      auto victim = FirstShownFrom(1);
      if (!victim || *victim == lastIndex) {
        if (!last.visible) break;
        const int room = std::max(limit - last.left, scale_.Size(kShortestLast));
        if (room < last.width) {
          last.fullWidth = last.width;
          last.width = room;
        }
        break;
      }
      SetVisible(*victim, false);
      LayoutButtons();
      changed = true;
      continue;
    }
    if (!hasHiddenButtons_) break;
    auto nearest = LastHidden();
    if (!nearest || At(lastIndex).right() + At(*nearest).width > limit) break;
    SetVisible(*nearest, true);
    LayoutButtons();
    changed = true;
  }
  return changed || last.width != lastWidthBefore;
}

int ButtonRowModel::AutoWidth() const {
  if (buttons_.empty()) return scale_.Size(kFirstLeft) + scale_.Size(kEndMargin);
  return buttons_.back().right() + scale_.Size(kEndMargin);
}

bool ButtonRowModel::ShowsChevron(int index) const {
  return IsValidIndex(index) && At(index).visible && At(index).left == scale_.Size(kFirstLeft) && hasHiddenButtons_;
}

// ---- Captions -------------------------------------------------------------------------

std::optional<char16_t> AccelCharOf(std::u16string_view caption) {
  // Stopping one short of the end keeps caption[i + 1] in range. In "A&&B&C" the pair is skipped
  // whole and the result is 'C'.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;  // a literal "&"
      continue;
    }
    return caption[i + 1];
  }
  return std::nullopt;
}

bool HasAccelMark(std::u16string_view caption) { return AccelCharOf(caption).has_value(); }

int ButtonWidth(const ButtonSizing& sizing, const MeasureTextFn& measure) {
  const DpiScale& scale = sizing.scale;
  int width = scale.Size(2);
  if (!sizing.caption.empty()) {
    width = measure(sizing.caption) + scale.Size(8);
    if (sizing.accelChars && HasAccelMark(sizing.caption)) width -= measure(u"&");
  }
  if (sizing.dropDownArrow) width += scale.Size(14);
  if (sizing.showsImage) width += scale.Size(20);
  return width;
}

int FixedWidth96(const ButtonSizing& sizing) {
  if (!sizing.caption.empty()) return -1;
  return 2 + (sizing.dropDownArrow ? 14 : 0) + (sizing.showsImage ? 20 : 0);
}

// ---- Drawing states -------------------------------------------------------------------

PaintStates GlassPaintStates(const ButtonFlags& f) {
  PaintStates states;
  if (!f.enabled) {
    states.button = states.main = states.arrow = kStateDisabled;
    return states;
  }
  states.button = f.pressed ? kStatePressed : f.hot ? kStateHot : kStateNormal;
  if (f.split && f.menuPress) states.button = kStateHot;
  states.main = states.button;
  // Only the main part turns neutral; the arrow part takes its state from states.button, so
  // resting on the arrow gives button 2, main 4, arrow 2.
  if (f.arrowHot && f.hot && !f.pressed && !f.menuPress) states.main = kStateDisabled;
  states.arrow = f.menuPress ? kStatePressed : states.button;
  return states;
}

PaintStates PlainPaintStates(const ButtonFlags& f) {
  PaintStates states;
  states.button = f.pressed ? kStatePressed : f.hot ? kStateHot : kStateNormal;
  if (f.split && f.menuPress) states.button = kStateHot;
  states.main = states.button;
  states.arrow = f.menuPress ? kStatePressed : states.button;
  return states;
}

}  // namespace qel
