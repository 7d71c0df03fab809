#pragma once
// The drawing buffer of a self-drawn control: a memory device context holding a 32-bit
// top-down DIB section of the control's size. Controls paint here and copy the result to
// the screen in one block, so nothing flickers on glass; the pixels are also open to
// premultiplied-alpha drawing (ArgbCanvas). GUI thread only.
//
// The pixels live only from the first drawing to the copy to the screen: every control
// draws its whole area before each copy, and an idle window then holds no buffers (a
// DIB section is the process's own memory, under Wine as on Windows). The context and
// its font stay, for measuring text.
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

  // Sets the buffer's size (at least 1 by 1); keeps the selected font. False without a
  // context.
  bool Resize(int width, int height);
  // The context to draw in, with pixels of the buffer's size from now until the next
  // copy; null when they cannot be made.
  HDC dc() const;
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels after pending GDI drawing has been flushed.
  ArgbCanvas Canvas();
  void UseFont(HFONT font);
  // The context with `font` (or the font last used) selected, without making pixels: for
  // measuring text. Null when it cannot be made.
  HDC TextDc(HFONT font = nullptr) const;
  // Copies what was drawn since the last copy, then lets the pixels go. Copies nothing
  // when nothing was drawn.
  void CopyTo(HDC target, int x = 0, int y = 0);

 private:
  bool MakePixels() const;
  void ReleasePixels() const;

  // Made on demand by dc(), which is logically const.
  mutable HDC dc_ = nullptr;
  mutable unique_hbitmap bitmap_;
  mutable HGDIOBJ oldBitmap_ = nullptr;
  mutable uint32_t* bits_ = nullptr;
  mutable HGDIOBJ oldFont_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace qel
