#include "chrome/ComboHost.h"

#include "win/Looks.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "chrome/AeroEdit.h"
#include "chrome/ComboAccessible.h"
#include "chrome/ComboPaint.h"
#include "win/Text.h"

namespace qel {

namespace {

constexpr UINT_PTR kMenuHoverTimerId = 1;

bool HasClass(HWND hwnd, const wchar_t* className) {
  wchar_t name[64] = {};
  return hwnd && GetClassNameW(hwnd, name, 64) > 0 && std::wcscmp(name, className) == 0;
}

wchar_t UpperChar(wchar_t ch) {
  return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(ULONG_PTR{ch}))));
}

// The signed client coordinates of a mouse message (GET_X_LPARAM without windowsx.h,
// whose macros take over names such as SelectFont).
POINT PointOf(LPARAM lp) {
  return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

// An empty rectangle gives the default size at its top-left corner.
RECT HostRect(const RECT& rect) {
  if (rect.right > rect.left && rect.bottom > rect.top) return rect;
  return RECT{rect.left, rect.top, rect.left + TQelComboHost::kDefaultWidth, rect.top + TQelComboHost::kDefaultHeight};
}

}  // namespace

bool TQelComboHost::PointerOverComboWindow() {
  POINT pt{};
  if (!GetCursorPos(&pt)) return false;
  HWND under = WindowFromPoint(pt);
  return HasClass(under, TQelComboButton::kClassName) || HasClass(under, kClassName);
}

TQelComboHost::TQelComboHost()
    : accessibility_(std::make_unique<ComboHostAccessibility>(*this)),
      fontColor_(ColorRefOf(CurrentPalette().captionText)) {}

TQelComboHost::~TQelComboHost() {
  if (hwnd()) KillTimer(hwnd(), kMenuHoverTimerId);
  buttons_.clear();
  retired_.clear();
  spares_.clear();
}

HWND TQelComboHost::RootWindow() const {
  const HWND parent = deferred_.Parent();
  return parent ? GetAncestor(parent, GA_ROOT) : nullptr;
}

HTHEME TQelComboHost::ButtonTheme() {
  if (!buttonThemeOpened_ && RootWindow()) {
    buttonThemeOpened_ = true;
    buttonTheme_.reset(glass::OpenTheme(RootWindow(), L"COMBOBOX"));
  }
  return buttonTheme_.get();
}

void TQelComboHost::ForgetButtonTheme() {
  buttonTheme_.reset();
  buttonThemeOpened_ = false;
}

bool TQelComboHost::Create(HWND parent, const RECT& rect) {
  composition_ = glass::CompositionEnabled();
  return MakeWindowAt(parent, HostRect(rect));
}

void TQelComboHost::CreateLater(HWND parent, const RECT& rect) {
  composition_ = glass::CompositionEnabled();
  deferred_.Defer(parent, HostRect(rect));
}

bool TQelComboHost::MakeWindow() {
  if (hwnd()) return true;
  if (!deferred_.Waiting() || !MakeWindowAt(deferred_.Parent(), deferred_.Bounds())) return false;
  deferred_.WindowMade();
  // The buttons added meanwhile get their windows now, unless they are to wait further.
  if (deferWindows_)
    SyncButtonWindows();
  else
    MakeButtonWindows();
  return true;
}

bool TQelComboHost::MakeWindowAt(HWND parent, const RECT& rect) {
  if (!RegisterWindowClass(kClassName, 0)) return false;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (!CreateWindowOf(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, rect.left,
                      rect.top, width, height, parent))
    return false;
  // Runs for the host's whole life; it acts only while one of its menus is open.
  SetTimer(hwnd(), kMenuHoverTimerId, kMenuHoverMs, nullptr);
  buffer_.Resize(width, height);
  return true;
}

void TQelComboHost::SetBounds(const RECT& bounds) {
  // Resized, as WM_SIZE would: its buttons fitted into the new width.
  if (deferred_.SetBounds(bounds)) FitButtons();
}

void TQelComboHost::PaintInParent(HDC parentDc) {
  if (updateRef_ > 0) return;
  deferred_.PaintInParent(parentDc, [this](HDC dc, int x, int y) { PaintAt(dc, x, y); });
}


TQelComboButton* TQelComboHost::AddButton(const std::wstring& caption, const std::wstring& hint, HMENU menu,
                                          int imageIndex, bool dropDownArrow, ButtonHandler onClick) {
  return InsertButton(0, caption, hint, menu, imageIndex, dropDownArrow, std::move(onClick));
}

