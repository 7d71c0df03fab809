/*
 * Wraps the system edit control so that what it draws stays opaque on glass. HandleMessage offers
 * each message to the filter, sends WM_PAINT through PaintTo, and repaints the whole control after
 * messages on which the edit may draw by itself. PaintTo needs the buffered-paint session that
 * Create starts; without it the edit draws straight onto the target.
 */
#include "chrome/AeroEdit.h"

#include <cwchar>

#include "win/Accessible.h"
#include "win/Looks.h"

namespace qel {

TQelAeroEdit::TQelAeroEdit() = default;

TQelAeroEdit::~TQelAeroEdit() = default;

bool TQelAeroEdit::Create(HWND parent, const RECT& rect, DWORD style, UINT id) {
  // A superclass of the system edit, under its own name.
  if (!RegisterSuperclass(kClassName, L"EDIT")) return false;
  // Started once and kept if Create is called again.
  if (!bufferedPaint_) bufferedPaint_.emplace();
  return CreateWindowOf(kClassName, L"", style, 0, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) != nullptr;
}

TQelAeroEdit* TQelAeroEdit::FromHandle(HWND hwnd) {
  wchar_t name[64] = {};
  // The class is checked before the cast, because the user data of another class's window can hold
  // anything.
  if (!hwnd || GetClassNameW(hwnd, name, 64) == 0 || std::wcscmp(name, kClassName) != 0) return nullptr;
  return static_cast<TQelAeroEdit*>(reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
}

HBRUSH TQelAeroEdit::OnCtlColor(HDC dc) {
  const Palette& palette = CurrentPalette();
  // The brush is cached and made again only when the palette's colour has changed. The caller must
  // not delete it, since this object keeps ownership.
  if (!brush_ || brushColour_ != palette.editBackground) {
    brush_.reset(CreateSolidBrush(ColorRefOf(palette.editBackground)));
    brushColour_ = palette.editBackground;
  }
  SetBkColor(dc, ColorRefOf(palette.editBackground));
  SetTextColor(dc, ColorRefOf(palette.editText));
  return brush_ ? brush_.get() : GetSysColorBrush(COLOR_WINDOW);
}

void TQelAeroEdit::RepaintWhole() {
  if (hwnd()) RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TQelAeroEdit::PaintTo(HDC target, const RECT& area) {
  if (!hwnd() || !target || IsRectEmpty(&area)) return;
  if (!bufferedPaint_ || !bufferedPaint_->ready()) {
    Default(WM_ERASEBKGND, reinterpret_cast<WPARAM>(target), 0);
    Default(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target), PRF_CLIENT);
    return;
  }
  BufferedPaint paint(target, area, BPBF_TOPDOWNDIB);
  HDC dc = paint ? paint.dc() : target;
  Default(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  Default(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  paint.MakeOpaque();
}

LRESULT TQelAeroEdit::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (filter_) {
    // An answer from the filter ends the handling here, even for WM_PAINT or a text change, so
    // neither painting nor the repaint below follows.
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
    case WM_GETOBJECT: {
      LRESULT answer = 0;
      if (AnswerWithName(hwnd(), wp, lp, accessibleName_, answer)) return answer;
      return Default(msg, wp, lp);
    }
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
      // The edit handles the message first, so that the repaint shows the new text, caret place or
      // size.
      const LRESULT result = Default(msg, wp, lp);
      RepaintWhole();
      return result;
    }
    default:
      return Default(msg, wp, lp);
  }
}

}  // namespace qel
