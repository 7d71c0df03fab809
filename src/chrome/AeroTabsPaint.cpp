#include "chrome/AeroTabsPaint.h"

#include <vssym32.h>

#include "win/Looks.h"
#include "win/Text.h"

namespace qel {

namespace {

// Cleared pixels: an ordinary fill in this colour leaves alpha 0, so glass shows through.
constexpr COLORREF kClearColor = RGB(5, 0, 0);
constexpr uint32_t kGlassClear = 0x00FFFFFF;
constexpr DWORD kCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int kIconLeft = 3;
constexpr int kIconRoom = 19;
constexpr int kCloseButtonRoom = 22;
constexpr int kLockRoom = 10;

// COLORREF holds red in its low byte, the canvas blue, so the channels are swapped: RGB(160, 175,
// 195) becomes 0xFFA0AFC3.
uint32_t OpaqueArgb(COLORREF color) { return Argb(255, GetRValue(color), GetGValue(color), GetBValue(color)); }

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  SetDCBrushColor(dc, color);
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void ClearForGlass(PaintBuffer& buffer, bool glassOn) {
  RECT all{0, 0, buffer.width(), buffer.height()};
  FillSolid(buffer.dc(), all, kClearColor);
  buffer.Canvas().Fill(0, 0, buffer.width(), buffer.height(), glassOn ? kGlassClear : CurrentPalette().stripClear);
}

// The palette's glass tabs: where it allows no glass (high contrast) the tabs paint the
// plain way, composition or not.
bool PaintsGlassTabs(const TQelAeroTabHost& strip) {
  return strip.CompositionFlag() && CurrentPalette().glassAllowed;
}

// Both tab painters ask this before drawing the icon and moving the caption, so room is set aside
// only for an icon that is drawn.
bool DrawsIcon(const TQelAeroTabHost& strip, const TQelAeroTab& tab, const TabStripTab& data) {
  return data.imageIndex >= 0 && strip.Images() && tab.ShowsIcon();
}

// A padlock 7 wide and 8 high at 96 DPI, at the caption's left, in the caption's colour:
// a shackle over a body. Takes its room from `text`.
void DrawLock(PaintBuffer& buffer, RECT& text, DpiScale scale, uint32_t argb) {
  ArgbCanvas canvas = buffer.Canvas();
  const int x = text.left + scale.Size(2);
  const int y = (text.top + text.bottom - scale.Size(8)) / 2;
  const int line = scale.Line(1);
  canvas.Fill(x + scale.Size(1), y, x + scale.Size(6), y + line, argb);
  canvas.Fill(x + scale.Size(1), y, x + scale.Size(1) + line, y + scale.Size(3), argb);
  canvas.Fill(x + scale.Size(6) - line, y, x + scale.Size(6), y + scale.Size(3), argb);
  canvas.Fill(x, y + scale.Size(3), x + scale.Size(7), y + scale.Size(8), argb);
  text.left += scale.Size(kLockRoom);
}

void PaintTabGlass(PaintBuffer& buffer, const TQelAeroTabHost& strip, const TQelAeroTab& tab, const TabStripTab& data) {
  const int width = buffer.width();
  const int height = buffer.height();
  const bool selected = tab.Selected();
  const TabPaintState state = tab.PaintState();
  ClearForGlass(buffer, strip.GlassOn());

  const DpiScale scale = strip.Scale();
  RECT body{0, scale.Size(selected ? 1 : 4), width, height};
  ArgbCanvas canvas = buffer.Canvas();
  canvas.Fill(body.left, body.top, body.right - 1, body.bottom, strip.GlassBodyColor(data.filtered, state));
  // Left, top and right edge; no bottom line, so the tab opens into the view below.
  const uint32_t outline = CurrentPalette().tabOutlineGlass;
  canvas.VerticalLine(0, body.top, height, outline);
  canvas.HorizontalLine(0, width, body.top, outline);
  canvas.VerticalLine(width - 1, body.top, height, outline);

  RECT text = body;
  if (DrawsIcon(strip, tab, data)) {
    ImageList_Draw(strip.Images(), data.imageIndex, buffer.dc(), scale.Size(kIconLeft), scale.Size(selected ? 4 : 6),
                   ILD_TRANSPARENT);
    text.left += scale.Size(kIconRoom);
  }
  if (tab.ShowsCloseButton()) text.right -= scale.Size(kCloseButtonRoom);
  if (!selected) text.top += scale.Size(1);
  if (data.locked) DrawLock(buffer, text, scale, OpaqueArgb(strip.FontColor()));
  const wchar_t* caption = W(data.caption);
  if (!glass::DrawCompositedText(strip.TabTheme(), buffer.dc(), TABP_TABITEM, static_cast<int>(state), caption, -1,
                                 kCaptionFormat, text, TQelAeroTabHost::CaptionColor(data.unavailable, strip.FontColor()))) {
    // Without themes: ordinary text, which is right off glass.
    SetBkMode(buffer.dc(), TRANSPARENT);
    SetTextColor(buffer.dc(), TQelAeroTabHost::CaptionColor(data.unavailable, strip.FontColor()));
    DrawTextW(buffer.dc(), caption, -1, &text, kCaptionFormat);
  }
}

void PaintTabPlain(PaintBuffer& buffer, const TQelAeroTabHost& strip, const TQelAeroTab& tab, const TabStripTab& data) {
  const int width = buffer.width();
  const int height = buffer.height();
  const bool selected = tab.Selected();
  const bool last = tab.Index() == strip.TabCount() - 1;
  HDC dc = buffer.dc();
  const Palette& palette = CurrentPalette();
  FillSolid(dc, RECT{0, 0, width, height}, ColorRefOf(palette.stripBackground));

  const DpiScale scale = strip.Scale();
  RECT body{0, scale.Size(selected ? 0 : 2), width, height};
  const COLORREF bodyColor = strip.PlainBodyColor(data.filtered, selected);
  FillSolid(dc, body, bodyColor);
  // Neighbours share one line: only the last tab draws its right edge.
  const COLORREF border = strip.BorderColor();
  const int line = scale.Line(1);
  FillSolid(dc, RECT{0, body.top, line, height}, border);
  FillSolid(dc, RECT{0, body.top, width, body.top + line}, border);
  if (last) FillSolid(dc, RECT{width - line, body.top, width, height}, border);
  if (!selected) FillSolid(dc, RECT{0, height - line, width, height}, border);
  // Where the body's colour does not tell a filtered tab, a bar along its top does.
  if (data.filtered && palette.tabFilteredMark)
    FillSolid(dc, RECT{line, body.top + line, last ? width - line : width, body.top + line + scale.Size(2)},
              ColorRefOf(selected ? palette.tabTextSelected : palette.tabFilteredMark));

  RECT text = body;
  if (DrawsIcon(strip, tab, data)) {
    ImageList_Draw(strip.Images(), data.imageIndex, dc, scale.Size(kIconLeft), scale.Size(selected ? 4 : 5),
                   ILD_TRANSPARENT);
    text.left += scale.Size(kIconRoom);
  }
  if (!selected) text.top += scale.Size(1);
  if (data.locked) DrawLock(buffer, text, scale, selected ? palette.tabTextSelected : palette.tabText);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, bodyColor);
  SetTextColor(dc, TQelAeroTabHost::CaptionColor(data.unavailable,
                                                 ColorRefOf(selected ? palette.tabTextSelected : palette.tabText)));
  DrawTextW(dc, W(data.caption), -1, &text, kCaptionFormat);
}

// The built-in pictures when no close-button images are given: a cross, grey at rest on
// a tab that is not selected, dark on the selected one, white on red when hot or pressed.
// The cross is drawn anew at each DPI, with strokes of the scaled line width.
void DrawBuiltInCloseIcon(ArgbCanvas& canvas, int imageIndex, DpiScale scale) {
  const int origin = scale.Size(1);
  const int box = scale.Size(9);
  const int corner = scale.Line(1);
  const Palette& palette = CurrentPalette();
  uint32_t cross = imageIndex == 0 ? palette.closeCross : imageIndex == 1 ? palette.closeCrossSelected : palette.closeCrossLit;
  if (imageIndex >= 2) {
    uint32_t face = imageIndex == 2 ? palette.closeFaceHot : palette.closeFacePressed;
    canvas.Fill(origin + corner, origin, origin + box - corner, origin + box, face);
    canvas.Fill(origin, origin + corner, origin + box, origin + box - corner, face);
  }
  // Five steps of one pixel each at 96 DPI: the diagonals from (2, 2) and (2, 6).
  const int inset = scale.Size(2);
  const int steps = scale.Size(5);
  const int pen = scale.Line(1);
  for (int k = 0; k < steps; ++k) {
    int x = origin + inset + k;
    canvas.Fill(x, origin + inset + k, x + pen, origin + inset + k + pen, cross);
    canvas.Fill(x, origin + inset + steps - 1 - k, x + pen, origin + inset + steps - 1 - k + pen, cross);
  }
}

}  // namespace

