/*
 * Draws and runs a bar of buttons that click or open menus, and an edit that paints opaquely on
 * glass. The host keeps its buttons and a row model under the same indexes: the model holds
 * widths, places and visibility, and SyncButtonWindows carries them to the button windows. Buttons
 * reach back to the host for font, theme and images, so it must outlive them. A row rebuilt
 * between BeginUpdate and EndUpdate reuses its old buttons and is fitted once. Handlers may clear
 * the row while a button's code is still running, so such buttons are retired first and destroyed
 * later.
 */
#include "chrome/AeroMenubar.h"

#include <vssym32.h>

#include <algorithm>
#include <cwchar>
#include <utility>

#include "win/Text.h"

namespace qel {

namespace {

// The caption as drawn. Without underlines the "&" marks are taken out here rather than
// left to DT_HIDEPREFIX, which some text drawing (Wine's among it) ignores.
std::wstring ShownCaption(const std::wstring& caption, bool accelChars, bool underlines, UINT& format) {
  // Here "&" is ordinary text, and DT_NOPREFIX keeps DrawText from swallowing it. The format is
  // changed in place, so the returned text must be drawn with that same format.
  if (!accelChars) {
    format |= DT_NOPREFIX;
    return caption;
  }
  // The marks stay in and the format is left alone, so DrawText itself turns them into underlines.
  if (underlines) return caption;
  format |= DT_NOPREFIX;
  std::wstring shown;
  for (size_t i = 0; i < caption.size(); ++i) {
    // A mark is skipped and the character after it kept: "&File" gives "File" and "A&&B" gives
    // "A&B". A lone "&" at the very end has nothing to mark and is kept.
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
    shown.push_back(caption[i]);
  }
  return shown;
}


// Theme parts of the "COMBOBOX" class the buttons draw with.
constexpr int kPartDropDownButton = CP_DROPDOWNBUTTON;  // 1
constexpr int kPartBorder = CP_BORDER;                  // 4: the caption's text part
constexpr int kPartReadOnly = CP_READONLY;              // 5: the button face

constexpr UINT_PTR kMenuHoverTimerId = 1;
// Posted to a host when a button it took out of the row while busy may be destroyed.
constexpr UINT kDisposeRetiredMsg = WM_USER + 0x201;

// The alpha is full because glyph pixels are written straight into the buffer without blending;
// with alpha 0 they would vanish on glass.
constexpr uint32_t kGlyphArgb = 0xFF000000;

// A COLORREF keeps red in its lowest byte and ARGB keeps blue there, so the channels change
// places: RGB(233, 240, 248) becomes 0xFFE9F0F8.
uint32_t OpaqueArgb(COLORREF color) {
  return 0xFF000000u | (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) | GetBValue(color);
}

enum class Glyph { kArrow, kChevron, kArrowDown };

// Pixels outside the canvas are dropped, so a glyph on a very narrow button is cut off instead of
// writing past the buffer.
void PutPixel(ArgbCanvas& canvas, int x, int y, uint32_t argb) {
  if (x >= 0 && y >= 0 && x < canvas.width && y < canvas.height) canvas.pixels[y * canvas.width + x] = argb;
}

// The three glyphs: any black shapes of the sizes the bars expect will do.
void DrawGlyph(PaintBuffer& buffer, Glyph glyph, int x, int y) {
  ArgbCanvas canvas = buffer.Canvas();
  switch (glyph) {
    // The rows are 1, 2, 3, 4, 3, 2 and 1 pixels wide from top to bottom.
    case Glyph::kArrow:  // a triangle pointing right, 4 wide and 7 high
      for (int r = 0; r < 7; ++r)
        for (int c = 0; c <= std::min(r, 6 - r); ++c) PutPixel(canvas, x + c, y + r, kGlyphArgb);
      break;
    case Glyph::kChevron:  // a double chevron pointing left, 8 wide and 5 high
      for (int r = 0; r < 5; ++r) {
        // The indent runs 2, 1, 0, 1, 2 down the rows. The middle row sets columns 0, 1, 4 and 5,
        // and the outer rows set 2, 3, 6 and 7.
        const int d = r < 2 ? 2 - r : r - 2;
        for (int c : {d, d + 1, d + 4, d + 5}) PutPixel(canvas, x + c, y + r, kGlyphArgb);
      }
      break;
    case Glyph::kArrowDown:  // a triangle pointing down, 7 wide and 4 high
      for (int r = 0; r < 4; ++r)
        for (int c = r; c <= 6 - r; ++c) PutPixel(canvas, x + c, y + r, kGlyphArgb);
      break;
  }
}

// A GDI fill: the alpha bytes become 0.
void FillPlain(PaintBuffer& buffer, const RECT& rect, COLORREF color) {
  unique_hbrush brush(CreateSolidBrush(color));
  FillRect(buffer.dc(), &rect, brush.get());
}

// Source-over of a straight ARGB colour, as a GDI+ solid brush does on the buffer.
void FillArgb(PaintBuffer& buffer, const RECT& rect, uint32_t argb) {
  buffer.Canvas().Fill(rect.left, rect.top, rect.right, rect.bottom, argb);
}

// A 1-pixel frame whose four edges do not overlap, so a translucent colour blends once.
void FrameArgb(PaintBuffer& buffer, const RECT& rect, uint32_t argb) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  ArgbCanvas canvas = buffer.Canvas();
  canvas.HorizontalLine(rect.left, rect.right, rect.top, argb);
  // The second horizontal and the second vertical are skipped when the frame is one pixel high or
  // wide, where they would blend over the first. In a frame 10 wide and 5 high the horizontals
  // take rows 0 and 4, and the verticals rows 1 to 3.
  if (rect.bottom - rect.top > 1) canvas.HorizontalLine(rect.left, rect.right, rect.bottom - 1, argb);
  canvas.VerticalLine(rect.left, rect.top + 1, rect.bottom - 1, argb);
  if (rect.right - rect.left > 1) canvas.VerticalLine(rect.right - 1, rect.top + 1, rect.bottom - 1, argb);
}

// Makes the buffer `width` by `height` when it is not already.
bool FitBuffer(PaintBuffer& buffer, int width, int height) {
  // An empty size gives false, and the callers that paint then skip drawing altogether.
  if (width <= 0 || height <= 0) return false;
  // A buffer of the right size is kept, so repainting on every hover change allocates nothing. The
  // check of the device context covers a buffer that was never made.
  if (buffer.dc() && buffer.width() == width && buffer.height() == height) return true;
  return buffer.Resize(width, height);
}

// The same, to the control's client area.
bool FitBuffer(PaintBuffer& buffer, HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return FitBuffer(buffer, client.right, client.bottom);
}

bool HasClass(HWND hwnd, const wchar_t* className) {
  wchar_t name[64] = {};
  return hwnd && GetClassNameW(hwnd, name, 64) > 0 && std::wcscmp(name, className) == 0;
}

// The pointer rests on a bar or one of its buttons (of any bar of this process).
bool PointerOverComboWindow() {
  // Asked when the pointer leaves a window and when a menu closes: moving from one button to the
  // next then keeps the bar in its hovered look instead of flashing it off and on.
  POINT pt{};
  if (!GetCursorPos(&pt)) return false;
  HWND under = WindowFromPoint(pt);
  return HasClass(under, TQelComboButton::kClassName) || HasClass(under, TQelComboHost::kClassName);
}

wchar_t UpperChar(wchar_t ch) {
  // CharUpperW takes a single character in place of a string when the upper part of the pointer
  // value is zero, and returns the converted character the same way.
  return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(ULONG_PTR{ch}))));
}

