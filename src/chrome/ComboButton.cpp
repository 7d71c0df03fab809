/*
 * Runs one button of a bar: turns window messages into hot, pressed and menu states, paints
 * through an off-screen buffer and calls the owner's handlers. Where the button stands, whether it
 * is shown, its font, scale and theme come from the host. A press either raises the mouse-down
 * handler and clicks on release, or, as a menu press, goes through ShowMenu, which blocks until
 * the menu closes and then rebuilds the state from the real pointer. Handlers may retire the
 * button, so code that calls them holds a ButtonBusyScope and checks retired_ before going on.
 */
#include "chrome/ComboButton.h"

#include <utility>
#include <vector>

#include "chrome/ComboAccessible.h"
#include "chrome/ComboHost.h"
#include "chrome/ComboPaint.h"
#include "win/Text.h"

namespace qel {

namespace {

// Double clicks count as presses, since a fast second press arrives as one in windows whose class
// asks for them. Releases do not count.
bool IsPressMessage(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

// The signed client coordinates of a mouse message (GET_X_LPARAM without windowsx.h,
// whose macros take over names such as SelectFont).
POINT PointOf(LPARAM lp) {
  // The casts to short keep positions left of or above the client area negative: a low word of
  // 0xFFFB is -5, not 65531.
  return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

RECT ClientRectOf(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return rc;
}

// Handlers may rebuild the row; a button taken out of the row meanwhile stays alive
// until the outermost scope on it ends, then its host destroys it.
class ButtonBusyScope {
 public:
  // Holds references to the button's own counter and flag, so that a retirement during the scope
  // is seen when it ends.
  ButtonBusyScope(int& depth, const bool& retired, HWND host) : depth_(depth), retired_(retired), host_(host) {
    ++depth_;
  }
  ~ButtonBusyScope() {
    // Scopes nest, as when OnLeftButtonDown calls ShowMenu; only the last one out asks for
    // disposal. Posting lets the calls still on the stack return before the button is destroyed,
    // and a handler may have destroyed the host's window meanwhile.
    if (--depth_ == 0 && retired_ && IsWindow(host_)) PostMessageW(host_, CB_DISPOSERETIRED, 0, 0);
  }
  ButtonBusyScope(const ButtonBusyScope&) = delete;
  ButtonBusyScope& operator=(const ButtonBusyScope&) = delete;

 private:
  int& depth_;
  const bool& retired_;
  HWND host_;
};

}  // namespace

TQelComboButton::TQelComboButton(TQelComboHost& host, std::wstring caption)
    : host_(host), accessibility_(std::make_unique<ComboButtonAccessibility>(*this)), caption_(std::move(caption)) {}

TQelComboButton::~TQelComboButton() = default;

// Left is 0 for now, as the host places the button afterwards. The buffer is set up only once the
// window exists.
bool TQelComboButton::Create(int width) {
  if (!RegisterWindowClass(kClassName, 0)) return false;
  if (!CreateWindowOf(kClassName, caption_.c_str(), WS_CHILD | WS_CLIPSIBLINGS, 0, 0, host_.ButtonTop(), width,
                      host_.ButtonHeight(), host_.hwnd()))
    return false;
  buffer_.Resize(width, host_.ButtonHeight());
  buffer_.UseFont(host_.Font());
  return true;
}

// Makes an existing button, with its window, ready for another place in the row. Fields are set
// directly, not through the setters, so no resize, repaint or accessibility event happens for each
// one. Handlers, data and menu go too, so nothing of the earlier use can fire.
void TQelComboButton::Reuse(std::wstring caption) {
  if (hwnd() && GetCapture() == hwnd()) ReleaseCapture();
  caption_ = std::move(caption);
  hint_.clear();
  accessibleShortcut_.clear();
  accessibleName_.clear();
  accessibleArrowName_.clear();
  showHint_ = false;
  imageIndex_ = -1;
  dropDownArrow_ = false;
  menu_ = nullptr;
  if (!enabled_ && hwnd()) EnableWindow(hwnd(), TRUE);
  enabled_ = true;
  data_.reset();
  onClick_ = nullptr;
  onMouseDown_ = nullptr;
  onMenuPopup_ = nullptr;
  hot_ = pressed_ = menuPress_ = arrowHot_ = menuOpen_ = showUnderlines_ = hoverPress_ = false;
}

ButtonFlags TQelComboButton::Flags() const {
  ButtonFlags flags;
  flags.enabled = enabled_;
  flags.hot = hot_;
  flags.pressed = pressed_;
  flags.menuPress = menuPress_;
  flags.arrowHot = arrowHot_;
  flags.split = dropDownArrow_;
  return flags;
}

bool TQelComboButton::Visible() const { return host_.IsButtonShown(this); }

// The result holds a view of `caption`, so the string must outlive it; that is why the callers
// below keep theirs in a local.
ButtonSizing TQelComboButton::Sizing(const std::u16string& caption) const {
  ButtonSizing sizing;
  sizing.caption = caption;
  sizing.accelChars = host_.AccelChars();
  sizing.dropDownArrow = dropDownArrow_;
  sizing.showsImage = imageIndex_ >= 0 && host_.Images();
  sizing.scale = host_.Scale();
  return sizing;
}

int TQelComboButton::MeasureWidth() const {
  const std::u16string caption = ToU16(caption_);
  return ButtonWidth(Sizing(caption), [this](std::u16string_view text) { return host_.MeasureText(text); });
}

int TQelComboButton::MeasureWidth96() const {
  const std::u16string caption = ToU16(caption_);
  return FixedWidth96(Sizing(caption));
}

// The host gets the new width and does the rest, since a change here moves the buttons to the
// right as well.
void TQelComboButton::Resize() { host_.OnButtonSized(*this, MeasureWidth()); }

void TQelComboButton::SetCaption(const std::wstring& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  // The window text is the caption or, for a button with an icon alone, the hint; SetHint keeps to
  // the same rule.
  if (hwnd()) SetWindowTextW(hwnd(), (caption_.empty() ? hint_ : caption_).c_str());
  Resize();
  Repaint();
  NotifyAccessible(EVENT_OBJECT_NAMECHANGE, hwnd());
}

void TQelComboButton::SetHint(std::wstring hint) {
  hint_ = std::move(hint);
  if (hwnd() && caption_.empty()) SetWindowTextW(hwnd(), hint_.c_str());
}

void TQelComboButton::SetImageIndex(int index) {
  imageIndex_ = index < 0 ? -1 : index;
  Resize();
  Repaint();
}

void TQelComboButton::SetDropDownArrow(bool arrow) {
  dropDownArrow_ = arrow;
  Resize();
  Repaint();
}

void TQelComboButton::SetPopupMenu(HMENU menu) {
  menu_ = menu;
  Resize();
  Repaint();
}

void TQelComboButton::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // With pressed_ cleared, a release that follows a press made before the disabling is no click.
  if (!enabled) hot_ = pressed_ = menuPress_ = arrowHot_ = false;
  if (hwnd()) EnableWindow(hwnd(), enabled);
  Repaint();
  NotifyAccessible(EVENT_OBJECT_STATECHANGE, hwnd());
}

// Paints at once rather than at the next WM_PAINT, so a state shows before a handler or a menu
// loop starts. A button without a window is drawn by the host in its slot.
void TQelComboButton::Repaint() {
  if (hwnd())
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  else
    host_.RepaintButtonArea(*this);
}

void TQelComboButton::Click() {
  if (onClick_) onClick_(*this);
}

void TQelComboButton::RaiseMouseDown(const ComboMouseDown& press) {
  if (onMouseDown_) onMouseDown_(*this, press);
}
void TQelComboButton::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  // While the host is updating nothing is drawn; EndUpdate repaints the button.
  if (host_.UpdateRef() == 0)
    PaintAt(dc, 0, 0);
  else
    host_.NoteSkippedPaint(*this);
  EndPaint(hwnd(), &ps);
}

// Without a window the size is that of the button's slot in the row.
SIZE TQelComboButton::PaintSize() const {
  if (hwnd()) {
    const RECT client = ClientRectOf(hwnd());
    return SIZE{client.right, client.bottom};
  }
  const RECT slot = host_.ButtonRect(host_.IndexOf(this));
  return SIZE{slot.right - slot.left, slot.bottom - slot.top};
}

void TQelComboButton::PaintAt(HDC target, int x, int y) {
  const SIZE size = PaintSize();
  // No buffer of that size, nothing drawn; the target keeps what it showed.
  if (!FitBuffer(buffer_, size.cx, size.cy)) return;
  buffer_.UseFont(host_.Font());
  PaintComboButton(buffer_, *this, host_.ButtonTheme());
  DrawFocus();
  buffer_.CopyTo(target, x, y);
}

bool TQelComboButton::OverArrowPart(int x) const {
  // Measured from the right edge: in a client 60 wide with a scaled arrow of 14, x from 46 on is
  // the arrow.
  return x >= ClientRectOf(hwnd()).right - host_.Scale().Size(kArrowPartWidth);
}

// Windows drops the request once it has sent WM_MOUSELEAVE, so it is made anew each time the
// button turns hot.
void TQelComboButton::TrackLeave() {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd();
  TrackMouseEvent(&track);
}

// The first move over a cold button does the full switch to hot; later ones repaint only when the
// pointer crosses between the main part and the arrow.
void TQelComboButton::OnMouseMove(int x) {
  if (!enabled_ || !Visible()) return;
  if (!hot_) {
    hot_ = true;
    TrackLeave();
    host_.SetMouseIn(true);
    arrowHot_ = menu_ && dropDownArrow_ && OverArrowPart(x);
    if (showUnderlines_) {
      showUnderlines_ = false;
      host_.ClearUnderlines(this);
    }
    Repaint();
    return;
  }
  if (dropDownArrow_ && menu_) {
    const bool overArrow = OverArrowPart(x);
    if (overArrow != arrowHot_) {
      arrowHot_ = overArrow;
      Repaint();
    }
  }
}

void TQelComboButton::OnMouseLeave() {
  hot_ = pressed_ = menuPress_ = arrowHot_ = false;
  // The pointer may have gone straight to another window of the bars, and then the host still
  // counts it as inside.
  host_.SetMouseIn(TQelComboHost::PointerOverComboWindow());
  Repaint();
}

// A menu press is one on a button with a menu and no arrow, on the arrow of a split button, or one
// made by OnMenuHover. Any other press only raises the handler here; its click follows in
// OnLeftButtonUp.
void TQelComboButton::OnLeftButtonDown(const ComboMouseDown& press) {
  if (!enabled_ || !Visible()) return;
  ButtonBusyScope busy(busy_, retired_, host_.hwnd());
  pressed_ = true;
  menuPress_ = menu_ && (!dropDownArrow_ || OverArrowPart(press.point.x) || hoverPress_);
  // Holds for a single press, or a later real press on the main part of a split button would open
  // its menu.
  hoverPress_ = false;
  if (!menuPress_) {
    showUnderlines_ = false;
    host_.ClearUnderlines(this);
    Repaint();
    RaiseMouseDown(press);
    return;
  }
  if (menuOpen_) {
    // The press that closes the button's own menu does not open it again.
    menuOpen_ = pressed_ = menuPress_ = false;
    Repaint();
    return;
  }
  // The owner hears of the press before the menu opens, with no keys and point 0,0 as for a
  // keyboard press. It may rebuild the row in answer, hence the test that follows.
  RaiseMouseDown({VK_LBUTTON, 0, {0, 0}});
  if (retired_) return;
  showUnderlines_ = false;
  host_.ClearUnderlines(this);
  Repaint();
  // Set before the menu's loop starts, so that OnMenuHover and a press arriving meanwhile know
  // that the menu is open.
  menuOpen_ = true;
  ShowMenu();
}

void TQelComboButton::OnLeftButtonUp(POINT point) {
  // Taken before the flags are cleared: the button is repainted as released first, and the handler
  // runs last because it may change the row.
  const bool click = pressed_ && !menuPress_ && enabled_;
  pressed_ = menuPress_ = false;
  Repaint();
  const RECT client = ClientRectOf(hwnd());
  if (click && PtInRect(&client, point)) {
    ButtonBusyScope busy(busy_, retired_, host_.hwnd());
    Click();
  }
}

// Opens the menu as a press would, without a pointer: the button is made to look hot and pressed,
// and ShowMenu corrects that from the real pointer position once the menu has closed.
void TQelComboButton::PressFromKeyboard() {
  ButtonBusyScope busy(busy_, retired_, host_.hwnd());
  RaiseMouseDown({VK_LBUTTON, 0, {0, 0}});
  if (retired_) return;
  showUnderlines_ = false;
  host_.ClearUnderlines(this);
  hot_ = pressed_ = true;
  host_.SetMouseIn(true);
  Repaint();
  menuOpen_ = true;
  ShowMenu();
}

// Returns whether a press was made. The button whose own menu is open refuses, as does one the
// pointer is not really over.
bool TQelComboButton::OnMenuHover() {
  if (!menu_ || !enabled_ || !Visible() || menuOpen_) return false;
  POINT pt{};
  RECT bounds{};
  if (!GetCursorPos(&pt) || !GetWindowRect(hwnd(), &bounds) || !PtInRect(&bounds, pt)) return false;
  // A real press at the pointer: it closes the open menu and, put back into the queue
  // after that menu's loop, reaches this button as a menu press.
  hoverPress_ = true;
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  return true;
}

void TQelComboButton::ShowMenu() {
  ButtonBusyScope busy(busy_, retired_, host_.hwnd());
  ++host_.menuSession_;
  GetCursorPos(&host_.menuOpenCursor_);
  // The handler may fill or replace the menu, or retire the button, so all of that is tested only
  // after it.
  if (onMenuPopup_) onMenuPopup_(*this);
  if (menu_ && !retired_ && hwnd()) {
    const RECT bounds = BoundsInParent(hwnd());
    // A split button's menu starts 36 pixels (at 96 DPI) left of its right edge: with the edge at
    // 200 it opens at x = 164, and at 120 DPI, where 36 becomes 45, at 155. Other menus start at
    // the left edge.
    POINT at{dropDownArrow_ ? bounds.right - host_.Scale().Size(36) : bounds.left, bounds.bottom};
    ClientToScreen(host_.hwnd(), &at);
    TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, host_.MenuOwner(),
                   nullptr);
  }
  // TrackPopupMenu returns only when the menu has closed, so from here on the button is back at
  // rest.
  menuOpen_ = pressed_ = menuPress_ = false;
  if (!hwnd()) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  // While the menu was open its loop took the mouse messages, so hot is worked out from the window
  // now under the pointer.
  hot_ = WindowFromPoint(cursor) == hwnd();
  if (hot_)
    TrackLeave();
  else
    arrowHot_ = false;
  showUnderlines_ = false;
  host_.ClearUnderlines(this);
  host_.SetMouseIn(TQelComboHost::PointerOverComboWindow());
  Repaint();
  RequeuePendingMouseMessages();
}

