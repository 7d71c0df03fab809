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

}  // namespace qel