// Releases are left out on purpose: RequeuePendingMouseMessages drops only presses, and a release
// must still reach its window.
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
  // The cast to short keeps the sign: a low word of 0xFFFB is -5, a point left of the window, and
  // not 65531.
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
  // The counter and the retired flag are references into the button, so the button must live until
  // the scope ends. Scopes nest: a press holds one and ShowMenu adds another.
  ButtonBusyScope(int& depth, const bool& retired, HWND host) : depth_(depth), retired_(retired), host_(host) {
    ++depth_;
  }
  ~ButtonBusyScope() {
    // Only the outermost scope reports. The message is posted and not sent, because the button's
    // own functions are still on the stack here and destroying it now would pull the object from
    // under them.
    if (--depth_ == 0 && retired_ && IsWindow(host_)) PostMessageW(host_, kDisposeRetiredMsg, 0, 0);
  }
  ButtonBusyScope(const ButtonBusyScope&) = delete;
  ButtonBusyScope& operator=(const ButtonBusyScope&) = delete;

 private:
  int& depth_;
  const bool& retired_;
  HWND host_;
};

}  // namespace

// ---- TQelComboButton ----------------------------------------------------------------

TQelComboButton::TQelComboButton(TQelComboHost& host, std::wstring caption)
    : host_(host), caption_(std::move(caption)) {}

TQelComboButton::~TQelComboButton() = default;

bool TQelComboButton::Create(int width) {
  // The host's window must exist already, since it becomes the parent. The button is created
  // hidden; SyncButtonWindows places and shows it once the row is laid out.
  if (!RegisterWindowClass(kClassName, 0)) return false;
  if (!CreateWindowOf(kClassName, caption_.c_str(), WS_CHILD | WS_CLIPSIBLINGS, 0, 0, kTop, width, kHeight,
                      host_.hwnd()))
    return false;
  buffer_.Resize(width, kHeight);
  buffer_.UseFont(host_.Font());
  return true;
}

// Brings a spare button back to the state of a new one while keeping its window and buffer.
// Anything left over, such as an old handler or a hover flag, would show up on the next button
// made from it. The busy count and retired flag need no reset, as ClearButtons makes spares only
// of buttons that are not busy.
void TQelComboButton::Reuse(std::wstring caption) {
  // Without this the mouse would stay captured by a button that now stands for something else.
  if (hwnd() && GetCapture() == hwnd()) ReleaseCapture();
  caption_ = std::move(caption);
  hint_.clear();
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

// Asks the row and not the window, so it also answers for a button the host draws. A retired
// button is no longer in the row, counts as hidden, and therefore ignores the mouse.
bool TQelComboButton::Visible() const { return host_.IsButtonShown(this); }

int TQelComboButton::MeasureWidth() const {
  const std::u16string caption = ToU16(caption_);
  ButtonSizing sizing;
  sizing.caption = caption;
  sizing.accelChars = host_.AccelChars();
  sizing.dropDownArrow = dropDownArrow_;
  // Room for an image is counted only when there is also an image list. The two render functions
  // move the caption by the same test, so the measured width and the drawing agree.
  sizing.showsImage = imageIndex_ >= 0 && host_.Images();
  return ButtonWidth(sizing, [this](std::u16string_view text) { return host_.MeasureText(text); });
}

// The width belongs to the row, so the host stores it and moves the other buttons too. For a
// button that is not in the row nothing happens.
void TQelComboButton::Resize() { host_.OnButtonSized(*this, MeasureWidth()); }

void TQelComboButton::SetCaption(const std::wstring& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  // A button without a caption carries its hint as window text, so that it still has a name.
  // SetHint, AddButton and MakeButtonWindows keep the same rule.
  if (hwnd()) SetWindowTextW(hwnd(), (caption_.empty() ? hint_ : caption_).c_str());
  Resize();
  Repaint();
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
  // The handle is only stored. Nothing here destroys the menu, so its owner must keep it valid for
  // as long as the button may open it.
  menu_ = menu;
  Resize();
  Repaint();
}

void TQelComboButton::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // A disabled window gets no mouse input, so a hover or press state left on here might never be
  // cleared.
  if (!enabled) hot_ = pressed_ = menuPress_ = arrowHot_ = false;
  if (hwnd()) EnableWindow(hwnd(), enabled);
  Repaint();
}

void TQelComboButton::Repaint() {
  // A button without a window is part of the host's picture, so the host is asked to repaint its
  // area instead.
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

// ---- Painting ----

void TQelComboButton::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  // While the host is updating nothing is drawn; EndUpdate repaints everything.
  if (host_.UpdateRef() == 0 && Render()) buffer_.CopyTo(dc);
  // BeginPaint and EndPaint run even when nothing is drawn, since they mark the area as painted;
  // otherwise WM_PAINT would keep coming for as long as the update lasts.
  EndPaint(hwnd(), &ps);
}

