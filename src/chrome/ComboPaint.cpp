#include "chrome/ComboPaint.h"

#include <vssym32.h>

#include <algorithm>
#include <string>

#include "win/Looks.h"

namespace qel {

namespace {

// Theme parts of the "COMBOBOX" class the buttons draw with.
constexpr int kPartDropDownButton = CP_DROPDOWNBUTTON;  // 1
constexpr int kPartBorder = CP_BORDER;                  // 4: the caption's text part
constexpr int kPartReadOnly = CP_READONLY;              // 5: the button face

constexpr int kIconLeft = 3;
constexpr int kIconRoom = 19;

// The caption as drawn. Without underlines the "&" marks are taken out here rather than
// left to DT_HIDEPREFIX, which some text drawing (Wine's among it) ignores.
std::wstring ShownCaption(const std::wstring& caption, bool accelChars, bool underlines, UINT& format) {
  if (!accelChars) {
    format |= DT_NOPREFIX;
    return caption;
  }
  if (underlines) return caption;
  format |= DT_NOPREFIX;
  std::wstring shown;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
    shown.push_back(caption[i]);
  }
  return shown;
}

uint32_t OpaqueArgb(COLORREF color) {
  return 0xFF000000u | (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) | GetBValue(color);
}

enum class Glyph { kArrow, kChevron, kArrowDown };

void PutPixel(ArgbCanvas& canvas, int x, int y, uint32_t argb) {
  if (x >= 0 && y >= 0 && x < canvas.width && y < canvas.height) canvas.pixels[y * canvas.width + x] = argb;
}

// An odd length near the scaled one, so that a triangle keeps its one-pixel tip.
int OddSize(DpiScale scale, int length96) { return scale.Size(length96) | 1; }

bool ChevronPixel(int c, int r) {
  const int d = r < 2 ? 2 - r : r - 2;
  return c == d || c == d + 1 || c == d + 4 || c == d + 5;
}

// The three glyphs: any shapes of the sizes the bars expect will do, in the palette's
// glyph colour (black in the light look). Drawn anew
// at each DPI: the triangles from their scaled height, the chevron from its 96-DPI
// pixels, each taken for the scaled square it covers.
void DrawGlyph(PaintBuffer& buffer, Glyph glyph, int x, int y, DpiScale scale, bool lit = false) {
  const uint32_t colour = lit ? CurrentPalette().glyphLit : CurrentPalette().glyph;
  ArgbCanvas canvas = buffer.Canvas();
  switch (glyph) {
    case Glyph::kArrow: {  // a triangle pointing right, 4 wide and 7 high
      const int high = OddSize(scale, 7);
      for (int r = 0; r < high; ++r)
        for (int c = 0; c <= std::min(r, high - 1 - r); ++c) PutPixel(canvas, x + c, y + r, colour);
      break;
    }
    case Glyph::kChevron: {  // a double chevron pointing left, 8 wide and 5 high
      const int wide = scale.Size(8);
      const int high = scale.Size(5);
      for (int r = 0; r < high; ++r)
        for (int c = 0; c < wide; ++c)
          if (ChevronPixel(c * kBaseDpi / scale.Dpi(), r * kBaseDpi / scale.Dpi()))
            PutPixel(canvas, x + c, y + r, colour);
      break;
    }
    case Glyph::kArrowDown: {  // a triangle pointing down, 7 wide and 4 high
      const int wide = OddSize(scale, 7);
      for (int r = 0; r < (wide + 1) / 2; ++r)
        for (int c = r; c <= wide - 1 - r; ++c) PutPixel(canvas, x + c, y + r, colour);
      break;
    }
  }
}

// A GDI fill: the alpha bytes become 0.
void FillPlain(PaintBuffer& buffer, const RECT& rect, COLORREF color) {
  unique_hbrush brush(CreateSolidBrush(color));
  FillRect(buffer.dc(), &rect, brush.get());
}

// Source-over of a straight ARGB colour, as a GDI+ solid brush does on the buffer.
void FillArgb(PaintBuffer& buffer, const RECT& rect, uint32_t argb) {
  buffer.Canvas().Fill(rect.left, rect.top, rect.right, rect.bottom, argb);
}

// A 1-pixel frame whose four edges do not overlap, so a translucent colour blends once.
void FrameArgb(PaintBuffer& buffer, const RECT& rect, uint32_t argb) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  ArgbCanvas canvas = buffer.Canvas();
  canvas.HorizontalLine(rect.left, rect.right, rect.top, argb);
  if (rect.bottom - rect.top > 1) canvas.HorizontalLine(rect.left, rect.right, rect.bottom - 1, argb);
  canvas.VerticalLine(rect.left, rect.top + 1, rect.bottom - 1, argb);
  if (rect.right - rect.left > 1) canvas.VerticalLine(rect.right - 1, rect.top + 1, rect.bottom - 1, argb);
}

