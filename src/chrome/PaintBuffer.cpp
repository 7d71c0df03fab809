/*
 * Draws through one memory context whose pixels come and go. Resize records a size and drops old
 * pixels; dc() and Canvas() make a DIB section when none exists; CopyTo blits it and drops it
 * again. The context stays, and the bitmap and font it first held are remembered so that they can
 * be selected back.
 */
#include "chrome/PaintBuffer.h"

#include <algorithm>

namespace qel {

PaintBuffer::~PaintBuffer() {
  if (!dc_) return;
  ReleasePixels();
  if (oldFont_) SelectObject(dc_, oldFont_);
  DeleteDC(dc_);
}

bool PaintBuffer::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_ && dc_) return true;
  // MakePixels keeps an existing bitmap without comparing sizes, so the old one must go before the
  // new size counts.
  ReleasePixels();
  width_ = width;
  height_ = height;
  if (!dc_) dc_ = CreateCompatibleDC(nullptr);
  return dc_ != nullptr;
}

HDC PaintBuffer::dc() const {
  MakePixels();
  return dc_;
}

bool PaintBuffer::MakePixels() const {
  if (!dc_) {
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return false;
  }
  if (bits_ || width_ <= 0 || height_ <= 0) return bits_ != nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  unique_hbitmap bitmap(CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return false;
  HGDIOBJ previous = SelectObject(dc_, bitmap.get());
  if (!oldBitmap_) oldBitmap_ = previous;
  bitmap_ = std::move(bitmap);
  bits_ = static_cast<uint32_t*>(bits);
  return true;
}

void PaintBuffer::ReleasePixels() const {
  if (!bits_) return;
  // Deselected first: a bitmap selected into a context is not deleted.
  SelectObject(dc_, oldBitmap_);
  bitmap_.reset();
  bits_ = nullptr;
}

ArgbCanvas PaintBuffer::Canvas() {
  MakePixels();
  GdiFlush();
  return ArgbCanvas{bits_, width_, height_};
}

void PaintBuffer::UseFont(HFONT font) { TextDc(font); }

HDC PaintBuffer::TextDc(HFONT font) const {
  if (!dc_) dc_ = CreateCompatibleDC(nullptr);
  if (!dc_ || !font) return dc_;
  HGDIOBJ previous = SelectObject(dc_, font);
  // Just the first displaced font is the context's own; later calls displace a caller's font,
  // which is not the one to restore.
  if (!oldFont_) oldFont_ = previous;
  return dc_;
}

void PaintBuffer::CopyTo(HDC target, int x, int y) {
  if (dc_ && bits_) BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
  ReleasePixels();
}

}  // namespace qel