TQelComboButton* TQelComboHost::InsertButton(int index, const std::wstring& caption, const std::wstring& hint,
                                             HMENU menu, int imageIndex, bool dropDownArrow, ButtonHandler onClick) {
  if (!Exists()) return nullptr;
  index = std::clamp(index, 0, ButtonCount());
  std::unique_ptr<TQelComboButton> button;
  const bool reused = !spares_.empty();
  if (reused) {
    button = std::move(spares_.back());
    spares_.pop_back();
    button->Reuse(caption);
  } else {
    button.reset(new TQelComboButton(*this, caption));
  }
  button->hint_ = hint;
  button->menu_ = menu;
  button->imageIndex_ = imageIndex < 0 ? -1 : imageIndex;
  button->dropDownArrow_ = dropDownArrow;
  button->onClick_ = std::move(onClick);
  const int width = button->MeasureWidth();
  if (!button->hwnd() && !deferWindows_ && hwnd() && !button->Create(width)) return nullptr;
  const std::wstring& text = caption.empty() && !hint.empty() ? hint : caption;
  if (button->hwnd() && (reused || text != caption)) SetWindowTextW(button->hwnd(), text.c_str());
  TQelComboButton* added = button.get();
  added->paintPending_ = updateRef_ > 0;
  if (updateRef_ > 0) paintPending_ = true;
  row_.InsertButton(index, width, button->MeasureWidth96());
  buttons_.insert(buttons_.begin() + index, std::move(button));
  row_.LayoutButtons();
  // A row built inside BeginUpdate is fitted whole and its windows moved once, at
  // EndUpdate (the breadcrumb is built whole at every navigation): fitting it button by
  // button would hide crumbs in the middle instead of those next to the root.
  if (updateRef_ > 0) return added;
  row_.FitButtons(ClientArea().right);
  SyncButtonWindows();
  return added;
}

void TQelComboHost::RemoveButtonsFrom(int index) {
  index = std::clamp(index, 0, ButtonCount());
  for (auto it = buttons_.begin() + index; it != buttons_.end(); ++it) {
    auto& button = *it;
    if (button->busy_ > 0) {
      // Its menu or a handler of its own is still running further up the stack.
      button->retired_ = true;
      ShowWindow(button->hwnd(), SW_HIDE);
      retired_.push_back(std::move(button));
    } else if (updateRef_ > 0) {
      spares_.push_back(std::move(button));
    }
  }
  if (index < ButtonCount() && updateRef_ > 0) paintPending_ = true;
  buttons_.erase(buttons_.begin() + index, buttons_.end());
  row_.RemoveButtonsFrom(index);
}

void TQelComboHost::NoteSkippedPaint(TQelComboButton& button) { button.paintPending_ = true; }

void TQelComboHost::DisposeRetired() {
  std::erase_if(retired_, [](const std::unique_ptr<TQelComboButton>& b) { return b->busy_ == 0; });
}

void TQelComboHost::MakeButtonWindows() {
  deferWindows_ = false;
  if (!hwnd()) return;
  for (int i = 0; i < ButtonCount(); ++i) {
    TQelComboButton& button = *buttons_[static_cast<size_t>(i)];
    if (button.hwnd() || !button.Create(row_.At(i).width)) continue;
    const std::wstring& text = button.caption_.empty() ? button.hint_ : button.caption_;
    if (text != button.caption_) SetWindowTextW(button.hwnd(), text.c_str());
    if (!button.enabled_) EnableWindow(button.hwnd(), FALSE);
  }
  SyncButtonWindows();
  NotifyAccessible(EVENT_OBJECT_REORDER, hwnd());
}