// Where a button's parts lie in its buffer. Both parts reach 2 pixels above and below the
// button, so that the top and bottom borders of the theme's faces are cut off.
struct ButtonParts {
  RECT main;   // the caption's part, the whole button without an arrow
  RECT face;   // the main part's fill, which leaves a line before the arrow part
  RECT arrow;  // the drop-down arrow's part, of a split button
};

ButtonParts PartsOf(const PaintBuffer& buffer, bool split, DpiScale scale) {
  const int w = buffer.width();
  const int h = buffer.height();
  const int over = scale.Size(2);
  ButtonParts parts{};
  parts.main = RECT{0, -over, split ? w - scale.Size(14) : w, h + over};
  parts.face = parts.main;
  if (split) parts.face.right -= scale.Line(1);
  parts.arrow = RECT{w - scale.Size(TQelComboButton::kArrowPartWidth), -over, w, h + over};
  return parts;
}

// The icon, then the caption centred in the main part, right of the icon and a pixel lower
// while pressed. With a theme the caption is composited text (right on glass); without,
// ordinary text.
void DrawContent(PaintBuffer& buffer, const TQelComboButton& button, const RECT& main, HTHEME theme, int textState,
                 COLORREF color) {
  const TQelComboHost& host = button.Host();
  HDC dc = buffer.dc();
  const DpiScale scale = host.Scale();
  const bool icon = button.ImageIndex() >= 0 && host.Images();
  if (icon)
    ImageList_Draw(host.Images(), button.ImageIndex(), dc, scale.Size(kIconLeft), scale.Size(button.IsPressed() ? 5 : 4),
                   ILD_TRANSPARENT);
  if (button.Caption().empty()) return;
  RECT text{0, 0, main.right, buffer.height()};
  if (icon) text.left += scale.Size(kIconRoom);
  if (button.IsPressed()) OffsetRect(&text, 0, scale.Size(1));
  // A caption wider than its button (the current folder's crumb shortened to fit the bar)
  // ends in an ellipsis.
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
  const std::wstring shown = ShownCaption(button.Caption(), host.AccelChars(), button.ShowsUnderlines(), format);
  if (glass::DrawCompositedText(theme, dc, kPartBorder, textState, shown.c_str(), -1, format, text, color)) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  DrawTextW(dc, shown.c_str(), -1, &text, format);
}

// The arrow part's glyph at rest or hot: the first button shows the chevron while buttons
// are hidden.
void DrawRestGlyph(PaintBuffer& buffer, const TQelComboButton& button, const RECT& arrow, bool lit = false) {
  const TQelComboHost& host = button.Host();
  const DpiScale scale = host.Scale();
  if (host.Row().ShowsChevron(host.IndexOf(&button)))
    DrawGlyph(buffer, Glyph::kChevron, arrow.left + scale.Size(4), arrow.top + scale.Size(11), scale, lit);
  else
    DrawGlyph(buffer, Glyph::kArrow, arrow.left + scale.Size(6), arrow.top + scale.Size(11), scale, lit);
}

