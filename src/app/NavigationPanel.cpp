#include "app/NavigationPanel.h"

namespace qel {
namespace {

constexpr wchar_t kPanelClass[] = L"TQelNavigationPanel";

}  // namespace

bool NavigationPanel::Create(HWND parent, int width, int height) {
  RegisterWindowClass(kPanelClass, CS_DBLCLKS, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  return CreateWindowOf(kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, width,
                        height, parent) != nullptr;
}

LRESULT NavigationPanel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_LBUTTONDOWN && OnPress) OnPress();
  if (msg == WM_PAINT && OnPaint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    OnPaint(dc);
    EndPaint(hwnd(), &ps);
    return 0;
  }
  return Default(msg, wp, lp);
}

void NavigationPanel::SetColor(COLORREF color) {
  color_ = color;
  if (!hwnd()) return;
  // The panel's class is its own, and there is one panel per process.
  unique_hbrush brush(CreateSolidBrush(color));
  SetClassLongPtrW(hwnd(), GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush.get()));
  brush_ = std::move(brush);  // the class no longer uses the brush this frees
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

}  // namespace qel
