#include "navigation/SearchBox.h"

#include <algorithm>

#include "win/Dpi.h"
#include "win/Looks.h"

namespace qel {
namespace {

// Pixels within the bar. In a bar 300 wide the edit runs from 9 to 250 and the symbol from 277 to
// 293.
constexpr int kEditLeft = 9;
constexpr int kEditTop = 5;
constexpr int kEditHeight = 19;
constexpr int kEditRightGap = 50;
constexpr int kSymbolTop = 5;
constexpr int kSymbolFromRight = 23;
constexpr int kSymbolWidth = 16;
constexpr int kSymbolHeight = 14;

int BarWidth(HWND bar) {
  RECT client{};
  GetClientRect(bar, &client);
  // A client area starts at 0, so its right edge is its width.
  return client.right;
}

// The box's and the symbol's places in a bar `width` wide, at the bar's DPI.
RECT EditPlace(DpiScale scale, int width) {
  const int left = scale.Size(kEditLeft);
  const int top = scale.Size(kEditTop);
  return RECT{left, top, std::max(left, width - scale.Size(kEditRightGap)), top + scale.Size(kEditHeight)};
}

RECT SymbolPlace(DpiScale scale, int width) {
  const int left = width - scale.Size(kSymbolFromRight);
  const int top = scale.Size(kSymbolTop);
  return RECT{left, top, left + scale.Size(kSymbolWidth), top + scale.Size(kSymbolHeight)};
}

}  // namespace

// --- The symbol ---

bool SearchSymbol::Create(HWND parent, const RECT& rect) {
  if (!RegisterWindowClass(kClassName, 0)) return false;
  // Without WS_VISIBLE the symbol starts hidden, until SearchBox::Open shows it.
  return CreateWindowOf(kClassName, L"", WS_CHILD, 0, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent) != nullptr;
}

// A lens with its handle to the lower right, in the bar's border colour.
void SearchSymbol::Paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const Palette& palette = CurrentPalette();
  HBRUSH background = CreateSolidBrush(ColorRefOf(palette.editBackground));
  FillRect(dc, &client, background);
  DeleteObject(background);
  const DpiScale scale = ScaleOfWindow(hwnd());
  HPEN pen = CreatePen(PS_SOLID, scale.Line(2), ColorRefOf(palette.searchLens));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, scale.Size(2), scale.Size(1), scale.Size(11), scale.Size(10));
  MoveToEx(dc, scale.Size(10), scale.Size(9), nullptr);
  LineTo(dc, scale.Size(14), scale.Size(13));
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

LRESULT SearchSymbol::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      Paint(dc);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    // Draws into the device context the sender passes, without BeginPaint.
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wp));
      return 0;
    // Paint fills the whole client area, so erasing it before would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONUP:
      if (onClick_) onClick_();
      return 0;
    default: return Default(msg, wp, lp);
  }
}

// --- The box ---