void PaintGlassButton(PaintBuffer& buffer, const TQelComboButton& button, HTHEME theme) {
  const TQelComboHost& host = button.Host();
  const DpiScale scale = host.Scale();
  const ButtonParts parts = PartsOf(buffer, button.DropDownArrow(), scale);
  const PaintStates states = GlassPaintStates(button.Flags());
  const uint32_t background = host.ButtonBackgroundArgb();
  auto drawFace = [&](int part, int state, const RECT& rect) {
    if (theme) {
      glass::DrawBackground(theme, buffer.dc(), part, state, rect);
    } else {
      FillArgb(buffer, rect, CurrentPalette().buttonLit);
      FrameArgb(buffer, rect, CurrentPalette().buttonFrame);
    }
  };

  if (states.main == kStateNormal)
    FillArgb(buffer, parts.face, background);
  else
    drawFace(kPartReadOnly, states.main, parts.main);
  const COLORREF color = button.Enabled() ? host.FontColor() : ColorRefOf(CurrentPalette().buttonTextDisabled);
  DrawContent(buffer, button, parts.main, theme, states.button, color);

  if (!button.DropDownArrow()) return;
  if (states.arrow == kStateDisabled) {
    FillArgb(buffer, parts.arrow, background);
    return;
  }
  switch (states.arrow) {
    case kStateNormal:
      FillArgb(buffer, parts.arrow, background);
      DrawRestGlyph(buffer, button, parts.arrow);
      break;
    case kStateHot:
      drawFace(kPartReadOnly, kStateHot, parts.arrow);
      DrawRestGlyph(buffer, button, parts.arrow);
      break;
    case kStatePressed:
      if (button.Flags().menuPress) {
        drawFace(kPartDropDownButton, kStatePressed, parts.arrow);
      } else {
        drawFace(kPartReadOnly, kStatePressed, parts.arrow);
        DrawGlyph(buffer, Glyph::kArrow, parts.arrow.left + scale.Size(6), parts.arrow.top + scale.Size(12), scale);
      }
      break;
    default:
      break;
  }
}

void PaintPlainButton(PaintBuffer& buffer, const TQelComboButton& button) {
  HDC dc = buffer.dc();
  const DpiScale scale = button.Host().Scale();
  const ButtonParts parts = PartsOf(buffer, button.DropDownArrow(), scale);
  const PaintStates states = PlainPaintStates(button.Flags());
  const bool lit = button.IsHot() || button.IsPressed();
  const Palette& palette = CurrentPalette();
  const COLORREF background = ColorRefOf(lit ? palette.buttonLit : palette.buttonRest);
  unique_hbrush frame(CreateSolidBrush(ColorRefOf(palette.buttonFrame)));

  FillPlain(buffer, parts.face, background);
  if (lit) FrameRect(dc, &parts.main, frame.get());
  const uint32_t text = !button.Enabled() ? palette.buttonTextDisabled : lit ? palette.buttonTextLit : palette.buttonText;
  DrawContent(buffer, button, parts.main, nullptr, 0, ColorRefOf(text));

  if (!button.DropDownArrow()) return;
  // A disabled button's arrow part is its face alone, without the glyph.
  FillPlain(buffer, parts.arrow, background);
  if (!button.Enabled()) return;
  if (lit) FrameRect(dc, &parts.arrow, frame.get());
  if (states.arrow == kStatePressed && button.Flags().menuPress)
    DrawGlyph(buffer, Glyph::kArrowDown, parts.arrow.left + scale.Size(4), parts.arrow.top + scale.Size(13), scale, lit);
  else if (states.arrow == kStatePressed)
    DrawGlyph(buffer, Glyph::kArrow, parts.arrow.left + scale.Size(6), parts.arrow.top + scale.Size(12), scale, lit);
  else
    DrawRestGlyph(buffer, button, parts.arrow, lit);
}

}  // namespace

bool FitBuffer(PaintBuffer& buffer, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (buffer.dc() && buffer.width() == width && buffer.height() == height) return true;
  return buffer.Resize(width, height);
}

void PaintComboHost(PaintBuffer& buffer, const TQelComboHost& host) {
  const RECT client{0, 0, buffer.width(), buffer.height()};
  FillPlain(buffer, client, kBufferClearColor);
  const bool translucent = host.GlassOn() && !host.EditMode() && !host.MouseIn();
  const Palette& palette = CurrentPalette();
  FillArgb(buffer, client, translucent ? palette.barGlass : palette.barOpaque);
  FrameArgb(buffer, client, palette.barBorder);
}

void PaintComboButton(PaintBuffer& buffer, const TQelComboButton& button, HTHEME theme) {
  FillPlain(buffer, RECT{0, 0, buffer.width(), buffer.height()}, kBufferClearColor);
  if (button.Host().Composition() && CurrentPalette().glassAllowed)
    PaintGlassButton(buffer, button, theme);
  else
    PaintPlainButton(buffer, button);
}

}  // namespace qel