// For a button with a window of its own. The host passes a size to the other overload for buttons
// it has to draw itself.
bool TQelComboButton::Render() {
  const RECT client = ClientRectOf(hwnd());
  return Render(client.right, client.bottom);
}

bool TQelComboButton::Render(int width, int height) {
  if (!FitBuffer(buffer_, width, height)) return false;
  // Selected at each render, because the host's font can change while the buffer stays the same
  // size.
  buffer_.UseFont(host_.Font());
  if (host_.Composition())
    RenderGlass();
  else
    RenderPlain();
  return true;
}

// The icon moves down one pixel while pressed, in step with the caption, which both render
// functions shift by one.
void TQelComboButton::DrawIcon(bool pressed) {
  if (imageIndex_ >= 0 && host_.Images())
    ImageList_Draw(host_.Images(), imageIndex_, buffer_.dc(), 3, pressed ? 5 : 4, ILD_TRANSPARENT);
}

// The part passed in begins 2 pixels above the button, so an offset of 11 lands on row 9: the
// arrow covers rows 9 to 15 and the chevron rows 9 to 13.
void TQelComboButton::DrawArrowGlyph(const RECT& arrowPart) {
  if (host_.Row().ShowsChevron(host_.IndexOf(this)))
    DrawGlyph(buffer_, Glyph::kChevron, arrowPart.left + 4, arrowPart.top + 11);
  else
    DrawGlyph(buffer_, Glyph::kArrow, arrowPart.left + 6, arrowPart.top + 11);
}

void TQelComboButton::RenderGlass() {
  const int w = buffer_.width();
  const int h = buffer_.height();
  HDC dc = buffer_.dc();
  // The buffer still holds the last picture. The fills below may be translucent and blend with
  // what is there, so without clearing first each repaint would grow denser.
  FillPlain(buffer_, {0, 0, w, h}, kBufferClearColor);
  const PaintStates states = GlassPaintStates(Flags());
  const uint32_t background = host_.ButtonBackgroundArgb();
  // Both parts reach 2 pixels above and below the button, so that the top and bottom
  // borders of the theme's faces are cut off.
  const RECT mainPart{0, -2, dropDownArrow_ ? w - 14 : w, h + 2};
  const RECT arrowPart{w - kArrowPartWidth, -2, w, h + 2};

  // Without a theme the face is a flat fill with a frame in system colours, so hot and pressed
  // parts still stand out.
  auto drawFace = [&](int part, int state, const RECT& rect) {
    if (HTHEME theme = host_.ButtonTheme()) {
      glass::DrawBackground(theme, dc, part, state, rect);
    } else {
      FillArgb(buffer_, rect, OpaqueArgb(GetSysColor(COLOR_BTNFACE)));
      FrameArgb(buffer_, rect, OpaqueArgb(GetSysColor(COLOR_BTNSHADOW)));
    }
  };

  if (states.main == kStateNormal) {
    RECT face = mainPart;
    // Stops one pixel before the main part does. On a split button 80 pixels wide the main part
    // ends before column 66 and the fill before column 65.
    if (dropDownArrow_) face.right -= 1;
    FillArgb(buffer_, face, background);
  } else {
    drawFace(kPartReadOnly, states.main, mainPart);
  }

  // The caption is centred in the main part only, so the arrow part of a split button does not
  // push it aside.
  RECT text{0, 0, mainPart.right, h};
  DrawIcon(pressed_);
  if (imageIndex_ >= 0 && host_.Images()) text.left += 19;
  if (pressed_) OffsetRect(&text, 0, 1);
  if (!caption_.empty()) {
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    const std::wstring shown = ShownCaption(caption_, host_.AccelChars(), showUnderlines_, format);
    // The host's font colour counts for enabled buttons only; a disabled one uses the system's
    // grey.
    const COLORREF color = enabled_ ? host_.FontColor() : GetSysColor(COLOR_GRAYTEXT);
    // False means the composited drawing was not done, and the caption is then drawn with plain
    // GDI, in the same place and format.
    if (!glass::DrawCompositedText(host_.ButtonTheme(), dc, kPartBorder, states.button, shown.c_str(), -1, format, text,
                                   color)) {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, color);
      DrawTextW(dc, shown.c_str(), -1, &text, format);
    }
  }

  // A disabled split button keeps the room of its arrow part but shows nothing there.
  if (!dropDownArrow_ || states.arrow == kStateDisabled) return;
  switch (states.arrow) {
    case kStateNormal:
      FillArgb(buffer_, arrowPart, background);
      DrawArrowGlyph(arrowPart);
      break;
    case kStateHot:
      drawFace(kPartReadOnly, kStateHot, arrowPart);
      DrawArrowGlyph(arrowPart);
      break;
    case kStatePressed:
      // A pressed arrow has two looks. When the press opens the menu, the theme's drop-down part
      // is drawn and no glyph is added; when the main part is pressed, the ordinary face is used
      // and the arrow sits one pixel lower, like the caption.
      if (menuPress_) {
        drawFace(kPartDropDownButton, kStatePressed, arrowPart);
      } else {
        drawFace(kPartReadOnly, kStatePressed, arrowPart);
        DrawGlyph(buffer_, Glyph::kArrow, arrowPart.left + 6, arrowPart.top + 12);
      }
      break;
    default:
      break;
  }
}