void TQelComboButton::RequeuePendingMouseMessages() {
  // The press that closed the menu is still queued; on this button it must not open the
  // menu again, anywhere else it must not be lost.
  std::vector<MSG> pending;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_REMOVE)) pending.push_back(msg);
  // Posted back only after the queue has been emptied; posting inside the loop above would feed it
  // its own messages without end.
  for (const MSG& m : pending) {
    // Only presses on this button are dropped. A release here goes back too and does no more than
    // repaint, as pressed_ is already false.
    if (IsPressMessage(m.message) && m.hwnd == hwnd()) continue;
    PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
  }
}

LRESULT TQelComboButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // Means something for mouse messages only; the other cases do not use it.
  const POINT point = PointOf(lp);
  switch (msg) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_PRINTCLIENT:
      // Draws even while the host is updating, since the caller wants the picture now in its own
      // device context.
      PaintAt(reinterpret_cast<HDC>(wp), 0, 0);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased: PaintAt covers the whole client area from the buffer, and
      // erasing first would flicker.
      return 1;
    case WM_SIZE:
      FitBuffer(buffer_, LOWORD(lp), HIWORD(lp));
      InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    case WM_THEMECHANGED:
      host_.ForgetButtonTheme();
      Repaint();
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(point.x);
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftButtonDown({VK_LBUTTON, wp, point});
      return 0;
    case WM_LBUTTONUP:
      OnLeftButtonUp(point);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (enabled_ && Visible()) {
        ButtonBusyScope busy(busy_, retired_, host_.hwnd());
        // Right and middle presses are only reported; they change no look and lead to no click.
        RaiseMouseDown({msg == WM_RBUTTONDOWN ? UINT{VK_RBUTTON} : UINT{VK_MBUTTON}, wp, point});
      }
      return 0;
    case CB_MENUHOVER:
      return OnMenuHover() ? 1 : 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Repaint();
      return 0;
    case WM_KEYDOWN:
      OnKey(wp);
      return 0;
    case WM_GETOBJECT: {
      LRESULT answer = 0;
      if (accessibility_->Answer(wp, lp, answer)) return answer;
      return Default(msg, wp, lp);
    }
    case CB_ACCESSIBLEACTION:
      // Tested again on arrival, as the button may have been disabled or hidden since the message
      // was posted.
      if (enabled_ && Visible()) PressAsKeyboard(wp != 0);
      return 0;
    case CB_UNDERLINES:
      // The button whose window is named in lParam leaves its own underlines as they are; the
      // others repaint only on a real change.
      if (reinterpret_cast<HWND>(lp) != hwnd() && showUnderlines_ != (wp != 0)) {
        showUnderlines_ = wp != 0;
        Repaint();
      }
      return 0;
    default:
      return Default(msg, wp, lp);
  }
}

}  // namespace qel