COLORREF TQelAeroTabHost::BorderColor() const {
  const Palette& palette = CurrentPalette();
  return ColorRefOf(win7Look_ ? palette.tabBorderWin7 : palette.tabBorder);
}

uint32_t TQelAeroTabHost::GlassBodyColor(bool filtered, TabPaintState state) const {
  const Palette& palette = CurrentPalette();
  if (!GlassOn()) return palette.tabGlassOff;
  const uint32_t* bodies = filtered ? palette.tabGlassFiltered : palette.tabGlass;
  switch (state) {
    case TabPaintState::kSelected:
      return bodies[2];
    case TabPaintState::kHot:
      return bodies[1];
    case TabPaintState::kNormal:
      break;
  }
  return bodies[0];
}

COLORREF TQelAeroTabHost::CaptionColor(bool unavailable, COLORREF normal) {
  return unavailable ? ColorRefOf(CurrentPalette().tabTextUnavailable) : normal;
}

COLORREF TQelAeroTabHost::PlainBodyColor(bool filtered, bool selected) const {
  const Palette& palette = CurrentPalette();
  if (filtered && !palette.tabFilteredMark) return ColorRefOf(palette.tabBodyFiltered);
  return ColorRefOf(selected ? palette.tabBodySelected : palette.tabBody);
}