void TQelComboButton::RenderPlain() {
  const int w = buffer_.width();
  const int h = buffer_.height();
  HDC dc = buffer_.dc();
  FillPlain(buffer_, {0, 0, w, h}, kBufferClearColor);
  const PaintStates states = PlainPaintStates(Flags());
  // Hovering and pressing share one look here: button face colour and a shadow frame. The
  // caption's one-pixel shift and the arrow glyph tell them apart.
  const bool lit = hot_ || pressed_;
  const COLORREF background = lit ? GetSysColor(COLOR_BTNFACE) : RGB(233, 240, 248);
  const RECT mainPart{0, -2, dropDownArrow_ ? w - 14 : w, h + 2};
  const RECT arrowPart{w - kArrowPartWidth, -2, w, h + 2};

  RECT face = mainPart;
  if (dropDownArrow_) face.right -= 1;
  FillPlain(buffer_, face, background);
  if (lit) FrameRect(dc, &mainPart, GetSysColorBrush(COLOR_BTNSHADOW));

  RECT text{0, 0, mainPart.right, h};
  DrawIcon(pressed_);
  if (imageIndex_ >= 0 && host_.Images()) text.left += 19;
  if (pressed_) OffsetRect(&text, 0, 1);
  if (!caption_.empty()) {
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    const std::wstring shown = ShownCaption(caption_, host_.AccelChars(), showUnderlines_, format);
    SetBkMode(dc, TRANSPARENT);
    // The host's font colour is for the glass look only and is not used here.
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, shown.c_str(), -1, &text, format);
  }

  // A disabled button draws no arrow part.
  if (!dropDownArrow_ || !enabled_) return;
  FillPlain(buffer_, arrowPart, background);
  if (lit) FrameRect(dc, &arrowPart, GetSysColorBrush(COLOR_BTNSHADOW));
  // A menu press turns the arrow downwards, towards the menu. A press on the main part keeps it
  // pointing right and only lowers it by one pixel.
  if (states.arrow == kStatePressed && menuPress_)
    DrawGlyph(buffer_, Glyph::kArrowDown, arrowPart.left + 4, arrowPart.top + 13);
  else if (states.arrow == kStatePressed)
    DrawGlyph(buffer_, Glyph::kArrow, arrowPart.left + 6, arrowPart.top + 12);
  else
    DrawArrowGlyph(arrowPart);
}

// ---- Mouse ----

bool TQelComboButton::OverArrowPart(int x) const {
  // Does not check that the button has an arrow part at all: callers must test dropDownArrow_
  // first, as a plain button has only its caption at that edge.
  return x >= ClientRectOf(hwnd()).right - kArrowPartWidth;
}

// Windows reports one leave for each request, so this is called again every time the button
// becomes hot.
void TQelComboButton::TrackLeave() {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd();
  TrackMouseEvent(&track);
}

void TQelComboButton::OnMouseMove(int x) {
  if (!enabled_ || !Visible()) return;
  // The first move onto the button sets up everything the hover needs, including the request for
  // WM_MOUSELEAVE. Later moves find the button hot and take the short path below.
  if (!hot_) {
    hot_ = true;
    TrackLeave();
    host_.SetMouseIn(true);
    arrowHot_ = menu_ && dropDownArrow_ && OverArrowPart(x);
    if (showUnderlines_) {
      // Cleared here directly, because ClearUnderlines leaves out the button passed as its sender.
      showUnderlines_ = false;
      host_.ClearUnderlines(this);
    }
    Repaint();
    return;
  }
  if (dropDownArrow_ && menu_) {
    const bool overArrow = OverArrowPart(x);
    // Repaints only when the pointer crosses the edge between the two parts, not at every move.
    if (overArrow != arrowHot_) {
      arrowHot_ = overArrow;
      Repaint();
    }
  }
}

void TQelComboButton::OnMouseLeave() {
  // Leaving also drops the press, so a button left with the mouse held down does not click, even
  // when the pointer comes back before the release.
  hot_ = pressed_ = menuPress_ = arrowHot_ = false;
  host_.SetMouseIn(PointerOverComboWindow());
  Repaint();
}

void TQelComboButton::OnLeftButtonDown(const ComboMouseDown& press) {
  if (!enabled_ || !Visible()) return;
  // The mouse handler or the menu below may rebuild the row. The scope keeps this object alive
  // until the function has returned.
  ButtonBusyScope busy(busy_, retired_, host_.hwnd());
  pressed_ = true;
  // Without a menu this is an ordinary press. A button that is not split opens its menu from
  // anywhere, and a split one only from the arrow part, unless the press was sent by OnMenuHover:
  // that one opens the menu wherever the pointer is.
  menuPress_ = menu_ && (!dropDownArrow_ || OverArrowPart(press.point.x) || hoverPress_);
  // Holds for a single press; left on, a later click on the caption of a split button would open
  // the menu.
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
  // A menu press is reported with fixed values, not the real point and keys, so handlers see the
  // same from the mouse and from PressFromKeyboard.
  RaiseMouseDown({VK_LBUTTON, 0, {0, 0}});
  // The handler may have cleared the row, and a button no longer in it must not open a menu.
  if (retired_) return;
  showUnderlines_ = false;
  host_.ClearUnderlines(this);
  Repaint();
  // Set before the menu opens, because TrackPopupMenu does not return until it closes and the
  // host's hover timer looks at this flag meanwhile.
  menuOpen_ = true;
  ShowMenu();
}

void TQelComboButton::OnLeftButtonUp(POINT point) {
  // Worked out before the flags are cleared on the next line. The press that opened a menu is not
  // a click.
  const bool click = pressed_ && !menuPress_ && enabled_;
  pressed_ = menuPress_ = false;
  Repaint();
  const RECT client = ClientRectOf(hwnd());
  // Letting go outside the button cancels the click. The button is repainted before the handler
  // runs, so it does not look pressed while a slow handler works.
  if (click && PtInRect(&client, point)) {
    ButtonBusyScope busy(busy_, retired_, host_.hwnd());
    Click();
  }
}

// Does what a menu press of the mouse does, without its checks: HandleAccelChar has already made
// sure that the button is enabled, visible and has no menu open. The click handler is not called.
void TQelComboButton::PressFromKeyboard() {
  ButtonBusyScope busy(busy_, retired_, host_.hwnd());
  RaiseMouseDown({VK_LBUTTON, 0, {0, 0}});
  if (retired_) return;
  showUnderlines_ = false;
  host_.ClearUnderlines(this);
  // The button is shown as hot although the pointer may be elsewhere; ShowMenu sets this right
  // from the pointer's real place after the menu has closed.
  hot_ = pressed_ = true;
  host_.SetMouseIn(true);
  Repaint();
  menuOpen_ = true;
  ShowMenu();
}

