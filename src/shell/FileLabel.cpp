#include "shell/FileLabel.h"

#include <shellapi.h>

#include "shell/Files.h"
#include "win/Text.h"

namespace qel {

bool TFileLabel::Create(HWND parent, const RECT& bounds, HFONT font) {
  if (!RegisterWindowClass(kClassName, 0, nullptr)) return false;
  // Set before the window exists, since messages sent during creation, such as WM_SIZE, may
  // already lay out the text.
  font_ = font;
  return CreateWindowOf(kClassName, L"", WS_CHILD | WS_VISIBLE, 0, bounds.left, bounds.top, bounds.right - bounds.left,
                        bounds.bottom - bounds.top, parent) != nullptr;
}

void TFileLabel::SetFileName(const std::wstring& fileName) {
  fileName_ = fileName;
  Relayout();
}

void TFileLabel::SetSeparator(const std::wstring& separator) {
  separator_ = separator;
  Relayout();
}

void TFileLabel::SetDirection(FileLabelDirection direction) {
  direction_ = direction;
  Relayout();
}

void TFileLabel::SetFont(HFONT font) {
  font_ = font;
  Relayout();
}

void TFileLabel::Relayout() {
  // Without a window there is no width to fit, so the full name stands and IsShortened is false.
  if (!hwnd()) {
    shown_ = fileName_;
    return;
  }
  RECT client{};
  GetClientRect(hwnd(), &client);
  HDC dc = GetDC(hwnd());
  // The same font as in Paint, or the measured width would not match the drawn one.
  HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  auto measure = [dc](std::u16string_view text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  };
  shown_ = ToWide(ShortenFileLabel(ToU16(fileName_), ToU16(separator_), direction_, client.right, measure));
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  SetWindowTextW(hwnd(), shown_.c_str());
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void TFileLabel::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd(), &paint);
  RECT client{};
  GetClientRect(hwnd(), &client);
  HWND parent = GetParent(hwnd());
  // Asks the parent for the background as a static control does, so the label takes on the
  // parent's colours.
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd())));
  FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  // DT_NOPREFIX keeps an "&" in a file name from being drawn as an underline.
  DrawTextW(dc, shown_.c_str(), static_cast<int>(shown_.size()), &client, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(hwnd(), &paint);
}

unique_hmenu TFileLabel::ContextMenu() const {
  if (popupMenu_ || fileName_.empty() || !PathExists(fileName_)) return {};
  unique_hmenu menu(CreatePopupMenu());
  AppendMenuW(menu.get(), MF_STRING, kCmdCopy, L"Copy");
  AppendMenuW(menu.get(), MF_STRING, kCmdOpenLocation, L"Open Location");
  return menu;
}

void TFileLabel::RunCommand(UINT command) {
  if (command == kCmdCopy) {
    if (!OpenClipboard(hwnd())) return;
    EmptyClipboard();
    // Counts the terminator: "abc" takes 4 * 2 = 8 bytes.
    size_t bytes = (fileName_.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
      memcpy(GlobalLock(memory), fileName_.c_str(), bytes);
      GlobalUnlock(memory);
      // On success the system owns the memory; it is freed here only when the clipboard refused
      // it.
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
  } else if (command == kCmdOpenLocation) {
    if (IsExistingFolder(fileName_)) {
      ShellExecuteW(hwnd(), L"explore", fileName_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    } else {
      // The quotes keep a path with spaces or commas together as one argument.
      std::wstring parameters = L"/n, /select, \"" + fileName_ + L"\"";
      ShellExecuteW(hwnd(), L"open", L"explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
    }
  }
}

void TFileLabel::ShowContextMenu(POINT screen) {
  if (popupMenu_) {
    // The caller's menu sends its command to the parent; the label's own menu returns the choice
    // instead, for RunCommand.
    TrackPopupMenu(popupMenu_, TPM_RIGHTBUTTON, screen.x, screen.y, 0, GetParent(hwnd()), nullptr);
    return;
  }
  unique_hmenu menu = ContextMenu();
  if (!menu) return;
  UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd(), nullptr));
  if (chosen) RunCommand(chosen);
}

LRESULT TFileLabel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so erasing first would only cause flicker.
      return 1;
    case WM_SIZE:
      Relayout();
      return 0;
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wp));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_CONTEXTMENU: {
      // Coordinates are signed: a monitor left of or above the primary one has negative ones. An
      // lp of -1 means the keyboard asked, and the menu then opens at the label's corner.
      POINT screen{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      if (lp == -1) {
        screen = {0, 0};
        ClientToScreen(hwnd(), &screen);
      }
      ShowContextMenu(screen);
      return 0;
    }
    default:
      return Default(msg, wp, lp);
  }
}

}  // namespace qel
