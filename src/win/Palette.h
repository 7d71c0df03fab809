#pragma once
// The one palette every self-drawn part of the window paints from: the colours of each
// part and state, for the light look (the program's colours as they always were), the
// dark look and the system's high-contrast scheme. Which look applies follows the user's
// `Theme` choice, Windows' app mode and high contrast (which wins over both).
//
// Colours are straight (not premultiplied) 0xAARRGGBB; an opaque colour has alpha 0xFF.
#include <cstdint>
#include <string_view>
#include <vector>

namespace qel {

// The `Theme` setting as stored.
enum class ThemeChoice : int32_t { kFollowWindows = 0, kLight = 1, kDark = 2 };

enum class Look { kLight, kDark, kHighContrast };

// A stored `Theme` value outside the three choices follows Windows.
ThemeChoice ThemeChoiceFromStored(int32_t stored);

Look ChooseLook(ThemeChoice choice, bool windowsAppsUseLightTheme, bool highContrast);

// The system colours the light and high-contrast looks take (0xRRGGBB, as read).
struct SystemColours {
  uint32_t window = 0xFFFFFF;
  uint32_t windowText = 0x000000;
  uint32_t buttonFace = 0xF0F0F0;
  uint32_t buttonText = 0x000000;
  uint32_t buttonShadow = 0xA0A0A0;
  uint32_t grayText = 0x6D6D6D;
  uint32_t highlight = 0x0078D7;
  uint32_t highlightText = 0xFFFFFF;
  friend bool operator==(const SystemColours&, const SystemColours&) = default;
};

struct Palette {
  Look look = Look::kLight;

  // The navigation panel where no glass shows, and the captions drawn on it (the strip's
  // and the bars') while the window is active and while it is not.
  uint32_t panel = 0;
  uint32_t captionText = 0;
  uint32_t captionTextInactive = 0;

  // The tab strip without composition: its background, the tabs' bodies and captions,
  // the lines between them (and the Windows 7 look's lines).
  uint32_t stripBackground = 0;
  uint32_t stripClear = 0;  // where the strip shows no tab and no glass
  uint32_t tabBody = 0;
  uint32_t tabBodySelected = 0;
  uint32_t tabBodyFiltered = 0;
  uint32_t tabText = 0;
  uint32_t tabTextSelected = 0;
  // The caption of a tab whose folder cannot be reached (its drive or share is away).
  uint32_t tabTextUnavailable = 0;
  uint32_t tabBorder = 0;
  uint32_t tabBorderWin7 = 0;
  // Where colour alone would tell a filtered tab (high contrast), a bar in this colour
  // along the body's top marks it; 0 draws none.
  uint32_t tabFilteredMark = 0;
  // The tabs on glass: their outline, and bodies by state (normal, hot, selected), plain
  // and filtered.
  uint32_t tabOutlineGlass = 0;
  uint32_t tabGlassOff = 0;  // every body while composition is on and the glass is off
  uint32_t tabGlass[3] = {};
  uint32_t tabGlassFiltered[3] = {};
  // The built-in close button: the cross at rest (on a tab not selected, on the selected
  // one), and the face and cross while hot or pressed.
  uint32_t closeCross = 0;
  uint32_t closeCrossSelected = 0;
  uint32_t closeCrossLit = 0;
  uint32_t closeFaceHot = 0;
  uint32_t closeFacePressed = 0;

  // The button bar and the breadcrumb: the bar's fill (opaque, and over glass) and frame;
  // a plain button at rest and hot or pressed, its frame while lit, its caption (plain,
  // lit, disabled) and its glyphs (arrows, chevron).
  uint32_t barOpaque = 0;
  uint32_t barGlass = 0;
  uint32_t barBorder = 0;
  uint32_t buttonRest = 0;
  uint32_t buttonLit = 0;
  uint32_t buttonFrame = 0;
  uint32_t buttonText = 0;
  uint32_t buttonTextLit = 0;
  uint32_t buttonTextDisabled = 0;
  uint32_t glyph = 0;
  uint32_t glyphLit = 0;

  // The address and search boxes, and the search box's lens.
  uint32_t editBackground = 0;
  uint32_t editText = 0;
  uint32_t searchLens = 0;

  // Hint windows; 0 leaves the system tooltip's own colours.
  uint32_t hintBackground = 0;
  uint32_t hintText = 0;

  // The arrow that shows where a dragged tab lands, and the box behind it.
  uint32_t dragArrow = 0;
  uint32_t dragArrowEdge = 0;
  uint32_t dragBackground = 0;

  // Behind the folder views while none has drawn yet.
  uint32_t viewBackground = 0;

  // The dialogs the program makes: the pages' face and text, the band along the bottom
  // and its line, a list's selected row, the favourites editors' panel and its lines.
  uint32_t dialogBackground = 0;
  uint32_t dialogText = 0;
  uint32_t dialogGrayText = 0;
  uint32_t dialogBand = 0;
  uint32_t dialogLine = 0;
  uint32_t listBackground = 0;
  uint32_t listText = 0;
  uint32_t selection = 0;
  uint32_t selectionText = 0;
  uint32_t editorPanel = 0;
  uint32_t editorLine1 = 0;
  uint32_t editorLine2 = 0;

  // Glass may show (not in high contrast); the frame, menus and views take the system's
  // dark look.
  bool glassAllowed = true;
  bool darkFrame = false;

  friend bool operator==(const Palette&, const Palette&) = default;
};

// The light look is exactly the program's colours as they always were, which take some
// of the system's; high contrast takes only the system's.
Palette LightPalette(const SystemColours& system);
Palette DarkPalette();
Palette HighContrastPalette(const SystemColours& system);
Palette PaletteFor(Look look, const SystemColours& system);

// The WCAG contrast ratio of two opaque colours (alpha ignored): 1 to 21.
double ContrastRatio(uint32_t a, uint32_t b);

// The pairs of a palette drawn one over the other: texts on their backgrounds, and the
// glyphs (arrows, crosses) on theirs.
struct ColourPair {
  std::string_view name;
  uint32_t foreground;
  uint32_t background;
};
std::vector<ColourPair> TextPairs(const Palette& palette);
std::vector<ColourPair> GlyphPairs(const Palette& palette);

}  // namespace qel