bool TQelComboButton::OnMenuHover() {
  // False tells the host that no press was sent from here, so the host goes on asking at later
  // ticks. The button whose menu is open refuses too, since a press there would only close its own
  // menu.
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
  // A new number for each menu makes the host's hover state of the previous menu invalid without
  // resetting it.
  ++host_.menuSession_;
  GetCursorPos(&host_.menuOpenCursor_);
  // Runs just before the menu is shown, so a handler can still fill or exchange it. It may also
  // clear the row, which is why the retired flag and the window are checked afterwards.
  if (onMenuPopup_) onMenuPopup_(*this);
  if (menu_ && !retired_ && hwnd()) {
    const RECT bounds = BoundsInParent(hwnd());
    // The menu opens under the button's left edge, or for a split button 36 pixels left of its
    // right edge: with a button from 100 to 180 that is x = 144. The point is in the host's
    // coordinates until the next line converts it.
    POINT at{dropDownArrow_ ? bounds.right - 36 : bounds.left, bounds.bottom};
    ClientToScreen(host_.hwnd(), &at);
    TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, host_.MenuOwner(),
                   nullptr);
  }
  menuOpen_ = pressed_ = menuPress_ = false;
  // The window may have been destroyed while the menu was open; the scope above keeps only the
  // object.
  if (!hwnd()) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  // The menu took the mouse messages while it was open, so the hover state is read afresh from the
  // pointer's place instead of trusting the old flag.
  hot_ = WindowFromPoint(cursor) == hwnd();
  if (hot_)
    TrackLeave();
  else
    arrowHot_ = false;
  showUnderlines_ = false;
  host_.ClearUnderlines(this);
  host_.SetMouseIn(PointerOverComboWindow());
  Repaint();
  // Done last, when menuOpen_ is off again, so a press put back for another button finds this one
  // at rest.
  RequeuePendingMouseMessages();
}

void TQelComboButton::RequeuePendingMouseMessages() {
  // The press that closed the menu is still queued; on this button it must not open the
  // menu again, anywhere else it must not be lost.
  std::vector<MSG> pending;
  // The range takes in releases as well as presses. The messages are collected first and posted in
  // a second loop, since posting them inside this one would make it fetch its own messages without
  // end.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_REMOVE)) pending.push_back(msg);
  for (const MSG& m : pending) {
    // A press on another button passes through, which is how a hover press reaches the button it
    // was meant for and opens its menu.
    if (IsPressMessage(m.message) && m.hwnd == hwnd()) continue;
    PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
  }
}

LRESULT TQelComboButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  const POINT point = PointOf(lp);
  switch (msg) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_PRINTCLIENT:
      if (Render()) buffer_.CopyTo(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, since the paint covers the whole client area from the
      // buffer; erasing first would only flicker.
      return 1;
    case WM_SIZE:
      FitBuffer(buffer_, hwnd());
      InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    case WM_THEMECHANGED:
      // The theme handle is shared by all buttons of the host. Once dropped, it is opened again by
      // the next paint that needs it.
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
      // These buttons only report the press: they do not change the look, open the button's own
      // menu or lead to a click.
      if (enabled_ && Visible()) {
        ButtonBusyScope busy(busy_, retired_, host_.hwnd());
        RaiseMouseDown({msg == WM_RBUTTONDOWN ? UINT{VK_RBUTTON} : UINT{VK_MBUTTON}, wp, point});
      }
      return 0;
    case CB_MENUHOVER:
      return OnMenuHover() ? 1 : 0;
    case CB_UNDERLINES:
      // The sender's window comes in lp and is left alone. Repainting only on a real change keeps
      // a broadcast to the whole row cheap.
      if (reinterpret_cast<HWND>(lp) != hwnd() && showUnderlines_ != (wp != 0)) {
        showUnderlines_ = wp != 0;
        Repaint();
      }
      return 0;
    default:
      return Default(msg, wp, lp);
  }
}

// ---- TQelComboHost ------------------------------------------------------------------

TQelComboHost::TQelComboHost() : fontColor_(GetSysColor(COLOR_WINDOWTEXT)) {}

TQelComboHost::~TQelComboHost() {
  // The buttons hold a reference to this host, so they are destroyed here, while its other members
  // still exist.
  if (hwnd()) KillTimer(hwnd(), kMenuHoverTimerId);
  buttons_.clear();
  retired_.clear();
  spares_.clear();
}

HWND TQelComboHost::RootWindow() const {
  // Goes by the stored parent and not by this window, so there is an answer before the host's own
  // window is made.
  const HWND parent = deferred_.Parent();
  return parent ? GetAncestor(parent, GA_ROOT) : nullptr;
}

