#pragma once
// The drawing buffer of a self-drawn control: a memory device context holding a 32-bit
// top-down DIB section of the control's size. Controls paint here and copy the result to
// the screen in one block, so nothing flickers on glass; the pixels are also open to
// premultiplied-alpha drawing (ArgbCanvas). GUI thread only.
#include <windows.h>

#include "chrome/ArgbCanvas.h"
#include "win/Handles.h"

namespace qel {

class PaintBuffer {
 public:
  PaintBuffer() = default;
  PaintBuffer(const PaintBuffer&) = delete;
  PaintBuffer& operator=(const PaintBuffer&) = delete;
  ~PaintBuffer();

  // Makes the buffer again at the given size (at least 1 by 1); keeps the selected font.
  bool Resize(int width, int height);
  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels after pending GDI drawing has been flushed.
  ArgbCanvas Canvas();
  void UseFont(HFONT font);
  void CopyTo(HDC target, int x = 0, int y = 0) const;

 private:
  HDC dc_ = nullptr;
  unique_hbitmap bitmap_;
  HGDIOBJ oldBitmap_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
  uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace qel
