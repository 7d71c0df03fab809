#pragma once
// TQelComboButton, one button of a TQelComboHost's row: a plain button, a menu button
// (its menu opens below it on a press, or from Alt and its marked letter) or a split
// button whose arrow part opens the menu (a crumb). Buttons are made, reused and laid out
// by their host only; while the host defers their windows, the host draws them in their
// places. How a button paints is in ComboPaint. GUI thread only.
#include <windows.h>

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "chrome/ButtonRowModel.h"
#include "chrome/PaintBuffer.h"
#include "win/Window.h"

namespace qel {

// Between a host and its buttons.
inline constexpr UINT CB_MENUHOVER = 0x045E;
// wParam: the new show-underlines value; lParam: the button that sent it, or 0.
inline constexpr UINT CB_UNDERLINES = 0x0460;
// Posted to a host when a button it took out of the row while busy may be destroyed.
inline constexpr UINT CB_DISPOSERETIRED = WM_USER + 0x201;

class TQelComboHost;
class ComboButtonAccessibility;
class ComboHostAccessibility;

// Which mouse button, which keys and where, for OnMouseDown.
struct ComboMouseDown {
  UINT button = VK_LBUTTON;  // VK_LBUTTON, VK_RBUTTON or VK_MBUTTON
  WPARAM keys = 0;           // MK_CONTROL, MK_SHIFT...
  POINT point{};             // client coordinates of the control; 0, 0 for menu presses
};

class TQelComboButton final : public Window {
 public:
  static constexpr wchar_t kClassName[] = L"TQelComboButton";
  static constexpr int kHeight = 23;
  static constexpr int kTop = 1;
  static constexpr int kArrowPartWidth = 15;

  using Handler = std::function<void(TQelComboButton&)>;
  using MouseDownHandler = std::function<void(TQelComboButton&, const ComboMouseDown&)>;

  ~TQelComboButton() override;

  TQelComboHost& Host() const { return host_; }

  // The caption is also the window text. Setting it, the image, the arrow or the menu
  // sizes the button and lays the row out again.
  const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& caption);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  bool DropDownArrow() const { return dropDownArrow_; }
  void SetDropDownArrow(bool arrow);
  // Not owned; none for a plain button.
  HMENU PopupMenu() const { return menu_; }
  void SetPopupMenu(HMENU menu);

  const std::wstring& Hint() const { return hint_; }
  // A button without a caption (the icon buttons) takes its hint as its window text, so
  // that other programs and screen readers can name it.
  void SetHint(std::wstring hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show) { showHint_ = show; }

  bool Enabled() const { return enabled_; }
  // A change reaches screen readers as a state change.
  void SetEnabled(bool enabled);
  // The command's key a reader is told, for a button whose caption marks none ("Alt+Left").
  const std::wstring& AccessibleShortcut() const { return accessibleShortcut_; }
  void SetAccessibleShortcut(std::wstring shortcut) { accessibleShortcut_ = std::move(shortcut); }
  // The name a reader is told for a button that shows neither caption nor hint (the first
  // crumb's icon); its caption or hint otherwise.
  void SetAccessibleName(std::wstring name) { accessibleName_ = std::move(name); }
  const std::wstring& AccessibleName() const { return accessibleName_; }
  // The name a reader is told for the arrow of a split button; none: a crumb's ("Subfolders
  // of <folder>", the first crumb's "Hidden folders").
  void SetAccessibleArrowName(std::wstring name) { accessibleArrowName_ = std::move(name); }
  const std::wstring& AccessibleArrowName() const { return accessibleArrowName_; }
  bool Visible() const;

  // Whatever the owner keeps with the button (a crumb's location).
  std::any& Data() { return data_; }

  void SetOnClick(Handler handler) { onClick_ = std::move(handler); }
  void SetOnMouseDown(MouseDownHandler handler) { onMouseDown_ = std::move(handler); }
  // Raised just before the menu shows, so that its owner can fill it.
  void SetOnMenuPopup(Handler handler) { onMenuPopup_ = std::move(handler); }

  // Shows the menu below the button and returns when it closes.
  void ShowMenu();
  void Click();

  bool IsHot() const { return hot_; }
  bool IsPressed() const { return pressed_; }
  bool IsArrowHot() const { return arrowHot_; }
  bool IsMenuOpen() const { return menuOpen_; }
  bool ShowsUnderlines() const { return showUnderlines_; }
  ButtonFlags Flags() const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  friend class TQelComboHost;
  friend class ComboButtonAccessibility;
  friend class ComboHostAccessibility;
  TQelComboButton(TQelComboHost& host, std::wstring caption);
  // The bar's keys while the button has the keyboard (ComboKeyboard.cpp).
  void OnKey(WPARAM key);
  // A press from the keyboard or a reader: a menu opens, a plain button clicks.
  void PressAsKeyboard(bool arrow);
  void DrawFocus();
  bool Create(int width);
  // Every setting and state back to a new button's, with `caption`; the window stays.
  void Reuse(std::wstring caption);

  void Repaint();
  // The one way the button paints, into `target` with its top-left corner at (x, y): its
  // window's paint and print, and the host's paint of a button that has no window yet.
  void PaintAt(HDC target, int x, int y);
  // Its window's client size, or its slot's in the row while it has no window.
  SIZE PaintSize() const;
  void OnPaint();
  int MeasureWidth() const;
  int MeasureWidth96() const;
  ButtonSizing Sizing(const std::u16string& caption) const;
  void Resize();

  bool OverArrowPart(int x) const;
  void OnMouseMove(int x);
  void OnMouseLeave();
  void OnLeftButtonDown(const ComboMouseDown& press);
  void OnLeftButtonUp(POINT point);
  void PressFromKeyboard();
  bool OnMenuHover();
  void RequeuePendingMouseMessages();
  void TrackLeave();
  void RaiseMouseDown(const ComboMouseDown& press);

  TQelComboHost& host_;
  std::unique_ptr<ComboButtonAccessibility> accessibility_;
  std::wstring caption_;
  std::wstring hint_;
  std::wstring accessibleShortcut_;
  std::wstring accessibleName_;
  std::wstring accessibleArrowName_;
  bool showHint_ = false;
  int imageIndex_ = -1;
  bool dropDownArrow_ = false;
  HMENU menu_ = nullptr;
  bool enabled_ = true;
  std::any data_;

  Handler onClick_;
  MouseDownHandler onMouseDown_;
  Handler onMenuPopup_;

  PaintBuffer buffer_;

  bool hot_ = false;
  bool pressed_ = false;
  bool menuPress_ = false;
  bool arrowHot_ = false;
  bool menuOpen_ = false;
  bool showUnderlines_ = false;
  bool hoverPress_ = false;
  // Depth of the handlers and menus running on this button; a button taken out of the
  // row meanwhile is retired and destroyed by its host once the depth is 0 again.
  int busy_ = 0;
  bool retired_ = false;
  // Repainted when its host's update ends.
  bool paintPending_ = false;
};

}  // namespace qel