HTHEME TQelComboHost::ButtonTheme() {
  // The flag records the attempt and not its success: when themes are off and the handle is null,
  // painting does not try to open it every time. Nothing is recorded while there is no root window
  // yet.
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

namespace {
// An empty rectangle gives the default size at its top-left corner.
RECT HostRect(const RECT& rect) {
  if (rect.right > rect.left && rect.bottom > rect.top) return rect;
  return RECT{rect.left, rect.top, rect.left + TQelComboHost::kDefaultWidth, rect.top + TQelComboHost::kDefaultHeight};
}
}  // namespace

bool TQelComboHost::Create(HWND parent, const RECT& rect) {
  composition_ = glass::CompositionEnabled();
  return MakeWindowAt(parent, HostRect(rect));
}

// Only the parent and the place are kept. Buttons can be added and PaintInParent can draw the bar
// until MakeWindow creates the real window.
void TQelComboHost::CreateLater(HWND parent, const RECT& rect) {
  composition_ = glass::CompositionEnabled();
  deferred_.Defer(parent, HostRect(rect));
}

bool TQelComboHost::MakeWindow() {
  // Calling it again does no harm. When the creation fails, WindowMade is not reached, so the host
  // goes on waiting and can be tried again.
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
  // A row that is half built is not shown; EndUpdate asks for the repaint.
  if (updateRef_ > 0) return;
  deferred_.PaintInParent(parentDc, [this](HDC dc, int x, int y) {
    if (Render()) buffer_.CopyTo(dc, x, y);
  });
}

// ---- The row ----

TQelComboButton* TQelComboHost::AddButton(const std::wstring& caption, const std::wstring& hint, HMENU menu,
                                          int imageIndex, bool dropDownArrow, ButtonHandler onClick) {
  // Either the window or its deferred place must exist, since the row is fitted to that width.
  if (!Exists()) return nullptr;
  std::unique_ptr<TQelComboButton> button;
  // Spares exist only during an update, when ClearButtons has put them aside. Taking one saves
  // destroying and creating a window for each button of a rebuilt row.
  const bool reused = !spares_.empty();
  if (reused) {
    button = std::move(spares_.back());
    spares_.pop_back();
    button->Reuse(caption);
  } else {
    button.reset(new TQelComboButton(*this, caption));
  }
  // The fields are set directly, because the setters would each resize and repaint a button that
  // is not in the row yet.
  button->hint_ = hint;
  button->menu_ = menu;
  button->imageIndex_ = imageIndex < 0 ? -1 : imageIndex;
  button->dropDownArrow_ = dropDownArrow;
  button->onClick_ = std::move(onClick);
  const int width = button->MeasureWidth();
  // A spare has its window already, and without a host window the button waits for
  // MakeButtonWindows. When creation fails the new button is dropped before the row has been
  // touched.
  if (!button->hwnd() && !deferWindows_ && hwnd() && !button->Create(width)) return nullptr;
  const std::wstring& text = caption.empty() && !hint.empty() ? hint : caption;
  // Create has given a new window its caption, so text is set only for a reused window or when the
  // hint stands in.
  if (button->hwnd() && (reused || text != caption)) SetWindowTextW(button->hwnd(), text.c_str());
  TQelComboButton* added = button.get();
  row_.AddButton(width);
  // The newest button goes to the front: adding "File" and then "Edit" leaves "Edit" at index 0
  // and "File" at index 1. The row must keep the same order, because one index is used for both
  // lists.
  buttons_.insert(buttons_.begin(), std::move(button));
  row_.LayoutButtons();
  // A row built inside BeginUpdate is fitted whole and its windows moved once, at
  // EndUpdate (the breadcrumb is built whole at every navigation): fitting it button by
  // button would hide crumbs in the middle instead of those next to the root.
  if (updateRef_ > 0) return added;
  row_.FitButtons(ClientArea().right);
  SyncButtonWindows();
  return added;
}

// Each button meets one of three ends: a busy one is retired, one cleared during an update is kept
// as a spare, and the others are destroyed when the list is emptied below.
void TQelComboHost::ClearButtons() {
  for (auto& button : buttons_) {
    if (button->busy_ > 0) {
      // Its menu or a handler of its own is still running further up the stack.
      button->retired_ = true;
      // Hidden at once, as it may stay alive for as long as its menu is open.
      ShowWindow(button->hwnd(), SW_HIDE);
      retired_.push_back(std::move(button));
    } else if (updateRef_ > 0) {
      spares_.push_back(std::move(button));
    }
  }
  buttons_.clear();
  row_.ClearButtons();
}

void TQelComboHost::DisposeRetired() {
  // Buttons still in use are passed over; when their last scope ends, another message is posted
  // for them.
  std::erase_if(retired_, [](const std::unique_ptr<TQelComboButton>& b) { return b->busy_ == 0; });
}

void TQelComboHost::MakeButtonWindows() {
  // Cleared even when there is no host window, so that a later MakeWindow creates the button
  // windows by itself.
  deferWindows_ = false;
  if (!hwnd()) return;
  for (int i = 0; i < ButtonCount(); ++i) {
    TQelComboButton& button = *buttons_[static_cast<size_t>(i)];
    // A button whose window cannot be made is skipped and stays in the row, where the host goes on
    // drawing it.
    if (button.hwnd() || !button.Create(row_.At(i).width)) continue;
    const std::wstring& text = button.caption_.empty() ? button.hint_ : button.caption_;
    if (text != button.caption_) SetWindowTextW(button.hwnd(), text.c_str());
    // SetEnabled could only store the state while there was no window to disable.
    if (!button.enabled_) EnableWindow(button.hwnd(), FALSE);
  }
  SyncButtonWindows();
}

// Brings the button windows in line with the row. Changes to places or visibility in the row show
// on screen only after this, so the functions that lay out the row call it next.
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
    // Windows already in place are left alone, so a small change does not move and flicker the
    // whole row.
    const bool placed = bounds.left == slot.left && bounds.top == TQelComboButton::kTop &&
                        bounds.right - bounds.left == slot.width &&
                        bounds.bottom - bounds.top == TQelComboButton::kHeight;
    // The style bit says whether this window itself is shown. IsWindowVisible would also say no
    // while a parent is hidden, and every button would then look out of date.
    const bool shown = (GetWindowLongW(button, GWL_STYLE) & WS_VISIBLE) != 0;
    if (placed && shown == slot.visible) continue;
    SetWindowPos(button, nullptr, slot.left, TQelComboButton::kTop, slot.width, TQelComboButton::kHeight,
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
  // The windows are touched only when the row reports a change, so resizing a bar with room to
  // spare costs little.
  if (Exists() && row_.FitButtons(ClientArea().right)) SyncButtonWindows();
}

void TQelComboHost::AutoWidth() {
  // Without a window the new width goes into the deferred place, and SetBounds then fits the
  // buttons. With one, SetWindowPos leads to WM_SIZE, which does the fitting.
  if (!hwnd()) {
    RECT place = deferred_.Bounds();
    place.right = place.left + row_.AutoWidth();
    if (deferred_.Waiting()) SetBounds(place);
    return;
  }
  const RECT client = ClientRectOf(hwnd());
  SetWindowPos(hwnd(), nullptr, 0, 0, row_.AutoWidth(), client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TQelComboHost::HideAllButtons() {
  row_.HideAllButtons();
  SyncButtonWindows();
}

void TQelComboHost::SetButtonVisible(int index, bool visible) {
  // An unknown index is ignored, and with it a null or foreign button in the other overload, for
  // which IndexOf gives -1.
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
  return RECT{slot.left, TQelComboButton::kTop, slot.right(), TQelComboButton::kTop + TQelComboButton::kHeight};
}

TQelComboButton* TQelComboHost::NextButton(const TQelComboButton* button) const {
  const int index = IndexOf(button);
  // "Next" is the higher index, that is the button added just before this one. After the last
  // index ButtonAt gives null.
  return index < 0 ? nullptr : ButtonAt(index + 1);
}

void TQelComboHost::OnButtonSized(TQelComboButton& button, int width) {
  const int index = IndexOf(&button);
  // A button being measured before it is in the row, or one already retired, has no slot to
  // change.
  if (index < 0) return;
  row_.SetWidth(index, width);
  LayoutButtons();
}

void TQelComboHost::RemeasureButtons() {
  // All widths are stored before the single layout, since each change moves the buttons that
  // follow.
  for (int i = 0; i < ButtonCount(); ++i) row_.SetWidth(i, buttons_[static_cast<size_t>(i)]->MeasureWidth());
  LayoutButtons();
  FitButtons();
  RepaintAll();
}

void TQelComboHost::BeginUpdate() { ++updateRef_; }

void TQelComboHost::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored; otherwise the counter would go below zero and
  // painting, which needs exactly zero, would stop.
  if (updateRef_ == 0) return;
  // Updates nest: with two begun, the first end only counts down and the second one does the work.
  if (--updateRef_ > 0 || !Exists()) return;
  // Spares the new row did not take are destroyed here together with their windows.
  spares_.clear();
  row_.FitButtons(ClientArea().right);
  SyncButtonWindows();
  RepaintAll();
}

// ---- Look ----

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

void TQelComboHost::SetFont(HFONT font) {
  // The font is not owned: whoever sets it must keep it alive. Widths depend on it, so the whole
  // row is measured again.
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
  // In edit mode the bar is opaque with or without the pointer, so a repaint would change nothing.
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
  // The pointer, edit mode or missing glass each make the buttons opaque. Render uses the same
  // test for the bar, and the two must stay alike or buttons would stand out from it.
  return (mouseIn_ || editMode_ || !GlassOn()) ? kBarOpaqueArgb : kBarGlassArgb;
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
  // wchar_t has 16 bits on Windows, so UTF-16 text can be passed as it is. The length goes along,
  // as a string view need not end with a zero.
  GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &size);
  return size.cx;
}

// ---- Keyboard ----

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
  // Both sides are compared in upper case, so Shift and Caps Lock make no difference to the key.
  const wchar_t wanted = UpperChar(ch);
  for (auto& button : buttons_) {
    const auto accel = AccelCharOf(ToU16(button->caption_));
    if (!accel || UpperChar(static_cast<wchar_t>(*accel)) != wanted) continue;
    // Such a button does not use up the key: the search goes on, and another button with the same
    // letter can still take it.
    if (!button->enabled_ || !button->Visible() || button->menuOpen_) continue;
    button->PressFromKeyboard();
    return true;
  }
  return false;
}

