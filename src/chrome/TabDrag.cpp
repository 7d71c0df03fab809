/*
 * Turns a tab's press, moves and release into a request to reorder the strip. A press is first
 * held, then armed, and only then becomes a drag, so small movements during a click stay a click.
 * While the drag runs, each move shifts the picture and sets the cursor and the drop arrow from
 * the tab found under the pointer. The release looks that tab up again and hands its index to the
 * owner; nothing here reorders the tabs. End takes down the picture and the arrow, whether the tab
 * was dropped or not.
 */
#include "chrome/TabDrag.h"

#include "win/Dpi.h"
#include "win/Looks.h"

#include <cstdint>
#include <iterator>
#include <optional>

namespace qel {
namespace {

DragPoint ScreenPoint(HWND window, POINT clientPoint) {
  ClientToScreen(window, &clientPoint);
  return {clientPoint.x, clientPoint.y};
}

}  // namespace

// --- TDropArrow ---

bool TDropArrow::Create(HWND panel) {
  if (!RegisterWindowClass(L"TQelDropArrow", 0)) return false;
  const int side = ScaleOfWindow(panel).Size(kSize);
  return CreateWindowOf(L"TQelDropArrow", L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, side, side, panel) != nullptr;
}

LRESULT TDropArrow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      RECT all{};
      GetClientRect(hwnd(), &all);
      const Palette& palette = CurrentPalette();
      const DpiScale scale = ScaleOfWindow(hwnd());
      unique_hbrush box(CreateSolidBrush(ColorRefOf(palette.dragBackground)));
      FillRect(dc, &all, box.get());
      // A shaft over a head whose tip is the middle of the bottom row.
      POINT shape[] = {{5, 1}, {11, 1}, {11, 7}, {15, 7}, {8, 15}, {7, 15}, {0, 7}, {5, 7}};
      for (POINT& point : shape) point = POINT{scale.Size(point.x), scale.Size(point.y)};
      unique_hbrush fill(CreateSolidBrush(ColorRefOf(palette.dragArrow)));
      unique_hpen edge(CreatePen(PS_SOLID, scale.Line(1), ColorRefOf(palette.dragArrowEdge)));
      HGDIOBJ oldBrush = SelectObject(dc, fill.get());
      HGDIOBJ oldPen = SelectObject(dc, edge.get());
      Polygon(dc, shape, static_cast<int>(std::size(shape)));
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_NCHITTEST:
      // Lets mouse hits fall through to the windows below, so the arrow does not get in the way of
      // TabIndexAt.
      return HTTRANSPARENT;
    default:
      return Window::HandleMessage(msg, wp, lp);
  }
}

// --- TabDrag ---

TabDrag::~TabDrag() { End(); }

void TabDrag::MouseDown(TQelAeroTab& tab, TabMouseButton button, POINT tabPoint) {
  if (button != TabMouseButton::kLeft) return;
  if (state_ == State::kDragging) End();
  state_ = State::kPressed;
  // Kept in the tab's client coordinates, as MouseMove's points are, so the two can be compared
  // without conversion.
  origin_ = {tabPoint.x, tabPoint.y};
  (void)tab;
}

void TabDrag::MouseMove(TQelAeroTab& tab, WPARAM keys, POINT tabPoint) {
  if (!(keys & MK_LBUTTON)) {
    // The button is up, so a press or an armed drag is forgotten; a running drag is left for
    // MouseUp to finish.
    if (state_ != State::kDragging) state_ = State::kIdle;
    return;
  }
  DragPoint pointer{tabPoint.x, tabPoint.y};
  switch (state_) {
    case State::kIdle:
      return;
    case State::kPressed:
      if (!BeyondArmDistance(origin_, pointer)) return;
      state_ = State::kArmed;
      // The second distance counts from here, not from the press: pressed at x 100, a tab arms at
      // 105 and, with a system distance of 4, drags from 109.
      armedAt_ = pointer;
      return;
    case State::kArmed:
      if (!BeyondDragDistance(armedAt_, pointer, GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG))) return;
      Start(tab, tabPoint);
      return;
    case State::kDragging: {
      DragPoint screen = ScreenPoint(tab.hwnd(), tabPoint);
      Over({screen.x, screen.y});
      return;
    }
  }
}

void TabDrag::MouseUp(TQelAeroTab& tab, POINT tabPoint, bool lost) {
  if (state_ != State::kDragging || lost) {
    End();
    state_ = State::kIdle;
    return;
  }
  DragPoint screen = ScreenPoint(tab.hwnd(), tabPoint);
  int target = TabIndexAt({screen.x, screen.y});
  // Ended before the owner is called, so OnMove runs with the picture and arrow gone and
  // Dragging() false.
  End();
  if (target >= 0 && target != strip_.SelectedIndex() && OnMove) OnMove(target);
}

