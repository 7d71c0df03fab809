#include "chrome/AeroTabs.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "chrome/AeroTabsAccessible.h"
#include "chrome/AeroTabsPaint.h"
#include "win/Looks.h"
#include "shell/Platform.h"
#include "win/Text.h"

namespace qel {

namespace {

// Reads the button's state at this moment rather than as of the current message. Hover code tests
// it so that a drag passing over does not light up what lies beneath.
bool LeftButtonHeld() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

// The signed macros matter while the mouse is captured: a point 5 pixels left of the window must
// come out as -5, where LOWORD would give 65531.
POINT PointOf(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

// Asks for the live cursor position, since WM_MOUSELEAVE carries none. A failed call counts as
// outside.
bool PointerInside(HWND window) {
  POINT pt;
  RECT client;
  if (!GetCursorPos(&pt) || !ScreenToClient(window, &pt) || !GetClientRect(window, &client)) return false;
  return PtInRect(&client, pt) != FALSE;
}

// A leave request is used up once WM_MOUSELEAVE arrives, so the leave handlers must clear the flag
// for the next move to ask again. If the request fails, the flag stays false and the next move
// retries.
void TrackLeave(HWND window, bool& tracking) {
  if (tracking) return;
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
  tracking = TrackMouseEvent(&track) != FALSE;
}

}  // namespace

// --- TQelCloseBtn ---

bool TQelCloseBtn::Create(HWND tabWindow) {
  if (!RegisterWindowClass(L"TQelCloseBtn", 0)) return false;
  const int side = tab_.Strip().Scale().Size(kSize);
  if (!CreateWindowOf(L"TQelCloseBtn", L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, side, side, tabWindow)) return false;
  buffer_.Resize(side, side);
  return true;
}

// With a single tab left the button ignores hover, press and release.
bool TQelCloseBtn::Usable() const { return tab_.Strip().TabCount() >= 2; }

// The index follows the state: 0 at rest on an unselected tab, 1 at rest on the selected one, 2
// hot, 3 pressed.
void TQelCloseBtn::SetImage(int index) {
  if (imageIndex_ == index) return;
  imageIndex_ = index;
  if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

// Runs on each placement of the button, so a hover or press in progress must keep its image.
void TQelCloseBtn::UpdateRestImage() {
  if (!hot_ && !pressed_) SetImage(tab_.Selected() ? 1 : 0);
}

void TQelCloseBtn::OnMouseMove() {
  // Read before TrackLeave, which sets the flag. Later moves then no longer count as entering, so
  // a button crossed with the mouse held down stays at rest until the pointer leaves and returns.
  bool entering = !tracking_;
  TrackLeave(hwnd(), tracking_);
  if (entering && Usable() && !LeftButtonHeld()) {
    hot_ = true;
    SetImage(2);
  }
}

void TQelCloseBtn::OnMouseLeave() {
  tracking_ = false;
  hot_ = false;
  pressed_ = false;
  SetImage(tab_.Selected() ? 1 : 0);
  // When the pointer goes from the button straight out of the tab, the tab gets no leave message
  // of its own, so it has to be told here or it would stay hot.
  tab_.PointerLeftChild();
}

void TQelCloseBtn::OnLeftDown() {
  if (!Usable()) return;
  pressed_ = true;
  SetImage(3);
  // Capture brings the release here even when it happens outside the button, which lets OnLeftUp
  // tell a click from a cancelled press.
  SetCapture(hwnd());
}

void TQelCloseBtn::OnLeftUp(POINT pt) {
  if (!Usable()) return;
  if (GetCapture() == hwnd()) ReleaseCapture();
  if (!pressed_) return;
  pressed_ = false;
  SetImage(2);
  RECT client;
  GetClientRect(hwnd(), &client);
  // Dragging off the button before letting go cancels the close.
  if (!PtInRect(&client, pt)) return;
  TQelAeroTabHost& strip = tab_.Strip();
  // Last: the owner may close the tab, and this button with it.
  if (strip.OnCloseRequest) strip.OnCloseRequest(tab_, CloseRequestSource::kCloseButton);
}

// Draws into the buffer alone. During an update it leaves the buffer as it was, so PaintTo then
// copies the last finished picture.
void TQelCloseBtn::Paint() {
  if (tab_.Strip().UpdateRef() > 0) return;
  PaintCloseButton(buffer_, tab_.Strip(), tab_, imageIndex_);
}

void TQelCloseBtn::PaintTo(HDC target, int x, int y) {
  Paint();
  buffer_.CopyTo(target, x, y);
}

LRESULT TQelCloseBtn::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      if (tab_.Strip().UpdateRef() == 0) PaintTo(dc);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintTo(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_SIZE:  // a new DPI
      buffer_.Resize(LOWORD(lp), HIWORD(lp));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove();
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftDown();
      return 0;
    case WM_LBUTTONUP:
      OnLeftUp(PointOf(lp));
      return 0;
    default:
      return Default(msg, wp, lp);
  }
}

// --- TQelAeroTab ---

TQelAeroTab::TQelAeroTab(TQelAeroTabHost& strip, int id)
    : strip_(strip), id_(id), accessibility_(std::make_unique<TabAccessibility>(*this)) {}

// A handler that calls out copies alive_ first and reads the copy afterwards; the false written
// here tells it that its tab is gone and that members must not be touched.
TQelAeroTab::~TQelAeroTab() { *alive_ = false; }

bool TQelAeroTab::Create(HWND stripWindow, int height) {
  // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK.
  if (!RegisterWindowClass(L"TQelAeroTab", CS_DBLCLKS)) return false;
  // The width of 20 is a start value; SyncTabs sets the one from the model.
  if (!CreateWindowOf(L"TQelAeroTab", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 20, height,
                      stripWindow))
    return false;
  buffer_.Resize(20, height);
  buffer_.UseFont(strip_.Font());
  // The close button's window comes when it first shows: a lone tab has none.
  return true;
}

// Looks the tab up by id on each call, because inserts, moves and deletes shift indices while the
// id stays. It is null when the model does not hold the tab, and the getters below then return an
// empty value or -1.
const TabStripTab* TQelAeroTab::Data() const { return strip_.model_.TabAt(Index()); }
int TQelAeroTab::Index() const { return strip_.model_.IndexOfId(id_); }

std::u16string TQelAeroTab::Caption() const { return Data() ? Data()->caption : std::u16string(); }
std::u16string TQelAeroTab::OriginalCaption() const { return Data() ? Data()->originalCaption : std::u16string(); }
void TQelAeroTab::SetCaption(std::u16string_view caption) { strip_.model_.SetCaption(Index(), caption); }
int TQelAeroTab::ImageIndex() const { return Data() ? Data()->imageIndex : -1; }
void TQelAeroTab::SetImageIndex(int imageIndex) { strip_.model_.SetImageIndex(Index(), imageIndex); }
bool TQelAeroTab::Filtered() const { return Data() && Data()->filtered; }
bool TQelAeroTab::Locked() const { return Data() && Data()->locked; }
void TQelAeroTab::SetLocked(bool locked) { strip_.model_.SetLocked(Index(), locked); }
bool TQelAeroTab::Renamed() const { return Data() && Data()->renamed; }
void TQelAeroTab::SetRenamed(bool renamed) { strip_.model_.SetRenamed(Index(), renamed); }
void TQelAeroTab::SetFiltered(bool filtered) { strip_.model_.SetFiltered(Index(), filtered); }
bool TQelAeroTab::Unavailable() const { return Data() && Data()->unavailable; }
void TQelAeroTab::SetUnavailable(bool unavailable) { strip_.model_.SetUnavailable(Index(), unavailable); }
bool TQelAeroTab::Selected() const { return Index() >= 0 && Index() == strip_.model_.SelectedIndex(); }
void* TQelAeroTab::ExplorerHost() const { return Data() ? Data()->host : nullptr; }
void TQelAeroTab::SetExplorerHost(void* host) { strip_.model_.SetHost(Index(), host); }

// Passing false changes nothing in the model and just repaints: a tab loses the selection by
// another one gaining it.
void TQelAeroTab::SetSelected(bool selected) {
  if (selected) {
    strip_.model_.SelectTab(Index());
  } else if (hwnd()) {
    InvalidateRect(hwnd(), nullptr, FALSE);
  }
}

TabPaintState TQelAeroTab::PaintState() const {
  if (Selected()) return TabPaintState::kSelected;
  return hot_ ? TabPaintState::kHot : TabPaintState::kNormal;
}

void TQelAeroTab::PlaceCloseButton(bool selected) {
  if (!hwnd()) return;
  bool show = showCloseButton_ && strip_.TabCount() > 1;
  if (!closeBtn_.hwnd() && (!show || !closeBtn_.Create(hwnd()))) return;
  RECT client;
  GetClientRect(hwnd(), &client);
  const DpiScale scale = strip_.Scale();
  const int side = scale.Size(TQelCloseBtn::kSize);
  SetWindowPos(closeBtn_.hwnd(), nullptr, client.right - scale.Size(14), scale.Size(selected ? 8 : 10), side, side,
               SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  closeBtn_.UpdateRestImage();
  InvalidateRect(closeBtn_.hwnd(), nullptr, FALSE);
}

void TQelAeroTab::SetHot(bool hot) {
  if (hot_ == hot) return;
  hot_ = hot;
  if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
  // The tab has WS_CLIPCHILDREN, so invalidating it leaves the button's pixels alone; the button
  // needs its own call.
  if (closeBtn_.hwnd()) InvalidateRect(closeBtn_.hwnd(), nullptr, FALSE);
}

void TQelAeroTab::PointerLeftChild() {
  if (!PointerInside(hwnd())) SetHot(false);
}

void TQelAeroTab::OnMouseMove() {
  bool entering = !tracking_;
  TrackLeave(hwnd(), tracking_);
  if (entering && !LeftButtonHeld()) SetHot(true);
}

void TQelAeroTab::OnMouseLeave() {
  tracking_ = false;
  // Moving onto the close button also sends the tab a leave message. The pointer is still within
  // the client area then, so the tab stays hot until PointerLeftChild finds it outside.
  if (!PointerInside(hwnd())) SetHot(false);
}

void TQelAeroTab::OnButtonDown(TabMouseButton button, LPARAM lp, bool doubleClick) {
  TQelAeroTabHost& strip = strip_;
  auto alive = alive_;
  POINT pt = PointOf(lp);
  if (strip.OnTabMouseDown) strip.OnTabMouseDown(*this, button, pt);
  if (!*alive) return;
  switch (button) {
    case TabMouseButton::kLeft:
      if (strip.OnSelectRequest)
        strip.OnSelectRequest(*this);
      else
        SetSelected(true);
      if (!*alive) return;
      if (doubleClick) {
        if (strip.OnTabDblClick) strip.OnTabDblClick(*this);
      } else {
        leftDown_ = true;
        SetCapture(hwnd());
      }
      return;
    case TabMouseButton::kMiddle:
      if (strip.OnCloseRequest) strip.OnCloseRequest(*this, CloseRequestSource::kMiddleButton);
      return;
    case TabMouseButton::kRight: {
      SetHot(false);
      POINT screen = pt;
      ClientToScreen(hwnd(), &screen);
      if (strip.OnContextPopup) strip.OnContextPopup(*this, screen);
      return;
    }
  }
}

void TQelAeroTab::OnLeftUp(LPARAM lp) {
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler would
  // otherwise report this normal release as an aborted one.
  bool wasDown = std::exchange(leftDown_, false);
  if (GetCapture() == hwnd()) ReleaseCapture();  // WM_CAPTURECHANGED clears leftDown_ too
  if (!wasDown) return;
  auto alive = alive_;
  if (strip_.OnTabLeftUp) strip_.OnTabLeftUp(*this, PointOf(lp), false);
  if (!*alive) return;
  RECT client;
  GetClientRect(hwnd(), &client);
  POINT pt = PointOf(lp);
  // OnTabLeftUp has been told of the release wherever it happened; a click also needs the pointer
  // to be inside the tab.
  if (PtInRect(&client, pt) && strip_.OnTabClick) strip_.OnTabClick(*this);
}

void TQelAeroTab::OnShowFlag(UINT msg, bool value) {
  bool& copy = msg == TM_SHOWICONS ? showIcon_ : showCloseButton_;
  if (copy == value) return;
  // Stored before PlaceCloseButton, which reads showCloseButton_ to decide whether the button
  // shows.
  copy = value;
  PlaceCloseButton(Selected());
  if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

void TQelAeroTab::Paint() {
  const TabStripTab* data = Data();
  if (!data || strip_.UpdateRef() > 0) return;
  PaintTab(buffer_, strip_, *this, *data);
  DrawFocus();
}

void TQelAeroTab::PaintTo(HDC target, int x, int y) {
  Paint();
  buffer_.CopyTo(target, x, y);
  // Tests the button's own style bit. IsWindowVisible would also demand visible parents and so
  // drop the button when a hidden strip is drawn.
  if (closeBtn_.hwnd() && (GetWindowLongW(closeBtn_.hwnd(), GWL_STYLE) & WS_VISIBLE)) {
    const RECT button = BoundsInParent(closeBtn_.hwnd());
    // Offsets add up: a tab drawn at x 200 with its button at 106 puts the button at 306.
    closeBtn_.PaintTo(target, x + button.left, y + button.top);
  }
}

LRESULT TQelAeroTab::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      buffer_.Resize(LOWORD(lp), HIWORD(lp));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      if (strip_.UpdateRef() == 0) {
        Paint();
        buffer_.CopyTo(dc);
      }
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint();
      buffer_.CopyTo(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_MOUSEMOVE: {
      OnMouseMove();
      if (strip_.OnTabMouseMove) strip_.OnTabMouseMove(*this, wp, PointOf(lp));
      return 0;
    }
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown(TabMouseButton::kLeft, lp, false);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnButtonDown(TabMouseButton::kLeft, lp, true);
      return 0;
    case WM_LBUTTONUP:
      OnLeftUp(lp);
      return 0;
    case WM_MBUTTONDOWN:
      OnButtonDown(TabMouseButton::kMiddle, lp, false);
      return 0;
    case WM_RBUTTONDOWN:
      OnButtonDown(TabMouseButton::kRight, lp, false);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lp) != hwnd() && std::exchange(leftDown_, false) && strip_.OnTabLeftUp)
        strip_.OnTabLeftUp(*this, POINT{}, true);
      return 0;
    case TM_SHOWICONS:
    case TM_SHOWCLOSEBUTTONS:
      OnShowFlag(msg, wp != 0);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      OnKey(wp);
      return 0;
    case WM_SYSKEYDOWN:
      // Shift+F10 comes as a system key: F10 is the menu key.
      if (wp != VK_F10 || (GetKeyState(VK_SHIFT) & 0x8000) == 0) return Default(msg, wp, lp);
      OnKey(wp);
      return 0;
    case WM_GETOBJECT: {
      LRESULT answer = 0;
      if (accessibility_->Answer(wp, lp, answer)) return answer;
      return Default(msg, wp, lp);
    }
    case WM_SETFONT:
      buffer_.UseFont(reinterpret_cast<HFONT>(wp));
      if (LOWORD(lp) && hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    default:
      return Default(msg, wp, lp);
  }
}

// --- TQelAeroTabHost ---

TQelAeroTabHost::TQelAeroTabHost() : accessibility_(std::make_unique<TabStripAccessibility>(*this)) {
  model_.SetListener([this](const TabStripChange& change) { OnModelChanged(change); });
  model_.SetTextWidth([this](std::u16string_view text) { return TextWidth(text); });
  compositionActive_ = &glass::CompositionEnabled;
  fontColor_ = ColorRefOf(CurrentPalette().captionText);
}

// Tabs go from last to first while the strip's members still exist, because each tab holds a
// reference to the strip.
TQelAeroTabHost::~TQelAeroTabHost() {
  while (!tabs_.empty()) tabs_.pop_back();
  theme_.reset();
}

bool TQelAeroTabHost::Create(HWND parent, const RECT& rect, Composition composition) {
  CreateLater(parent, rect, composition);
  return MakeWindow();
}

void TQelAeroTabHost::CreateLater(HWND parent, const RECT& rect, Composition composition) {
  composition_ = composition == Composition::kOn ||
                 (composition == Composition::kAskSystem && glass::CompositionEnabled());
  WindowsVersion version = GetWindowsVersion();
  // Windows 10 and 11 report 10.0: everything from Windows 7 on has its look.
  win7Look_ = IsWin7OrLater(version);
  deferred_.Defer(parent, rect);
  OnSize(rect.right - rect.left, rect.bottom - rect.top);
}

bool TQelAeroTabHost::MakeWindow() {
  if (hwnd()) return true;
  if (!deferred_.Waiting()) return false;
  if (!RegisterWindowClass(L"TQelAeroTabHost", CS_DBLCLKS)) return false;
  const RECT rect = deferred_.Bounds();
  // The parent's pixels of the empty strip are the window's own.
  const bool drawnByParent = tabs_.empty() && deferred_.DrawnByParent();
  if (!CreateWindowOf(L"TQelAeroTabHost", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, rect.left, rect.top,
                      rect.right - rect.left, rect.bottom - rect.top, deferred_.Parent()))
    return false;
  deferred_.WindowMade();
  theme_.reset(glass::OpenTheme(hwnd(), L"TAB"));
  RECT client;
  GetClientRect(hwnd(), &client);
  if (drawnByParent) {
    FitTo(client.right, client.bottom);
    ValidateRect(hwnd(), nullptr);
  } else {
    OnSize(client.right, client.bottom);
  }
  return true;
}

void TQelAeroTabHost::SetBounds(const RECT& bounds) {
  if (deferred_.SetBounds(bounds)) OnSize(bounds.right - bounds.left, bounds.bottom - bounds.top);
}

void TQelAeroTabHost::PaintInParent(HDC parentDc) {
  if (model_.UpdateRef() > 0) return;
  deferred_.PaintInParent(parentDc, [this](HDC dc, int x, int y) {
    Paint();
    buffer_.CopyTo(dc, x, y);
  });
}

TQelAeroTab* TQelAeroTabHost::AddTab(std::u16string_view caption, int imageIndex, void* explorerHost) {
  // Taken before the add, which builds the tab object through OnModelChanged. Looking it up by id
  // afterwards gives null if a callback has already removed the tab.
  int id = model_.NextId();
  model_.AddTab(caption, imageIndex, explorerHost);
  return TabById(id);
}

void TQelAeroTabHost::DeleteTab(int index) { model_.DeleteTab(index); }
void TQelAeroTabHost::ClearTabs() { model_.ClearTabs(); }
void TQelAeroTabHost::MoveSelectedTab(int targetIndex) { model_.MoveSelectedTab(targetIndex); }

TQelAeroTab* TQelAeroTabHost::TabAt(int index) const {
  // Out-of-range indices give null, so a failed lookup's -1 can be passed straight in.
  return index >= 0 && index < static_cast<int>(tabs_.size()) ? tabs_[index].get() : nullptr;
}

TQelAeroTab* TQelAeroTabHost::TabById(int id) const {
  for (const auto& tab : tabs_)
    if (tab->Id() == id) return tab.get();
  return nullptr;
}

int TQelAeroTabHost::IndexOfTab(const TQelAeroTab* tab) const {
  for (size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].get() == tab) return static_cast<int>(i);
  return -1;
}

TQelAeroTab* TQelAeroTabHost::TabOfExplorerHost(const void* host) const { return TabAt(model_.IndexOfHost(host)); }

RECT TQelAeroTabHost::TabRect(int index) const {
  const TabStripTab* tab = model_.TabAt(index);
  if (!tab || !hwnd()) return RECT{};
  RECT client;
  GetClientRect(hwnd(), &client);
  int left = model_.TabLeft(index);
  return RECT{left, 0, left + tab->width, client.bottom};
}

void TQelAeroTabHost::BeginUpdate() {
  // The strip itself repaints once the outermost update ends.
  if (model_.UpdateRef() == 0 && hwnd()) redrawSuspension_.emplace(hwnd(), 0);
  // Raised after the test above, so that a nested call finds a non-zero count and leaves the
  // suspension alone. OnModelChanged lifts it on kUpdateEnded.
  model_.BeginUpdate();
}

void TQelAeroTabHost::EndUpdate() { model_.EndUpdate(); }

void TQelAeroTabHost::SetShowIcons(bool show) {
  if (show == model_.ShowIcons()) return;
  for (auto& tab : tabs_)
    if (tab->hwnd()) SendMessageW(tab->hwnd(), TM_SHOWICONS, show, 0);
  model_.SetShowIcons(show);
}

void TQelAeroTabHost::SetShowCloseButtons(bool show) {
  if (show == model_.ShowCloseButtons()) return;
  // Tabs are told before the model: PlaceCloseButton reads the tab's copy of the flag, so a
  // SyncTabs set off by the model's change must find the new value there.
  for (auto& tab : tabs_)
    if (tab->hwnd()) SendMessageW(tab->hwnd(), TM_SHOWCLOSEBUTTONS, show, 0);
  model_.SetShowCloseButtons(show);
}

void TQelAeroTabHost::SetImages(HIMAGELIST images) {
  images_ = images;
  model_.SetHasImages(images != nullptr);
  model_.FitCaptions();
  SyncTabs();
}

void TQelAeroTabHost::SetCloseButtonImages(HIMAGELIST images) {
  closeButtonImages_ = images;
  SyncTabs();
}

void TQelAeroTabHost::SetFontColor(COLORREF color) {
  if (fontColor_ == color) return;
  fontColor_ = color;
  SyncTabs();
}

void TQelAeroTabHost::SetScale(DpiScale scale) {
  if (scale == model_.Scale()) return;
  model_.SetScale(scale);
  SyncTabs();
}

void TQelAeroTabHost::SetFont(HFONT font) {
  // Makes an explicit font stick; otherwise TakeParentFont would replace it at the next resize.
  parentFont_ = false;
  font_ = font;
  buffer_.UseFont(font);
  for (auto& tab : tabs_)
    if (tab->hwnd()) SendMessageW(tab->hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // Comes after buffer_.UseFont, because the model measures captions through TextWidth, which uses
  // the buffer's DC.
  model_.RemeasureTabs();
  SyncTabs();
}

HWND TQelAeroTabHost::ParentWindow() const { return deferred_.Parent(); }

void TQelAeroTabHost::TakeParentFont() {
  const HWND parent = ParentWindow();
  if (!parentFont_ || !parent) return;
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
  // A parent that answers null uses the system font, so a stock font is taken. The strip borrows
  // either handle and does not delete it.
  if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (font == font_) return;
  font_ = font;
  buffer_.UseFont(font);
  for (auto& tab : tabs_)
    if (tab->hwnd()) SendMessageW(tab->hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  model_.RemeasureTabs();
}

void TQelAeroTabHost::SetGlassEnabled(bool enabled) {
  if (glassEnabled_ == enabled) return;
  glassEnabled_ = enabled;
  SyncTabs();
}

void TQelAeroTabHost::SetCompositionActiveQuery(std::function<bool()> query) {
  // An empty query brings back the system's own answer, so the strip is not left without one.
  compositionActive_ = query ? std::move(query) : std::function<bool()>(&glass::CompositionEnabled);
  SyncTabs();
}

// Asked afresh on each call, unlike composition_, which CreateLater fixes.
bool TQelAeroTabHost::GlassOn() const { return glassEnabled_ && compositionActive_ && compositionActive_(); }

// Measured without making the strip's pixels, which only painting needs.
int TQelAeroTabHost::TextWidth(std::u16string_view text) const {
  SIZE size{};
  HDC dc = buffer_.TextDc();
  if (!dc || text.empty()) return 0;
  // The cast is valid because wchar_t is 16 bits wide on Windows, like char16_t.
  GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &size);
  return size.cx;
}

void TQelAeroTabHost::OnModelChanged(const TabStripChange& change) {
  using Kind = TabStripChange::Kind;
  switch (change.kind) {
    case Kind::kInserted: {
      auto tab = std::make_unique<TQelAeroTab>(*this, change.tabId);
      tab->showIcon_ = model_.ShowIcons();
      tab->showCloseButton_ = model_.ShowCloseButtons();
      RECT client{};
      if (hwnd()) GetClientRect(hwnd(), &client);
      tab->Create(hwnd(), client.bottom);
      tabs_.insert(tabs_.begin() + change.index, std::move(tab));
      break;
    }
    case Kind::kRemoved:
      accessibility_->OnTabRemoving(change.index);
      tabs_.erase(tabs_.begin() + change.index);
      break;
    case Kind::kMoved: {
      auto moved = std::move(tabs_[change.fromIndex]);
      tabs_.erase(tabs_.begin() + change.fromIndex);
      tabs_.insert(tabs_.begin() + change.index, std::move(moved));
      break;
    }
    case Kind::kCleared:
      for (int i = static_cast<int>(tabs_.size()) - 1; i >= 0; --i) accessibility_->OnTabRemoving(i);
      while (!tabs_.empty()) tabs_.pop_back();  // last first
      break;
    case Kind::kUpdateEnded:
      redrawSuspension_.reset();
      if (hwnd()) RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      return;
    case Kind::kSelected:
    case Kind::kTabChanged:
    case Kind::kLayoutChanged:
      break;
  }
  SyncTabs();
  accessibility_->OnModelChanged(change);
  if (change.tabSelected) RaiseChange();
}

// Puts every tab window where the model says, with its shown caption as its window text.
void TQelAeroTabHost::SetLayoutSuspended(bool suspended) {
  model_.SetLayoutSuspended(suspended);
  if (!suspended && std::exchange(syncPending_, false)) SyncTabs();
}

void TQelAeroTabHost::SyncTabs() {
  if (!hwnd()) return;
  if (model_.LayoutSuspended()) {
    syncPending_ = true;
    return;
  }
  RECT client;
  GetClientRect(hwnd(), &client);
  for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
    TQelAeroTab& tab = *tabs_[i];
    const TabStripTab* data = model_.TabAt(i);
    if (!tab.hwnd() || !data) continue;
    SetWindowPos(tab.hwnd(), nullptr, model_.TabLeft(i), 0, data->width, client.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (tab.windowText_ != data->caption) {
      tab.windowText_ = data->caption;
      SetWindowTextW(tab.hwnd(), W(data->caption));
    }
    tab.PlaceCloseButton(i == model_.SelectedIndex());
    InvalidateRect(tab.hwnd(), nullptr, FALSE);
  }
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void TQelAeroTabHost::RaiseChange() {
  TQelAeroTab* tab = SelectedTab();
  if (tab && OnChange) OnChange(*tab);
}

void TQelAeroTabHost::OnSize(int width, int height) {
  // The update bracket gathers the moves of the tab windows into a single redraw at the end.
  BeginUpdate();
  FitTo(width, height);
  EndUpdate();
}

void TQelAeroTabHost::FitTo(int width, int height) {
  // The font comes first because caption widths depend on it, then the model gets the width, and
  // SyncTabs last applies the result.
  TakeParentFont();
  buffer_.Resize(width, height);
  model_.SetClientWidth(width);
  SyncTabs();
}

void TQelAeroTabHost::Paint() {
  if (model_.UpdateRef() > 0) return;
  PaintStrip(buffer_, *this);
}

void TQelAeroTabHost::PaintAllTo(HDC target) {
  Paint();
  buffer_.CopyTo(target);
  int saved = SaveDC(target);
  // Keeps tabs that run past the strip's edge from drawing outside it. RestoreDC gives the caller
  // its clipping back.
  IntersectClipRect(target, 0, 0, buffer_.width(), buffer_.height());
  for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
    RECT r = TabRect(i);
    tabs_[i]->PaintTo(target, r.left, r.top);
  }
  RestoreDC(target, saved);
}

LRESULT TQelAeroTabHost::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      OnSize(LOWORD(lp), HIWORD(lp));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      if (model_.UpdateRef() == 0) {
        Paint();
        buffer_.CopyTo(dc);
      }
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      if (lp & PRF_CHILDREN) {
        PaintAllTo(reinterpret_cast<HDC>(wp));
      } else {
        Paint();
        buffer_.CopyTo(reinterpret_cast<HDC>(wp));
      }
      return 0;
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wp));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_THEMECHANGED:
      theme_.reset();
      theme_.reset(glass::OpenTheme(hwnd(), L"TAB"));
      SyncTabs();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (OnBackgroundMouseDown) OnBackgroundMouseDown(PointOf(lp));
      return 0;
    case WM_LBUTTONDBLCLK:
      if (OnBackgroundDblClick) OnBackgroundDblClick();
      return 0;
    case WM_GETOBJECT: {
      LRESULT answer = 0;
      if (accessibility_->Answer(wp, lp, answer)) return answer;
      return Default(msg, wp, lp);
    }
    case TM_ACCESSIBLEACTION:
      accessibility_->RunAction(wp, lp);
      return 0;
    default:
      return Default(msg, wp, lp);
  }
}

}  // namespace qel