bool TQelComboHost::PreTranslateMessage(const MSG& msg) {
  // Pressing Alt only shows the underlines. The message is not taken, so the rest of the program
  // still sees the key.
  if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_MENU) {
    ShowUnderlines();
    return false;
  }
  // True means that a button took the character, and it must then go no further.
  if (msg.message == WM_SYSCHAR) return HandleAccelChar(static_cast<wchar_t>(msg.wParam));
  return false;
}

// ---- Painting and messages ----

bool TQelComboHost::Render() {
  const RECT area = ClientArea();
  if (!FitBuffer(buffer_, area.right, area.bottom)) return false;
  const RECT client{0, 0, buffer_.width(), buffer_.height()};
  FillPlain(buffer_, client, kBufferClearColor);
  const bool translucent = GlassOn() && !editMode_ && !mouseIn_;
  FillArgb(buffer_, client, translucent ? kBarGlassArgb : kBarOpaqueArgb);
  FrameArgb(buffer_, client, kBarBorderArgb);
  // Drawn last, over the finished bar, since the bar's own fill would cover them.
  RenderWindowlessButtons();
  return true;
}

// A press made while the buttons were drawn by the host reached the host: it goes on to the
// button whose window stands there now. Other presses never reach the host over a button.
bool TQelComboHost::ForwardToButton(UINT msg, WPARAM wp, POINT point) {
  for (int i = 0; i < ButtonCount(); ++i) {
    HWND button = buttons_[static_cast<size_t>(i)]->hwnd();
    const RECT bounds = ButtonRect(i);
    if (!button || !row_.At(i).visible || !PtInRect(&bounds, point)) continue;
    // The point is moved into the button's coordinates: x = 50 on the bar is x = 10 on a button
    // that starts at 40.
    SendMessageW(button, msg, wp, MAKELPARAM(point.x - bounds.left, point.y - bounds.top));
    return true;
  }
  return false;
}

void TQelComboHost::RenderWindowlessButtons() {
  for (int i = 0; i < ButtonCount(); ++i) {
    TQelComboButton& button = *buttons_[static_cast<size_t>(i)];
    const RowButton& slot = row_.At(i);
    // Buttons with windows paint themselves, and the host's clipping style keeps it from drawing
    // over them.
    if (button.hwnd() || !slot.visible) continue;
    // Copied over the bar as the button's window would cover it.
    if (button.Render(slot.width, TQelComboButton::kHeight))
      button.buffer_.CopyTo(buffer_.dc(), slot.left, TQelComboButton::kTop);
  }
}

void TQelComboHost::PaintTo(HDC target) {
  if (hwnd() && Render()) buffer_.CopyTo(target);
}

void TQelComboHost::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  if (updateRef_ == 0) PaintTo(dc);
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
    // Needed only until the first move. After that the menu's number is stored, and coming back to
    // the starting point does not disarm the hover again.
    if (cursor.x == menuOpenCursor_.x && cursor.y == menuOpenCursor_.y) return;
    hoverArmedSession_ = menuSession_;
  }
  // One hover press per shown menu while it is on its way. Timers come only once the queue
  // holds no input, so a menu still open well after its press means the press was swallowed
  // (a press sent while the menu was still opening is): then one more is sent.
  const ULONGLONG now = GetTickCount64();
  if (hoverSentSession_ == menuSession_ && now - hoverSentAt_ < kHoverRetryMs) return;
  bool sent = false;
  // The message is sent before the old result is looked at, so each button is asked. With the
  // operands the other way round the loop would stop asking after the first yes.
  for (auto& button : buttons_) sent = SendMessageW(button->hwnd(), CB_MENUHOVER, 0, 0) != 0 || sent;
  if (sent) {
    hoverSentSession_ = menuSession_;
    hoverSentAt_ = now;
  }
}