// The dragged tab is always the selected one (the press selected it).
void TabDrag::Start(TQelAeroTab& tab, POINT tabPoint) {
  TQelAeroTab* selected = strip_.SelectedTab();
  if (!selected) {
    state_ = State::kIdle;
    return;
  }
  POINT inSelected = tabPoint;
  // The picture shows the selected tab, so the grip point is needed in that tab's coordinates even
  // when the event came from another one.
  MapWindowPoints(tab.hwnd(), selected->hwnd(), &inSelected, 1);
  // Ctrl as the messages so far saw it, or as the keyboard holds it now.
  if (GetKeyState(VK_CONTROL) < 0 || GetAsyncKeyState(VK_CONTROL) < 0) {
    // The tab leaves the window as text; the in-window drag ends without a drop.
    state_ = State::kIdle;
    // The state is idle by now, so a MouseUp that follows from losing the capture finds no drag to
    // end.
    if (GetCapture() == tab.hwnd()) ReleaseCapture();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    if (OnDragOut) OnDragOut(*selected);
    return;
  }
  state_ = State::kDragging;
  MakeDragImage(*selected);
  DragPoint screen = ScreenPoint(tab.hwnd(), tabPoint);
  if (image_ && ImageList_BeginDrag(image_.get(), 0, inSelected.x, inSelected.y))
    imageShown_ = ImageList_DragEnter(nullptr, screen.x, screen.y) != FALSE;
  Over({screen.x, screen.y});
}

void TabDrag::Over(POINT screen) {
  if (imageShown_) ImageList_DragMove(screen.x, screen.y);
  int target = TabIndexAt(screen);
  if (target < 0) {
    if (arrow_.hwnd()) ShowWindow(arrow_.hwnd(), SW_HIDE);
    SetCursor(LoadCursorW(nullptr, IDC_NO));
    return;
  }
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  ShowDropArrow(target);
}

void TabDrag::End() {
  if (imageShown_) {
    ImageList_DragLeave(nullptr);
    ImageList_EndDrag();
    imageShown_ = false;
  }
  if (arrow_.hwnd()) ShowWindow(arrow_.hwnd(), SW_HIDE);
  // Over may have left the "no" cursor; without a drag the cursor is not touched.
  if (state_ == State::kDragging) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  state_ = State::kIdle;
}

int TabDrag::TabIndexAt(POINT screen) const {
  // Windows are compared rather than rectangles, so a tab covered by another window at that point
  // does not count.
  HWND under = WindowFromPoint(screen);
  for (int i = 0; i < strip_.TabCount(); ++i) {
    TQelAeroTab* tab = strip_.TabAt(i);
    if (!tab) continue;
    if (under == tab->hwnd() || under == tab->CloseButton().hwnd()) return i;
  }
  return -1;
}

void TabDrag::ShowDropArrow(int targetIndex) {
  RECT target = strip_.TabRect(targetIndex);
  std::optional<int> left =
      DropArrowLeft(strip_.SelectedIndex(), targetIndex, target.left, target.right, strip_.Scale());
  if (!left) {
    if (arrow_.hwnd()) ShowWindow(arrow_.hwnd(), SW_HIDE);
    return;
  }
  // Made once and then reused; if that fails, the drag goes on without an arrow.
  if (!arrow_.hwnd() && !arrow_.Create(panel_)) return;
  // The tab's strip coordinates stand as they are in the panel, where the strip begins a
  // few pixels further right: the tip lands just right of the edge.
  RECT strip{};
  GetWindowRect(strip_.hwnd(), &strip);
  MapWindowPoints(nullptr, GetParent(arrow_.hwnd()), reinterpret_cast<POINT*>(&strip), 2);
  // Sized again for a DPI that changed since it was made.
  const int side = strip_.Scale().Size(TDropArrow::kSize);
  // The arrow's bottom touches the strip's top: a strip at 40 with a side of 16 puts the arrow at
  // 24.
  SetWindowPos(arrow_.hwnd(), HWND_TOP, *left, strip.top - side, side, side, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TabDrag::MakeDragImage(TQelAeroTab& tab) {
  RECT bounds{};
  GetClientRect(tab.hwnd(), &bounds);
  int width = bounds.right, height = bounds.bottom;
  // The old picture goes first, so a tab without a size leaves none and Start drags without one.
  image_.reset();
  if (width <= 0 || height <= 0) return;
  image_.reset(ImageList_Create(width, height, ILC_COLOR32, 1, 0));
  if (!image_) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  unique_hbitmap picture(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (!picture || !dc) {
    if (dc) DeleteDC(dc);
    return;
  }
  HGDIOBJ old = SelectObject(dc, picture.get());
  tab.PaintTo(dc, 0, 0);
  // The bitmap must leave the DC before the image list can read it.
  SelectObject(dc, old);
  DeleteDC(dc);
  // Glass paints translucent bodies; the picture is shown opaque.
  auto* pixel = static_cast<uint32_t*>(bits);
  // Rows of 32-bit pixels need no padding, so the picture is one run of width * height values.
  for (int i = 0; i < width * height; ++i) pixel[i] |= 0xFF000000u;
  // The list keeps its own copy, so picture may be freed on return.
  ImageList_Add(image_.get(), picture.get(), nullptr);
}

}  // namespace qel
