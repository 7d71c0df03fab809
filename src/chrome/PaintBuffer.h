#pragma once
// The drawing buffer of a self-drawn control: a memory device context holding a 32-bit
// top-down DIB section of the control's size. Controls paint here and copy the result to
// the screen in one block, so nothing flickers on glass; the pixels are also open to
// premultiplied-alpha drawing (ArgbCanvas). GUI thread only.
#include <windows.h>
#include <uxtheme.h>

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

// The window manager and theme calls the glass-aware controls use, loaded at run time:
// neither library is needed for the program to start.
namespace glass {
// Desktop composition is on now (DwmIsCompositionEnabled); false without dwmapi.
bool CompositionEnabled();
HTHEME OpenTheme(HWND window, const wchar_t* classList);
void CloseTheme(HTHEME theme);
// DrawThemeTextEx with composited drawing and an explicit colour; false when there is no
// theme or the call failed, so the caller can draw the text another way.
bool DrawCompositedText(HTHEME theme, HDC dc, int part, int state, const wchar_t* text, int length, DWORD format,
                        RECT& rect, COLORREF color);

struct ThemeTraits {
  using Type = HTHEME;
  static Type Invalid() { return nullptr; }
  static void Close(Type theme) { CloseTheme(theme); }
};
}  // namespace glass

// A theme handle of a control (OpenTheme), closed when the control lets go of it.
using unique_htheme = UniqueResource<glass::ThemeTraits>;

}  // namespace qel
