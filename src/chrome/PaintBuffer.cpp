#include "chrome/PaintBuffer.h"

#include <algorithm>

namespace qel {

PaintBuffer::~PaintBuffer() {
  if (!dc_) return;
  if (oldFont_) SelectObject(dc_, oldFont_);
  if (oldBitmap_) SelectObject(dc_, oldBitmap_);
  DeleteDC(dc_);
}

bool PaintBuffer::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!dc_) {
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return false;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  unique_hbitmap bitmap(CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return false;
  HGDIOBJ previous = SelectObject(dc_, bitmap.get());
  if (!oldBitmap_) oldBitmap_ = previous;
  bitmap_ = std::move(bitmap);  // the old DIB is deselected by now
  bits_ = static_cast<uint32_t*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

ArgbCanvas PaintBuffer::Canvas() {
  GdiFlush();
  return ArgbCanvas{bits_, width_, height_};
}

void PaintBuffer::UseFont(HFONT font) {
  if (!dc_) dc_ = CreateCompatibleDC(nullptr);
  if (!dc_ || !font) return;
  HGDIOBJ previous = SelectObject(dc_, font);
  if (!oldFont_) oldFont_ = previous;
}

void PaintBuffer::CopyTo(HDC target, int x, int y) const {
  if (dc_ && bits_) BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}

namespace glass {

namespace {

using DwmIsCompositionEnabledFn = HRESULT(WINAPI*)(BOOL*);
using OpenThemeDataFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME);
using DrawThemeTextExFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, LPRECT, const DTTOPTS*);

// Loaded once, on first use, and kept for the life of the process.
struct Libraries {
  DwmIsCompositionEnabledFn isCompositionEnabled = nullptr;
  OpenThemeDataFn openThemeData = nullptr;
  CloseThemeDataFn closeThemeData = nullptr;
  DrawThemeTextExFn drawThemeTextEx = nullptr;

  Libraries() {
    if (HMODULE dwm = LoadLibraryW(L"dwmapi.dll"))
      isCompositionEnabled =
          reinterpret_cast<DwmIsCompositionEnabledFn>(reinterpret_cast<void*>(GetProcAddress(dwm, "DwmIsCompositionEnabled")));
    if (HMODULE ux = LoadLibraryW(L"uxtheme.dll")) {
      openThemeData = reinterpret_cast<OpenThemeDataFn>(reinterpret_cast<void*>(GetProcAddress(ux, "OpenThemeData")));
      closeThemeData = reinterpret_cast<CloseThemeDataFn>(reinterpret_cast<void*>(GetProcAddress(ux, "CloseThemeData")));
      drawThemeTextEx =
          reinterpret_cast<DrawThemeTextExFn>(reinterpret_cast<void*>(GetProcAddress(ux, "DrawThemeTextEx")));
    }
  }
};

const Libraries& Libs() {
  static const Libraries libraries;
  return libraries;
}

}  // namespace

bool CompositionEnabled() {
  BOOL enabled = FALSE;
  return Libs().isCompositionEnabled && SUCCEEDED(Libs().isCompositionEnabled(&enabled)) && enabled;
}

HTHEME OpenTheme(HWND window, const wchar_t* classList) {
  return Libs().openThemeData ? Libs().openThemeData(window, classList) : nullptr;
}

void CloseTheme(HTHEME theme) {
  if (theme && Libs().closeThemeData) Libs().closeThemeData(theme);
}

bool DrawCompositedText(HTHEME theme, HDC dc, int part, int state, const wchar_t* text, int length, DWORD format,
                        RECT& rect, COLORREF color) {
  if (!theme || !Libs().drawThemeTextEx) return false;
  DTTOPTS options{};
  options.dwSize = sizeof(options);
  options.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR;
  options.crText = color;
  return SUCCEEDED(Libs().drawThemeTextEx(theme, dc, part, state, text, length, format, &rect, &options));
}

}  // namespace glass

}  // namespace qel
