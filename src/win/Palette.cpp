/*
 * Decides which look applies and fills in its colours, by calculation alone: the settings and
 * system colours come in as arguments. ChooseLook picks the look and PaletteFor hands it to one of
 * three builders, which differ in what they take from the system: the light one some colours, the
 * dark one none, the high-contrast one all of them. Fields a builder does not set keep their
 * defaults, and for the hint colours and the filtered mark that 0 has a meaning of its own.
 * ContrastRatio and the two pair lists measure how legible a finished palette is.
 */
#include "win/Palette.h"

#include <cmath>
#include <utility>

namespace qel {

namespace {

// System colours arrive as 0xRRGGBB with a zero top byte, which would read as fully transparent.
// The top byte is replaced whatever it held: 0x434E54 becomes 0xFF434E54.
constexpr uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// Turns one sRGB byte into linear light between 0 and 1. Just the low byte counts, so callers may
// pass a shifted colour without masking it. Bytes 0 to 10 take the straight line, higher ones the
// power curve: 128 gives about 0.216, far less than half.
double Channel(uint32_t value) {
  const double c = static_cast<double>(value & 0xFFu) / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t argb) {
  // The weights add up to 1, so white gives 1 and black 0. Alpha never enters, as Channel masks
  // off what the shifts leave above the low byte.
  return 0.2126 * Channel(argb >> 16) + 0.7152 * Channel(argb >> 8) + 0.0722 * Channel(argb);
}

}  // namespace

ThemeChoice ThemeChoiceFromStored(int32_t stored) {
  switch (stored) {
    case 1:
      return ThemeChoice::kLight;
    case 2:
      return ThemeChoice::kDark;
    // A stored 0 comes through here too, along with values such as -1 or 7, so no unnamed
    // enumerator reaches ChooseLook.
    default:
      return ThemeChoice::kFollowWindows;
  }
}

Look ChooseLook(ThemeChoice choice, bool windowsAppsUseLightTheme, bool highContrast) {
  // Tested before the choice, so even a fixed dark setting yields to high contrast. The app mode
  // counts only when neither this nor a fixed choice has decided.
  if (highContrast) return Look::kHighContrast;
  switch (choice) {
    case ThemeChoice::kLight:
      return Look::kLight;
    case ThemeChoice::kDark:
      return Look::kDark;
    case ThemeChoice::kFollowWindows:
      break;
  }
  return windowsAppsUseLightTheme ? Look::kLight : Look::kDark;
}

// The hint colours and the filtered mark are left at 0, and the two flags at their defaults: glass
// allowed, no dark frame.
Palette LightPalette(const SystemColours& system) {
  Palette p;
  p.look = Look::kLight;
  p.panel = 0xFFFFFFFF;
  p.captionText = Opaque(system.windowText);
  p.captionTextInactive = Opaque(0x434E54);

  p.stripBackground = Opaque(system.window);
  p.stripClear = 0xFFFFFFFF;
  p.tabBody = Opaque(system.window);
  p.tabBodySelected = Opaque(system.buttonFace);
  p.tabBodyFiltered = Opaque(0xFBC594);
  p.tabText = 0xFF000000;
  p.tabTextSelected = 0xFF000000;
  p.tabTextUnavailable = Opaque(system.grayText);
  p.tabBorder = Opaque(system.buttonShadow);
  p.tabBorderWin7 = Opaque(0xA0AFC3);
  p.tabOutlineGlass = 0xFF3C7FB1;
  p.tabGlassOff = 0xFFFFFFFF;
  // The alpha rises with the state, so a body grows more solid from normal to hot to selected:
  // 0xA0 is about 63 percent, 0xD0 about 82, 0xFF opaque.
  p.tabGlass[0] = 0xA0FFFFFF;
  p.tabGlass[1] = 0xD0FFFFFF;
  p.tabGlass[2] = 0xFFFFFFFF;
  // One orange at three strengths, about 75, 85 and 94 percent, so even a selected filtered tab
  // lets a little glass through.
  p.tabGlassFiltered[0] = 0xC0FFB366;
  p.tabGlassFiltered[1] = 0xD8FFB366;
  p.tabGlassFiltered[2] = 0xF0FFB366;
  p.closeCross = 0xFF8C8C8C;
  p.closeCrossSelected = 0xFF404040;
  p.closeCrossLit = 0xFFFFFFFF;
  p.closeFaceHot = 0xFFD9453A;
  p.closeFacePressed = 0xFF9E2A22;

  p.barOpaque = 0xFFE9F0F8;
  p.barGlass = 0xA0FFFFFF;
  p.barBorder = 0xFF3C7FB1;
  p.buttonRest = 0xFFE9F0F8;
  p.buttonLit = Opaque(system.buttonFace);
  p.buttonFrame = Opaque(system.buttonShadow);
  p.buttonText = 0xFF000000;
  p.buttonTextLit = 0xFF000000;
  p.buttonTextDisabled = Opaque(system.grayText);
  p.glyph = 0xFF000000;
  p.glyphLit = 0xFF000000;

  p.editBackground = 0xFFE9F0F8;
  p.editText = Opaque(system.windowText);
  p.searchLens = 0xFF3C7FB1;

  p.dragArrow = Opaque(0x285AC8);
  p.dragArrowEdge = 0xFF000000;
  p.dragBackground = Opaque(system.window);
  p.viewBackground = Opaque(system.window);

  p.dialogBackground = 0xFFFFFFFF;
  p.dialogText = Opaque(system.windowText);
  p.dialogGrayText = Opaque(system.grayText);
  p.dialogBand = Opaque(system.buttonFace);
  p.dialogLine = Opaque(system.buttonShadow);
  p.listBackground = Opaque(system.window);
  p.listText = Opaque(system.windowText);
  p.selection = Opaque(system.highlight);
  p.selectionText = Opaque(system.highlightText);
  p.editorPanel = Opaque(0xF1F5FB);
  p.editorLine1 = Opaque(0xA0AFC3);
  p.editorLine2 = Opaque(0xE4EFFB);
  return p;
}

// Close to Windows' own dark apps: near-black faces, white text, lines a step lighter.
Palette DarkPalette() {
  // No system colour enters, so while this look stays chosen, a changed colour scheme produces an
  // equal palette and RefreshLook reports no change.
  Palette p;
  p.look = Look::kDark;
  p.panel = 0xFF202020;
  p.captionText = 0xFFFFFFFF;
  p.captionTextInactive = 0xFFA8A8A8;

  p.stripBackground = 0xFF202020;
  p.stripClear = 0xFF202020;
  p.tabBody = 0xFF2B2B2B;
  p.tabBodySelected = 0xFF3C3C3C;
  p.tabBodyFiltered = 0xFF6B4A2B;
  p.tabText = 0xFFFFFFFF;
  p.tabTextSelected = 0xFFFFFFFF;
  p.tabTextUnavailable = 0xFFA0A0A0;
  p.tabBorder = 0xFF7A7A7A;
  p.tabBorderWin7 = 0xFF7A7A7A;
  p.tabOutlineGlass = 0xFF3C7FB1;
  p.tabGlassOff = 0xFF2B2B2B;
  p.tabGlass[0] = 0xA0FFFFFF;
  p.tabGlass[1] = 0xD0FFFFFF;
  p.tabGlass[2] = 0xFFFFFFFF;
  p.tabGlassFiltered[0] = 0xC0FFB366;
  p.tabGlassFiltered[1] = 0xD8FFB366;
  p.tabGlassFiltered[2] = 0xF0FFB366;
  p.closeCross = 0xFFB4B4B4;
  p.closeCrossSelected = 0xFFE6E6E6;
  p.closeCrossLit = 0xFFFFFFFF;
  p.closeFaceHot = 0xFFC42B1C;
  p.closeFacePressed = 0xFF9E2A22;

  p.barOpaque = 0xFF2B2B2B;
  p.barGlass = 0xA0FFFFFF;
  p.barBorder = 0xFF4F6F8F;
  p.buttonRest = 0xFF2B2B2B;
  p.buttonLit = 0xFF454545;
  p.buttonFrame = 0xFF6A6A6A;
  p.buttonText = 0xFFFFFFFF;
  p.buttonTextLit = 0xFFFFFFFF;
  p.buttonTextDisabled = 0xFF9E9E9E;
  p.glyph = 0xFFE6E6E6;
  p.glyphLit = 0xFFFFFFFF;

  p.editBackground = 0xFF1F1F1F;
  p.editText = 0xFFFFFFFF;
  p.searchLens = 0xFF78AEE0;

  // ApplyTooltipLook takes a background of 0 as "leave the tooltip alone", so this must stay
  // nonzero for dark hints to appear.
  p.hintBackground = 0xFF2B2B2B;
  p.hintText = 0xFFFFFFFF;

  p.dragArrow = 0xFF4C8DFF;
  p.dragArrowEdge = 0xFFFFFFFF;
  p.dragBackground = 0xFF202020;
  p.viewBackground = 0xFF191919;

  p.dialogBackground = 0xFF202020;
  p.dialogText = 0xFFFFFFFF;
  p.dialogGrayText = 0xFFA8A8A8;
  p.dialogBand = 0xFF2B2B2B;
  p.dialogLine = 0xFF4A4A4A;
  p.listBackground = 0xFF191919;
  p.listText = 0xFFFFFFFF;
  p.selection = 0xFF0063B1;
  p.selectionText = 0xFFFFFFFF;
  p.editorPanel = 0xFF2B2B2B;
  p.editorLine1 = 0xFF4A4A4A;
  p.editorLine2 = 0xFF383838;
  // The one palette that sets this. The frame, folder views and dialogs go by this flag and not by
  // the look field, so a dark palette without it would leave their system-drawn parts light.
  p.darkFrame = true;
  return p;
}

// Only the scheme's colours: window and its text, the highlight and its text for what is
// selected or lit, button face and text for the bars, grey text for what is disabled.
Palette HighContrastPalette(const SystemColours& system) {
  // Every scheme colour except the button shadow is used, so a change to that one alone leaves the
  // palette equal.
  const uint32_t window = Opaque(system.window);
  const uint32_t text = Opaque(system.windowText);
  const uint32_t face = Opaque(system.buttonFace);
  const uint32_t faceText = Opaque(system.buttonText);
  const uint32_t highlight = Opaque(system.highlight);
  const uint32_t highlightText = Opaque(system.highlightText);
  const uint32_t gray = Opaque(system.grayText);
  Palette p;
  p.look = Look::kHighContrast;
  p.panel = window;
  p.captionText = text;
  p.captionTextInactive = text;

  p.stripBackground = window;
  p.stripClear = window;
  p.tabBody = window;
  // Backgrounds and texts must be swapped in pairs: wherever the highlight is the face, its text
  // or cross takes the highlight's text colour, as in tabTextSelected below. A scheme promises
  // contrast within its pairs, not between, say, window text and highlight.
  p.tabBodySelected = highlight;
  p.tabBodyFiltered = window;
  p.tabText = text;
  p.tabTextSelected = highlightText;
  p.tabTextUnavailable = gray;
  p.tabBorder = text;
  p.tabBorderWin7 = text;
  // A filtered tab has the same body as a plain one here, in the glass arrays as well, so this
  // nonzero mark is all that tells them apart.
  p.tabFilteredMark = text;
  p.tabOutlineGlass = text;
  p.tabGlassOff = window;
  for (int i = 0; i < 3; ++i) {
    // Index 2 is the selected state; normal and hot share the window colour.
    p.tabGlass[i] = i == 2 ? highlight : window;
    p.tabGlassFiltered[i] = i == 2 ? highlight : window;
  }
  p.closeCross = text;
  p.closeCrossSelected = highlightText;
  p.closeCrossLit = highlightText;
  p.closeFaceHot = highlight;
  p.closeFacePressed = highlight;

  p.barOpaque = face;
  // Opaque, unlike in the other two palettes, which goes with glass being disallowed below.
  p.barGlass = face;
  p.barBorder = faceText;
  p.buttonRest = face;
  p.buttonLit = highlight;
  p.buttonFrame = faceText;
  p.buttonText = faceText;
  p.buttonTextLit = highlightText;
  p.buttonTextDisabled = gray;
  p.glyph = faceText;
  p.glyphLit = highlightText;

  p.editBackground = window;
  p.editText = text;
  p.searchLens = text;

  p.dragArrow = highlight;
  p.dragArrowEdge = text;
  p.dragBackground = window;
  p.viewBackground = window;

  // Dialog pages pair the button face with its text, while lists inside them pair the window with
  // its own; mixing the two could lose contrast.
  p.dialogBackground = face;
  p.dialogText = faceText;
  p.dialogGrayText = gray;
  p.dialogBand = face;
  p.dialogLine = faceText;
  p.listBackground = window;
  p.listText = text;
  p.selection = highlight;
  p.selectionText = highlightText;
  p.editorPanel = face;
  p.editorLine1 = faceText;
  p.editorLine2 = face;
  p.glassAllowed = false;
  return p;
}

Palette PaletteFor(Look look, const SystemColours& system) {
  switch (look) {
    case Look::kDark:
      return DarkPalette();
    case Look::kHighContrast:
      return HighContrastPalette(system);
    case Look::kLight:
      break;
  }
  // Outside the switch, so a value that names no look still gets a complete palette.
  return LightPalette(system);
}

double ContrastRatio(uint32_t a, uint32_t b) {
  double la = Luminance(a);
  double lb = Luminance(b);
  // Putting the lighter colour on top makes the order of the arguments irrelevant and keeps the
  // result at 1 or more. Black and white give 1.05 / 0.05 = 21. White on the dark panel, 0x202020
  // with a luminance of about 0.0144, gives about 16.3.
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

// The names are string literals and the colours are copied, so the list outlives the palette. In
// the light and high-contrast palettes both hint colours are 0, so that pair has a ratio of 1
// although it describes no drawn text. A new text colour has to be added here by hand to be
// measured.
std::vector<ColourPair> TextPairs(const Palette& p) {
  return {
      {"caption on panel", p.captionText, p.panel},
      {"inactive caption on panel", p.captionTextInactive, p.panel},
      {"caption on strip", p.captionText, p.stripBackground},
      {"tab caption", p.tabText, p.tabBody},
      {"selected tab caption", p.tabTextSelected, p.tabBodySelected},
      {"filtered tab caption", p.tabText, p.tabBodyFiltered},
      {"unavailable tab caption", p.tabTextUnavailable, p.tabBody},
      {"button caption at rest", p.buttonText, p.buttonRest},
      {"button caption on bar", p.buttonText, p.barOpaque},
      {"inactive caption on bar", p.captionTextInactive, p.barOpaque},
      {"lit button caption", p.buttonTextLit, p.buttonLit},
      {"disabled button caption", p.buttonTextDisabled, p.buttonRest},
      {"address and search text", p.editText, p.editBackground},
      {"hint text", p.hintText, p.hintBackground},
      {"dialog text", p.dialogText, p.dialogBackground},
      {"dialog text on band", p.dialogText, p.dialogBand},
      {"dialog grey text", p.dialogGrayText, p.dialogBackground},
      {"list row", p.listText, p.listBackground},
      {"selected row", p.selectionText, p.selection},
      {"editor panel text", p.dialogText, p.editorPanel},
  };
}

// Kept apart from the texts, so each list can be held to its own limit: WCAG asks 4.5 for normal
// text but 3 for graphical parts. The glass colours are in neither list, since ContrastRatio
// ignores alpha and what shows through them is not known here.
std::vector<ColourPair> GlyphPairs(const Palette& p) {
  return {
      {"arrow at rest", p.glyph, p.buttonRest},
      {"arrow lit", p.glyphLit, p.buttonLit},
      {"close cross", p.closeCross, p.tabBody},
      {"close cross on selected tab", p.closeCrossSelected, p.tabBodySelected},
      {"close cross hot", p.closeCrossLit, p.closeFaceHot},
      {"close cross pressed", p.closeCrossLit, p.closeFacePressed},
      {"tab border on strip", p.tabBorder, p.stripBackground},
      {"search lens", p.searchLens, p.editBackground},
      {"drag arrow", p.dragArrow, p.dragBackground},
  };
}

}  // namespace qel