bool SearchBox::Create(HWND bar, HFONT font, Handlers handlers) {
  bar_ = bar;
  handlers_ = std::move(handlers);
  int width = BarWidth(bar);
  const DpiScale scale = ScaleOfWindow(bar);
  if (!edit_.Create(bar, EditPlace(scale, width), WS_CHILD | ES_AUTOHSCROLL | WS_DISABLED, kEditId)) return false;
  edit_.SetAccessibleName(L"Search");
  if (font) SendMessageW(edit_.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  edit_.SetMessageFilter([this](UINT msg, WPARAM wp, LPARAM lp) { return Filter(msg, wp, lp); });
  if (!symbol_.Create(bar, SymbolPlace(scale, width))) return false;
  symbol_.SetOnClick([this] {
    if (IsOpen() && handlers_.close) handlers_.close();
  });
  return true;
}

void SearchBox::Layout() {
  if (!bar_ || !edit_.hwnd()) return;
  int width = BarWidth(bar_);
  const DpiScale scale = ScaleOfWindow(bar_);
  MoveTo(edit_.hwnd(), EditPlace(scale, width));
  MoveTo(symbol_.hwnd(), SymbolPlace(scale, width));
}

// After Disable the edit is still visible and so counts as open; that lets the close handler run
// for a box whose text was submitted.
bool SearchBox::IsOpen() const {
  return edit_.hwnd() && (IsWindowEnabled(edit_.hwnd()) || IsWindowVisible(edit_.hwnd()));
}

void SearchBox::Open() {
  if (!edit_.hwnd()) return;
  // The bar may have changed its width while the box was closed.
  Layout();
  // Must come before SetFocus, as a disabled window cannot take the focus.
  EnableWindow(edit_.hwnd(), TRUE);
  // Typing then replaces the text kept from the last use.
  SendMessageW(edit_.hwnd(), EM_SETSEL, 0, -1);
  ShowWindow(edit_.hwnd(), SW_SHOW);
  ShowWindow(symbol_.hwnd(), SW_SHOW);
  // Both are raised above the bar's other children, which would otherwise cover them.
  BringWindowToTop(edit_.hwnd());
  BringWindowToTop(symbol_.hwnd());
  SetFocus(edit_.hwnd());
}

void SearchBox::Close() {
  if (!edit_.hwnd()) return;
  KillTimer(edit_.hwnd(), kEdSearchTimer);
  EnableWindow(edit_.hwnd(), FALSE);
  ShowWindow(edit_.hwnd(), SW_HIDE);
  ShowWindow(symbol_.hwnd(), SW_HIDE);
}

void SearchBox::Disable() {
  if (!edit_.hwnd()) return;
  // A timer left running would find the focus gone within 50 ms and close the box while the
  // submitted text is being handled.
  KillTimer(edit_.hwnd(), kEdSearchTimer);
  EnableWindow(edit_.hwnd(), FALSE);
}

std::wstring SearchBox::Text() const {
  if (!edit_.hwnd()) return {};
  int length = GetWindowTextLengthW(edit_.hwnd());
  // One more character than the length, for the terminating null; the resize then cuts the text to
  // what was really copied.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(edit_.hwnd(), text.data(), length + 1)));
  return text;
}

void SearchBox::SetText(const std::wstring& text) {
  if (edit_.hwnd()) SetWindowTextW(edit_.hwnd(), text.c_str());
}

void SearchBox::Tick() {
  // GetActiveWindow is null when no window of this thread is active, as when the user has switched
  // to another program.
  if (GetFocus() != edit_.hwnd() || !GetActiveWindow()) {
    if (IsOpen() && handlers_.close) handlers_.close();
  }
}

std::optional<LRESULT> SearchBox::Filter(UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_SETFOCUS:  // edSearchEnter
      // Setting a timer with the same id on the same window replaces it, so repeated focus changes
      // do not pile up timers.
      SetTimer(edit_.hwnd(), kEdSearchTimer, kEdSearchTimerMs, nullptr);
      return std::nullopt;
    case WM_KILLFOCUS:  // edSearchExit
      if (IsOpen() && handlers_.close) {
        // After the edit has let the focus go: closing hides the window that has it.
        PostMessageW(edit_.hwnd(), WM_APP, 0, 0);
      }
      return std::nullopt;
    case WM_APP:
      // Checked again on arrival, since the focus may have come back or the box may have closed
      // since the message was posted.
      if (GetFocus() != edit_.hwnd() && IsOpen() && handlers_.close) handlers_.close();
      return 0;
    case WM_TIMER:
      if (wp != kEdSearchTimer) return std::nullopt;
      Tick();
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_RETURN) {
        // Read before the handler runs, so the handler gets its own copy even if it changes the
        // box.
        std::wstring text = Text();
        Disable();
        if (handlers_.submit) handlers_.submit(text);
        return 0;
      }
      if (wp == VK_ESCAPE) {
        if (handlers_.close) handlers_.close();
        return 0;
      }
      return std::nullopt;
    case WM_CHAR:
      // Enter and Esc were taken on their key press: no beep for them.
      if (wp == L'\r' || wp == 0x1B || wp == L'\n') return 0;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace qel
