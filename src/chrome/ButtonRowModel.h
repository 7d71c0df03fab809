#pragma once
// The row of buttons of a navigation bar (TQelComboHost) as data: each button's width,
// whether it is shown and where it stands. No window: the control measures captions with
// its font, owns one model and moves its button windows to what the model says.
//
// Index rules. Buttons are numbered left to right from 0. AddButton inserts at the front,
// so the button added last stands leftmost: adding C, then B, then A reads "A B C".
// A state is written as one item per button: "left-right" when shown, "h" when hidden.
//   LayoutButtons   every shown button goes to the right edge of the shown one before it,
//                   the first at x = 2; hidden buttons keep the place they had:
//                   widths 30 40 20, all shown      -> "2-32 32-72 72-92"
//                   the same with button 1 hidden   -> "2-32 h 32-52"
//   FitButtons(w)   (the breadcrumb bar) keeps the last button's right edge at least 40
//                   pixels before w: hides shown buttons from index 1 rightwards while it
//                   ends beyond, and when it ends early enough shows hidden buttons again,
//                   the highest index first, as long as each still fits. The last button
//                   (the current folder) is never hidden: when only the root is left
//                   before it and it still ends beyond, it is shortened to end there (its
//                   caption drawn with an ellipsis), down to 48 pixels at the least, and
//                   gets its own width back as soon as there is room.
//   AutoWidth       the host's width: the last button's right edge plus 2.
// The margins (2, 40, 2) are those of 96 DPI, scaled to the bar's DPI (SetScale); the
// widths come from ButtonWidth at that DPI. Buttons of fixed rooms alone (the picture
// buttons) give their 96-DPI width as well: while the row holds only such buttons, their
// edges are the scaled running sums of those widths, so the row stands where it stands at
// 96 DPI scaled (at 120 DPI three buttons of 22 span 83, not 3 times 28).
// GUI-thread use only, like the control that owns it.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "chrome/DpiScale.h"

namespace qel {

// Width of a text in the bar's font, in pixels.
using MeasureTextFn = std::function<int(std::u16string_view)>;

struct RowButton {
  int width = 0;
  bool visible = true;
  int left = 0;
  // The width at 96 DPI of a button made of fixed rooms alone (no caption), else -1.
  int width96 = -1;
  // The button's own width while FitButtons has shortened it, else -1.
  int fullWidth = -1;
  int right() const { return left + width; }
};

class ButtonRowModel {
 public:
  static constexpr int kFirstLeft = 2;
  static constexpr int kFreeRight = 40;
  static constexpr int kEndMargin = 2;
  static constexpr int kShortestLast = 48;

  int Count() const { return static_cast<int>(buttons_.size()); }
  bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
  // `index` must be valid.
  const RowButton& At(int index) const { return buttons_[static_cast<size_t>(index)]; }

  // Inserts a shown button of `width` at index 0; the owner lays out and fits afterwards.
  void AddButton(int width, int width96 = -1) { InsertButton(0, width, width96); }
  // The same at `index` (clamped to the row).
  void InsertButton(int index, int width, int width96 = -1);
  void ClearButtons() { buttons_.clear(); hasHiddenButtons_ = false; }
  // Takes out the buttons from `index` to the end.
  void RemoveButtonsFrom(int index);
  // The owner sets the new widths and lays out again afterwards.
  void SetScale(DpiScale scale) { scale_ = scale; }
  DpiScale Scale() const { return scale_; }
  // Out-of-range indices change nothing.
  void SetWidth(int index, int width, int width96 = -1);
  void SetVisible(int index, bool visible);
  void HideAllButtons();

  void LayoutButtons();
  // Places the shown buttons as LayoutButtons does but leaves HasHiddenButtons alone.
  void PackButtons();
  // Set by LayoutButtons when any button is hidden.
  bool HasHiddenButtons() const { return hasHiddenButtons_; }

  // Crumbs that do not fit are hidden (the breadcrumb bar); FitButtons does nothing unless set.
  void SetAutoHide(bool autoHide) { autoHide_ = autoHide; }
  bool AutoHide() const { return autoHide_; }
  // Fits the row into a host `hostWidth` wide (see above); needs AutoHide and at least two
  // buttons. Returns whether any button was shown or hidden.
  bool FitButtons(int hostWidth);

  // The last button's right edge plus 2; 4 for an empty row.
  int AutoWidth() const;

  // The first shown button, or none.
  std::optional<int> FirstShown() const;
  // The root crumb draws a double chevron in place of its arrow while crumbs are hidden.
  bool ShowsChevron(int index) const;

 private:
  void Place();
  std::optional<int> FirstShownFrom(int index) const;
  std::optional<int> LastHidden() const;

  std::vector<RowButton> buttons_;
  bool hasHiddenButtons_ = false;
  bool autoHide_ = false;
  DpiScale scale_;
};

// ---- Captions -------------------------------------------------------------------------

// The character after the accelerator mark: "F&avorites" -> 'a'. "&&" is a literal "&"
// and marks nothing; a trailing "&" marks nothing.
std::optional<char16_t> AccelCharOf(std::u16string_view caption);
// True when the caption holds an accelerator mark (a single "&", not "&&").
bool HasAccelMark(std::u16string_view caption);

struct ButtonSizing {
  std::u16string_view caption;
  bool accelChars = false;     // the host processes "&" marks: the mark takes no room
  bool dropDownArrow = false;  // a split button
  bool showsImage = false;     // an image index of 0 or more and the host has images
  DpiScale scale;              // the bar's; the caption is measured in its font
};
// 2 for an empty caption, else the caption's width plus 8 (less the width of "&" when
// the host processes marks and the caption has one); plus 14 for the arrow part, plus
// 20 for the image; the numbers scaled from 96 DPI.
int ButtonWidth(const ButtonSizing& sizing, const MeasureTextFn& measure);
// The width at 96 DPI of a button without a caption (2, plus 14 and 20), else -1.
int FixedWidth96(const ButtonSizing& sizing);

// ---- Drawing states -------------------------------------------------------------------

// Theme states of a button's parts: 1 normal, 2 hot, 3 pressed, 4 disabled.
enum : int { kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateDisabled = 4 };

struct ButtonFlags {
  bool enabled = true;
  bool hot = false;
  bool pressed = false;
  bool menuPress = false;  // the press opened (or is opening) the button's menu
  bool arrowHot = false;   // the pointer is over the arrow part
  bool split = false;      // the button has an arrow part
};

struct PaintStates {
  int button = kStateNormal;
  int main = kStateNormal;   // the main part
  int arrow = kStateNormal;  // the arrow part of a split button
};

// The glass way: the main part looks neutral (4) while the pointer rests on the arrow
// part of a hot button; a split button's menu press keeps the main part hot and presses
// the arrow part; a disabled button is 4 throughout.
PaintStates GlassPaintStates(const ButtonFlags& flags);
// The plain way knows no disabled look: pressed, hot or normal; the arrow part presses
// during a menu press.
PaintStates PlainPaintStates(const ButtonFlags& flags);

}  // namespace qel
