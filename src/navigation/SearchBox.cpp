#include "navigation/SearchBox.h"

#include <algorithm>

#include "win/Looks.h"

namespace qel {
namespace {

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
  return client.right;
}

}  // namespace

// --- The symbol ---

bool SearchSymbol::Create(HWND parent, const RECT& rect) {
  if (!RegisterWindowClass(kClassName, 0)) return false;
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
  HPEN pen = CreatePen(PS_SOLID, 2, ColorRefOf(palette.searchLens));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, 2, 1, 11, 10);
  MoveToEx(dc, 10, 9, nullptr);
  LineTo(dc, 14, 13);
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
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wp));
      return 0;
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
  RECT editRect{kEditLeft, kEditTop, std::max(kEditLeft, width - kEditRightGap), kEditTop + kEditHeight};
  if (!edit_.Create(bar, editRect, WS_CHILD | ES_AUTOHSCROLL | WS_DISABLED, kEditId)) return false;
  if (font) SendMessageW(edit_.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  edit_.SetMessageFilter([this](UINT msg, WPARAM wp, LPARAM lp) { return Filter(msg, wp, lp); });
  RECT symbolRect{width - kSymbolFromRight, kSymbolTop, width - kSymbolFromRight + kSymbolWidth,
                  kSymbolTop + kSymbolHeight};
  if (!symbol_.Create(bar, symbolRect)) return false;
  symbol_.SetOnClick([this] {
    if (IsOpen() && handlers_.close) handlers_.close();
  });
  return true;
}

void SearchBox::Layout() {
  if (!bar_ || !edit_.hwnd()) return;
  int width = BarWidth(bar_);
  MoveWindow(edit_.hwnd(), kEditLeft, kEditTop, std::max(0, width - kEditRightGap - kEditLeft), kEditHeight, TRUE);
  MoveWindow(symbol_.hwnd(), width - kSymbolFromRight, kSymbolTop, kSymbolWidth, kSymbolHeight, TRUE);
}

bool SearchBox::IsOpen() const {
  return edit_.hwnd() && (IsWindowEnabled(edit_.hwnd()) || IsWindowVisible(edit_.hwnd()));
}

void SearchBox::Open() {
  if (!edit_.hwnd()) return;
  Layout();
  EnableWindow(edit_.hwnd(), TRUE);
  SendMessageW(edit_.hwnd(), EM_SETSEL, 0, -1);
  ShowWindow(edit_.hwnd(), SW_SHOW);
  ShowWindow(symbol_.hwnd(), SW_SHOW);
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
  KillTimer(edit_.hwnd(), kEdSearchTimer);
  EnableWindow(edit_.hwnd(), FALSE);
}

std::wstring SearchBox::Text() const {
  if (!edit_.hwnd()) return {};
  int length = GetWindowTextLengthW(edit_.hwnd());
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(edit_.hwnd(), text.data(), length + 1)));
  return text;
}

void SearchBox::SetText(const std::wstring& text) {
  if (edit_.hwnd()) SetWindowTextW(edit_.hwnd(), text.c_str());
}

void SearchBox::Tick() {
  if (GetFocus() != edit_.hwnd() || !GetActiveWindow()) {
    if (IsOpen() && handlers_.close) handlers_.close();
  }
}

std::optional<LRESULT> SearchBox::Filter(UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_SETFOCUS:  // edSearchEnter
      SetTimer(edit_.hwnd(), kEdSearchTimer, kEdSearchTimerMs, nullptr);
      return std::nullopt;
    case WM_KILLFOCUS:  // edSearchExit
      if (IsOpen() && handlers_.close) {
        // After the edit has let the focus go: closing hides the window that has it.
        PostMessageW(edit_.hwnd(), WM_APP, 0, 0);
      }
      return std::nullopt;
    case WM_APP:
      if (GetFocus() != edit_.hwnd() && IsOpen() && handlers_.close) handlers_.close();
      return 0;
    case WM_TIMER:
      if (wp != kEdSearchTimer) return std::nullopt;
      Tick();
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_RETURN) {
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