void TQelComboHost::OnMouseMove() {
  // One request lasts until the leave arrives. If the request fails the flag stays false and the
  // next move tries again.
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
      FitBuffer(buffer_, hwnd());
      FitButtons();
      InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wp));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(Font());
    case WM_TIMER:
      if (wp == kMenuHoverTimerId) OnMenuHoverTimer();
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove();
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      // The pointer may have gone to a button on the bar, which also counts as leaving this
      // window; the bar then stays in its hovered look.
      SetMouseIn(PointerOverComboWindow());
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      if (ForwardToButton(msg, wp, point)) return 0;
      // A click on the bar needs both the press and the release there, so a release after a press
      // that began elsewhere does nothing.
      if (msg == WM_LBUTTONDOWN) clickArmed_ = true;
      const UINT button = msg == WM_LBUTTONDOWN ? VK_LBUTTON : msg == WM_RBUTTONDOWN ? VK_RBUTTON : VK_MBUTTON;
      if (onMouseDown_) onMouseDown_(*this, {button, wp, point});
      return 0;
    }
    case WM_LBUTTONUP: {
      if (ForwardToButton(msg, wp, point)) return 0;
      const RECT client = ClientRectOf(hwnd());
      const bool click = clickArmed_ && PtInRect(&client, point);
      clickArmed_ = false;
      if (click && onClick_) onClick_(*this);
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // Colours are given only for the edits of this program's own class; a request from another
      // control goes on to the parent.
      if (TQelAeroEdit* edit = TQelAeroEdit::FromHandle(reinterpret_cast<HWND>(lp)))
        return reinterpret_cast<LRESULT>(edit->OnCtlColor(reinterpret_cast<HDC>(wp)));
      return SendMessageW(GetParent(hwnd()), msg, wp, lp);
    // A menu owner that is this very window is not sent to, as that would call this handler again
    // without end.
    case WM_COMMAND:
    case WM_NOTIFY:
      // Notifications of the edits laid over the bar go where the menus' commands go.
      if (HWND owner = MenuOwner(); owner && owner != hwnd()) return SendMessageW(owner, msg, wp, lp);
      return 0;
    case kDisposeRetiredMsg:
      DisposeRetired();
      return 0;
    case WM_DESTROY:
      // Stopped while the window handle is still valid, so no hover tick comes during the
      // teardown.
      KillTimer(hwnd(), kMenuHoverTimerId);
      return Default(msg, wp, lp);
    default:
      return Default(msg, wp, lp);
  }
}

// ---- TQelAeroEdit -------------------------------------------------------------------

TQelAeroEdit::TQelAeroEdit() : background_(GetSysColor(COLOR_WINDOW)) {}

TQelAeroEdit::~TQelAeroEdit() = default;

bool TQelAeroEdit::Create(HWND parent, const RECT& rect, DWORD style, UINT id) {
  // A superclass of the system edit, under its own name.
  if (!RegisterSuperclass(kClassName, L"EDIT")) return false;
  // Kept across calls, so the session is begun only once for this object.
  if (!bufferedPaint_) bufferedPaint_.emplace();
  return CreateWindowOf(kClassName, L"", style, 0, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) != nullptr;
}

TQelAeroEdit* TQelAeroEdit::FromHandle(HWND hwnd) {
  // User data of a window of another class is not ours and must not be cast.
  if (!HasClass(hwnd, kClassName)) return nullptr;
  return static_cast<TQelAeroEdit*>(reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
}

void TQelAeroEdit::SetBackgroundColor(COLORREF color) {
  background_ = color;
  // The new brush replaces the old one, which the holder frees; the repaint then makes the edit
  // ask for its colours again.
  brush_.reset(CreateSolidBrush(color));
  RepaintWhole();
}

HBRUSH TQelAeroEdit::OnCtlColor(HDC dc) {
  // The colour behind the letters has to match the brush, or the text would stand in boxes of
  // another shade. Until a background is set there is no brush, and the system's window brush fits
  // the colour the constructor took.
  SetBkColor(dc, background_);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  return brush_ ? brush_.get() : GetSysColorBrush(COLOR_WINDOW);
}

void TQelAeroEdit::RepaintWhole() {
  if (hwnd()) RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TQelAeroEdit::PaintTo(HDC target, const RECT& area) {
  if (!hwnd() || !target || IsRectEmpty(&area)) return;
  // Without buffered painting the edit draws directly, and the alpha is then whatever GDI leaves.
  if (!bufferedPaint_ || !bufferedPaint_->ready()) {
    Default(WM_ERASEBKGND, reinterpret_cast<WPARAM>(target), 0);
    Default(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target), PRF_CLIENT);
    return;
  }
  BufferedPaint paint(target, area, BPBF_TOPDOWNDIB);
  // Starting the buffer can fail for a single paint; the edit is then drawn on the target instead
  // of not at all.
  HDC dc = paint ? paint.dc() : target;
  Default(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  Default(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  paint.MakeOpaque();
}

LRESULT TQelAeroEdit::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (filter_) {
    // The filter has the last word: when it answers, the edit does not see the message and the
    // repaint below is skipped.
    if (auto answer = filter_(msg, wp, lp)) return *answer;
  }
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      PaintTo(dc, ps.rcPaint);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint erases into its buffer
    // The edit draws some changes straight to the screen, leaving them transparent on
    // glass: after each of these the whole edit is painted again.
    case WM_SETTEXT:
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_REPLACESEL:
    case WM_SIZE: {
      // The edit must take in the change before the repaint, which would otherwise show the old
      // text. Its result is kept, because the sender still needs it.
      const LRESULT result = Default(msg, wp, lp);
      RepaintWhole();
      return result;
    }
    default:
      return Default(msg, wp, lp);
  }
}

}  // namespace qel