void TQelComboHost::SyncButtonWindows() {
  bool windowless = false;
  for (int i = 0; i < ButtonCount(); ++i) {
    const RowButton& slot = row_.At(i);
    HWND button = buttons_[static_cast<size_t>(i)]->hwnd();
    if (!button) {
      windowless = true;
      continue;
    }
    const RECT bounds = BoundsInParent(button);
    const bool placed = bounds.left == slot.left && bounds.top == ButtonTop() &&
                        bounds.right - bounds.left == slot.width && bounds.bottom - bounds.top == ButtonHeight();
    const bool shown = (GetWindowLongW(button, GWL_STYLE) & WS_VISIBLE) != 0;
    if (placed && shown == slot.visible) continue;
    // A button only moved keeps its pixels; one resized or shown paints anew.
    const bool sized = bounds.right - bounds.left == slot.width && bounds.bottom - bounds.top == ButtonHeight();
    if (!sized || (slot.visible && !shown)) buttons_[static_cast<size_t>(i)]->paintPending_ = true;
    paintPending_ = true;
    SetWindowPos(button, nullptr, slot.left, ButtonTop(), slot.width, ButtonHeight(),
                 SWP_NOZORDER | SWP_NOACTIVATE | (slot.visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  // Buttons drawn by the host move with its next paint.
  if (windowless) deferred_.Invalidate();
  // The first button's arrow shows the chevron while buttons are hidden.
  if (auto first = row_.FirstShown()) buttons_[static_cast<size_t>(*first)]->Repaint();
}

void TQelComboHost::LayoutButtons() {
  row_.LayoutButtons();
  SyncButtonWindows();
}

void TQelComboHost::PackButtons() {
  row_.PackButtons();
  SyncButtonWindows();
}

void TQelComboHost::FitButtons() {
  if (Exists() && row_.FitButtons(ClientArea().right)) SyncButtonWindows();
}

void TQelComboHost::AutoWidth() {
  if (!hwnd()) {
    RECT place = deferred_.Bounds();
    place.right = place.left + row_.AutoWidth();
    if (deferred_.Waiting()) SetBounds(place);
    return;
  }
  SetWindowPos(hwnd(), nullptr, 0, 0, row_.AutoWidth(), ClientArea().bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TQelComboHost::HideAllButtons() {
  row_.HideAllButtons();
  SyncButtonWindows();
}

void TQelComboHost::SetButtonVisible(int index, bool visible) {
  if (!row_.IsValidIndex(index)) return;
  row_.SetVisible(index, visible);
  if (HWND button = buttons_[static_cast<size_t>(index)]->hwnd())
    ShowWindow(button, visible ? SW_SHOWNA : SW_HIDE);
  else
    deferred_.Invalidate();
}

void TQelComboHost::SetButtonVisible(TQelComboButton* button, bool visible) {
  SetButtonVisible(IndexOf(button), visible);
}

TQelComboButton* TQelComboHost::ButtonAt(int index) const {
  return row_.IsValidIndex(index) ? buttons_[static_cast<size_t>(index)].get() : nullptr;
}

int TQelComboHost::IndexOf(const TQelComboButton* button) const {
  for (int i = 0; i < ButtonCount(); ++i)
    if (buttons_[static_cast<size_t>(i)].get() == button) return i;
  return -1;
}

bool TQelComboHost::IsButtonShown(const TQelComboButton* button) const {
  const int index = IndexOf(button);
  return index >= 0 && row_.At(index).visible;
}

RECT TQelComboHost::ButtonRect(int index) const {
  if (!row_.IsValidIndex(index)) return RECT{};
  const RowButton& slot = row_.At(index);
  return RECT{slot.left, ButtonTop(), slot.right(), ButtonTop() + ButtonHeight()};
}

TQelComboButton* TQelComboHost::NextButton(const TQelComboButton* button) const {
  const int index = IndexOf(button);
  return index < 0 ? nullptr : ButtonAt(index + 1);
}

void TQelComboHost::OnButtonSized(TQelComboButton& button, int width) {
  const int index = IndexOf(&button);
  if (index < 0) return;
  row_.SetWidth(index, width, button.MeasureWidth96());
  LayoutButtons();
}

void TQelComboHost::RemeasureButtons() {
  for (int i = 0; i < ButtonCount(); ++i) {
    const TQelComboButton& button = *buttons_[static_cast<size_t>(i)];
    row_.SetWidth(i, button.MeasureWidth(), button.MeasureWidth96());
  }
  LayoutButtons();
  FitButtons();
  RepaintAll();
}

void TQelComboHost::BeginUpdate() { ++updateRef_; }

void TQelComboHost::EndUpdate() {
  if (updateRef_ == 0) return;
  if (--updateRef_ > 0 || !Exists()) return;
  spares_.clear();
  row_.FitButtons(ClientArea().right);
  SyncButtonWindows();
  if (hwnd()) {
    if (std::exchange(paintPending_, false))
      RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    for (auto& button : buttons_) {
      if (!button->paintPending_) continue;
      button->paintPending_ = false;
      if (button->hwnd()) button->Repaint();
    }
  } else {
    deferred_.Invalidate();
  }
  NotifyAccessible(EVENT_OBJECT_REORDER, hwnd());
}


void TQelComboHost::SetAccelChars(bool accelChars) {
  accelChars_ = accelChars;
  RemeasureButtons();
}

void TQelComboHost::SetAutoHide(bool autoHide) {
  row_.SetAutoHide(autoHide);
  FitButtons();
}

void TQelComboHost::SetImages(HIMAGELIST images) {
  images_ = images;
  RemeasureButtons();
}

void TQelComboHost::SetScale(DpiScale scale) {
  if (scale == row_.Scale()) return;
  row_.SetScale(scale);
  RemeasureButtons();
}

void TQelComboHost::SetFont(HFONT font) {
  font_ = font;
  RemeasureButtons();
}

HFONT TQelComboHost::Font() const {
  return font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void TQelComboHost::SetFontColor(COLORREF color) {
  if (color == fontColor_) return;
  fontColor_ = color;
  RepaintAll();
}

void TQelComboHost::SetMouseIn(bool mouseIn) {
  if (mouseIn == mouseIn_) return;
  mouseIn_ = mouseIn;
  if (!editMode_) RepaintAll();
}

void TQelComboHost::SetEditMode(bool editMode) {
  editMode_ = editMode;
  RepaintAll();
}

void TQelComboHost::SetComposition(bool composition) {
  composition_ = composition;
  RepaintAll();
}

void TQelComboHost::SetGlassQuery(GlassQuery query) {
  glassQuery_ = std::move(query);
  RepaintAll();
}

bool TQelComboHost::GlassOn() const { return glassQuery_ ? glassQuery_() : glass::CompositionEnabled(); }

uint32_t TQelComboHost::ButtonBackgroundArgb() const {
  const Palette& palette = CurrentPalette();
  return (mouseIn_ || editMode_ || !GlassOn()) ? palette.barOpaque : palette.barGlass;
}

HWND TQelComboHost::MenuOwner() const {
  return menuOwner_ ? menuOwner_ : RootWindow();
}

void TQelComboHost::RepaintButtonArea(const TQelComboButton& button) {
  const int index = IndexOf(&button);
  if (index < 0) return;
  if (!hwnd()) {
    deferred_.Invalidate();
    return;
  }
  const RECT area = ButtonRect(index);
  RedrawWindow(hwnd(), &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TQelComboHost::RepaintAll() {
  if (hwnd())
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  else
    deferred_.Invalidate();
}

// On the host's own context, which every button's caption is measured on: the screen's
// context was taken and let go for each.
int TQelComboHost::MeasureText(std::u16string_view text) const {
  HDC dc = buffer_.TextDc(Font());
  if (!dc) return 0;
  SIZE size{};
  GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &size);
  return size.cx;
}


void TQelComboHost::ShowUnderlines() {
  for (auto& button : buttons_) {
    if (button->showUnderlines_) continue;
    button->showUnderlines_ = true;
    button->Repaint();
  }
}

void TQelComboHost::HideUnderlines() {
  for (auto& button : buttons_) SendMessageW(button->hwnd(), CB_UNDERLINES, 0, 0);
}

void TQelComboHost::ClearUnderlines(TQelComboButton* sender) {
  for (auto& button : buttons_)
    if (button.get() != sender)
      SendMessageW(button->hwnd(), CB_UNDERLINES, 0, reinterpret_cast<LPARAM>(sender ? sender->hwnd() : nullptr));
}

bool TQelComboHost::HandleAccelChar(wchar_t ch) {
  if (!accelChars_ || ch == 0) return false;
  const wchar_t wanted = UpperChar(ch);
  for (auto& button : buttons_) {
    const auto accel = AccelCharOf(ToU16(button->caption_));
    if (!accel || UpperChar(static_cast<wchar_t>(*accel)) != wanted) continue;
    if (!button->enabled_ || !button->Visible() || button->menuOpen_) continue;
    button->PressFromKeyboard();
    return true;
  }
  return false;
}

bool TQelComboHost::PreTranslateMessage(const MSG& msg) {
  if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_MENU) {
    ShowUnderlines();
    return false;
  }
  if (msg.message == WM_SYSCHAR) return HandleAccelChar(static_cast<wchar_t>(msg.wParam));
  return false;
}

void TQelComboHost::PaintAt(HDC target, int x, int y) {
  const RECT area = ClientArea();
  if (!FitBuffer(buffer_, area.right, area.bottom)) return;
  PaintComboHost(buffer_, *this);
  for (int i = 0; i < ButtonCount(); ++i) {
    TQelComboButton& button = *buttons_[static_cast<size_t>(i)];
    const RowButton& slot = row_.At(i);
    // Copied over the bar as the button's window would cover it.
    if (!button.hwnd() && slot.visible) button.PaintAt(buffer_.dc(), slot.left, ButtonTop());
  }
  buffer_.CopyTo(target, x, y);
}

// A press made while the buttons were drawn by the host reached the host: it goes on to the
// button whose window stands there now. Other presses never reach the host over a button.
bool TQelComboHost::ForwardToButton(UINT msg, WPARAM wp, POINT point) {
  for (int i = 0; i < ButtonCount(); ++i) {
    HWND button = buttons_[static_cast<size_t>(i)]->hwnd();
    const RECT bounds = ButtonRect(i);
    if (!button || !row_.At(i).visible || !PtInRect(&bounds, point)) continue;
    SendMessageW(button, msg, wp, MAKELPARAM(point.x - bounds.left, point.y - bounds.top));
    return true;
  }
  return false;
}

void TQelComboHost::PaintTo(HDC target) {
  if (hwnd()) PaintAt(target, 0, 0);
}

void TQelComboHost::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  if (updateRef_ == 0)
    PaintTo(dc);
  else
    paintPending_ = true;
  EndPaint(hwnd(), &ps);
}

void TQelComboHost::OnMenuHoverTimer() {
  const bool menuOpen = std::any_of(buttons_.begin(), buttons_.end(), [](const auto& b) { return b->menuOpen_; });
  if (!menuOpen) return;
  // As in a menu bar, resting on another button switches only once the pointer has moved
  // since the menu opened: a pointer left there before a menu opened from the keyboard
  // does not take it away.
  POINT cursor{};
  GetCursorPos(&cursor);
  if (hoverArmedSession_ != menuSession_) {
    if (cursor.x == menuOpenCursor_.x && cursor.y == menuOpenCursor_.y) return;
    hoverArmedSession_ = menuSession_;
  }
  // One hover press per shown menu while it is on its way. Timers come only once the queue
  // holds no input, so a menu still open well after its press means the press was swallowed
  // (a press sent while the menu was still opening is): then one more is sent.
  const ULONGLONG now = GetTickCount64();
  if (hoverSentSession_ == menuSession_ && now - hoverSentAt_ < kHoverRetryMs) return;
  bool sent = false;
  for (auto& button : buttons_) sent = SendMessageW(button->hwnd(), CB_MENUHOVER, 0, 0) != 0 || sent;
  if (sent) {
    hoverSentSession_ = menuSession_;
    hoverSentAt_ = now;
  }
}

void TQelComboHost::OnMouseMove() {
  if (!trackingLeave_) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hwnd();
    trackingLeave_ = TrackMouseEvent(&track) != FALSE;
  }
  SetMouseIn(true);
}

LRESULT TQelComboHost::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  const POINT point = PointOf(lp);
  switch (msg) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_PRINTCLIENT:
      PaintTo(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      FitBuffer(buffer_, LOWORD(lp), HIWORD(lp));
      FitButtons();
      InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wp));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(Font());
    case WM_GETOBJECT: {
      LRESULT answer = 0;
      if (accessibility_->Answer(wp, lp, answer)) return answer;
      return Default(msg, wp, lp);
    }
    case WM_TIMER:
      if (wp == kMenuHoverTimerId) OnMenuHoverTimer();
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove();
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      SetMouseIn(PointerOverComboWindow());
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      if (ForwardToButton(msg, wp, point)) return 0;
      if (msg == WM_LBUTTONDOWN) clickArmed_ = true;
      const UINT button = msg == WM_LBUTTONDOWN ? VK_LBUTTON : msg == WM_RBUTTONDOWN ? VK_RBUTTON : VK_MBUTTON;
      if (onMouseDown_) onMouseDown_(*this, {button, wp, point});
      return 0;
    }
    case WM_LBUTTONUP: {
      if (ForwardToButton(msg, wp, point)) return 0;
      const RECT client = ClientArea();
      const bool click = clickArmed_ && PtInRect(&client, point);
      clickArmed_ = false;
      if (click && onClick_) onClick_(*this);
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (TQelAeroEdit* edit = TQelAeroEdit::FromHandle(reinterpret_cast<HWND>(lp)))
        return reinterpret_cast<LRESULT>(edit->OnCtlColor(reinterpret_cast<HDC>(wp)));
      return SendMessageW(GetParent(hwnd()), msg, wp, lp);
    case WM_COMMAND:
    case WM_NOTIFY:
      // Notifications of the edits laid over the bar go where the menus' commands go.
      if (HWND owner = MenuOwner(); owner && owner != hwnd()) return SendMessageW(owner, msg, wp, lp);
      return 0;
    case CB_DISPOSERETIRED:
      DisposeRetired();
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd(), kMenuHoverTimerId);
      return Default(msg, wp, lp);
    default:
      return Default(msg, wp, lp);
  }
}

}  // namespace qel