void PaintStrip(PaintBuffer& buffer, const TQelAeroTabHost& strip) {
  // A strip made without composition stays opaque even if composition comes on later: its
  // tabs paint the plain way and the window has no glass behind them.
  ClearForGlass(buffer, PaintsGlassTabs(strip) && strip.GlassOn());
  if (!PaintsGlassTabs(strip) || !strip.GlassEnabled()) {
    // The row's bottom line continues right of the last tab (across an empty strip).
    buffer.Canvas().HorizontalLine(strip.Model().RowWidth(), buffer.width(), buffer.height() - 1,
                                   OpaqueArgb(strip.BorderColor()));
  }
}

void PaintTab(PaintBuffer& buffer, const TQelAeroTabHost& strip, const TQelAeroTab& tab, const TabStripTab& data) {
  if (PaintsGlassTabs(strip)) {
    PaintTabGlass(buffer, strip, tab, data);
  } else {
    PaintTabPlain(buffer, strip, tab, data);
  }
}

void PaintCloseButton(PaintBuffer& buffer, const TQelAeroTabHost& strip, const TQelAeroTab& tab, int imageIndex) {
  RECT all{0, 0, buffer.width(), buffer.height()};
  FillSolid(buffer.dc(), all, kClearColor);
  if (PaintsGlassTabs(strip)) {
    buffer.Canvas().Fill(0, 0, buffer.width(), buffer.height(), strip.GlassBodyColor(tab.Filtered(), tab.PaintState()));
  } else {
    FillSolid(buffer.dc(), all, strip.PlainBodyColor(tab.Filtered(), tab.Selected()));
  }
  if (strip.CloseButtonImages()) {
    const int at = strip.Scale().Size(1);
    ImageList_Draw(strip.CloseButtonImages(), imageIndex, buffer.dc(), at, at, ILD_TRANSPARENT);
  } else {
    ArgbCanvas canvas = buffer.Canvas();
    DrawBuiltInCloseIcon(canvas, imageIndex, strip.Scale());
  }
}

}  // namespace qel
