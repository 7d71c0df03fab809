/*
 * Checks how a look is chosen and which colours each look then gets. Made-up system colours go
 * into the palette builders, and the results are compared with exact values for the light look,
 * with contrast limits for the dark one and with the scheme's own colours for high contrast. The
 * last test ties the two halves together: picking a palette by look must equal calling that look's
 * builder directly. System colours are written as 0xRRGGBB without alpha, while palette colours
 * carry alpha in the top byte.
 */
#include "win/Palette.h"

#include <gtest/gtest.h>

#include <set>

namespace qel {
namespace {

// A light system scheme whose colours differ from every constant of the palette, so that
// a part taking a system colour is told from one with a colour of its own.
SystemColours MarkedSystem() {
  // The bytes run from 0x01 to 0x18 without a repeat, so a wrong colour in a failure message shows
  // which field it came from. They also stay below 0x20, which the mask in the high contrast test
  // relies on; keep both when adding a field.
  SystemColours s;
  s.window = 0x010203;
  s.windowText = 0x040506;
  s.buttonFace = 0x070809;
  s.buttonText = 0x0A0B0C;
  s.buttonShadow = 0x0D0E0F;
  s.grayText = 0x101112;
  s.highlight = 0x131415;
  s.highlightText = 0x161718;
  return s;
}

// Windows' "High Contrast Black" scheme.
SystemColours HighContrastBlack() {
  // Several fields share black or white here, so this scheme can't tell which field a part took,
  // only whether the colour belongs to the scheme.
  SystemColours s;
  s.window = 0x000000;
  s.windowText = 0xFFFFFF;
  s.buttonFace = 0x000000;
  s.buttonText = 0xFFFFFF;
  s.buttonShadow = 0xFFFFFF;
  s.grayText = 0x3FF23F;
  s.highlight = 0x1AEBFF;
  s.highlightText = 0x000000;
  return s;
}

// High contrast wins over any stored choice, then an explicit light or dark wins over the Windows
// setting, and appsLight counts only when following Windows. So kLight with appsLight false is
// still light, but with high contrast on it is kHighContrast.
TEST(PaletteTest, LookFollowsTheChoiceWindowsAndHighContrast) {
  struct Case {
    ThemeChoice choice;
    bool appsLight;
    bool highContrast;
    Look look;
  } cases[] = {
      {ThemeChoice::kFollowWindows, true, false, Look::kLight},
      {ThemeChoice::kFollowWindows, false, false, Look::kDark},
      {ThemeChoice::kLight, false, false, Look::kLight},
      {ThemeChoice::kDark, true, false, Look::kDark},
      {ThemeChoice::kLight, true, true, Look::kHighContrast},
      {ThemeChoice::kDark, false, true, Look::kHighContrast},
      {ThemeChoice::kFollowWindows, false, true, Look::kHighContrast},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseLook(c.choice, c.appsLight, c.highContrast), c.look)
        << static_cast<int>(c.choice) << " " << c.appsLight << " " << c.highContrast;
}

TEST(PaletteTest, StoredThemeValues) {
  EXPECT_EQ(ThemeChoiceFromStored(0), ThemeChoice::kFollowWindows);
  EXPECT_EQ(ThemeChoiceFromStored(1), ThemeChoice::kLight);
  EXPECT_EQ(ThemeChoiceFromStored(2), ThemeChoice::kDark);
  // Values outside the known range, above or below, fall back to following Windows, so a damaged
  // or unfamiliar setting still gives a usable look.
  EXPECT_EQ(ThemeChoiceFromStored(3), ThemeChoice::kFollowWindows);
  EXPECT_EQ(ThemeChoiceFromStored(-1), ThemeChoice::kFollowWindows);
}

TEST(PaletteTest, ContrastRatioOfKnownPairs) {
  EXPECT_DOUBLE_EQ(ContrastRatio(0xFF000000, 0xFFFFFFFF), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(0xFFFFFFFF, 0xFF000000), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(0xFF777777, 0xFF777777), 1.0);
  // #767676 on white is the classic just-passing grey.
  EXPECT_NEAR(ContrastRatio(0xFF767676, 0xFFFFFFFF), 4.54, 0.01);
  // Alpha does not count.
  EXPECT_DOUBLE_EQ(ContrastRatio(0x00000000, 0x80FFFFFF), 21.0);
}

// The light look is the program's colours as they always were: constants where the
// program had its own, the system's where it took them.
TEST(PaletteTest, LightIsTheProgramsColours) {
  // A system colour must come out opaque: windowText 0x040506 is expected as 0xFF040506. An
  // expected value of plain 0 in the table means fully transparent, as for the filtered mark and
  // the hint.
  const Palette p = LightPalette(MarkedSystem());
  struct Part {
    const char* name;
    uint32_t actual;
    uint32_t expected;
  } parts[] = {
      {"panel", p.panel, 0xFFFFFFFF},
      {"caption", p.captionText, 0xFF040506},
      {"inactive caption", p.captionTextInactive, 0xFF434E54},
      {"strip", p.stripBackground, 0xFF010203},
      {"strip clear", p.stripClear, 0xFFFFFFFF},
      {"tab", p.tabBody, 0xFF010203},
      {"selected tab", p.tabBodySelected, 0xFF070809},
      {"filtered tab", p.tabBodyFiltered, 0xFFFBC594},
      {"tab text", p.tabText, 0xFF000000},
      {"selected tab text", p.tabTextSelected, 0xFF000000},
      {"tab border", p.tabBorder, 0xFF0D0E0F},
      {"tab border Windows 7", p.tabBorderWin7, 0xFFA0AFC3},
      {"filtered mark", p.tabFilteredMark, 0},
      {"glass outline", p.tabOutlineGlass, 0xFF3C7FB1},
      {"glass off", p.tabGlassOff, 0xFFFFFFFF},
      {"glass normal", p.tabGlass[0], 0xA0FFFFFF},
      {"glass hot", p.tabGlass[1], 0xD0FFFFFF},
      {"glass selected", p.tabGlass[2], 0xFFFFFFFF},
      {"glass filtered normal", p.tabGlassFiltered[0], 0xC0FFB366},
      {"glass filtered hot", p.tabGlassFiltered[1], 0xD8FFB366},
      {"glass filtered selected", p.tabGlassFiltered[2], 0xF0FFB366},
      {"close cross", p.closeCross, 0xFF8C8C8C},
      {"close cross selected", p.closeCrossSelected, 0xFF404040},
      {"close cross lit", p.closeCrossLit, 0xFFFFFFFF},
      {"close face hot", p.closeFaceHot, 0xFFD9453A},
      {"close face pressed", p.closeFacePressed, 0xFF9E2A22},
      {"bar", p.barOpaque, 0xFFE9F0F8},
      {"bar on glass", p.barGlass, 0xA0FFFFFF},
      {"bar border", p.barBorder, 0xFF3C7FB1},
      {"button at rest", p.buttonRest, 0xFFE9F0F8},
      {"button lit", p.buttonLit, 0xFF070809},
      {"button frame", p.buttonFrame, 0xFF0D0E0F},
      {"button text", p.buttonText, 0xFF000000},
      {"button text lit", p.buttonTextLit, 0xFF000000},
      {"button text disabled", p.buttonTextDisabled, 0xFF101112},
      {"glyph", p.glyph, 0xFF000000},
      {"edit", p.editBackground, 0xFFE9F0F8},
      {"edit text", p.editText, 0xFF040506},
      {"lens", p.searchLens, 0xFF3C7FB1},
      {"hint", p.hintBackground, 0},
      {"drag arrow", p.dragArrow, 0xFF285AC8},
      {"drag arrow edge", p.dragArrowEdge, 0xFF000000},
      {"drag box", p.dragBackground, 0xFF010203},
      {"view", p.viewBackground, 0xFF010203},
      {"dialog page", p.dialogBackground, 0xFFFFFFFF},
      {"dialog band", p.dialogBand, 0xFF070809},
      {"dialog line", p.dialogLine, 0xFF0D0E0F},
      {"list", p.listBackground, 0xFF010203},
      {"list text", p.listText, 0xFF040506},
      {"selection", p.selection, 0xFF131415},
      {"selection text", p.selectionText, 0xFF161718},
      {"editor panel", p.editorPanel, 0xFFF1F5FB},
      {"editor line 1", p.editorLine1, 0xFFA0AFC3},
      {"editor line 2", p.editorLine2, 0xFFE4EFFB},
  };
  // One failing part does not stop the loop, so a single run lists every colour that changed, by
  // name.
  for (const Part& part : parts) EXPECT_EQ(part.actual, part.expected) << part.name;
  EXPECT_TRUE(p.glassAllowed);
  EXPECT_FALSE(p.darkFrame);
}

TEST(PaletteTest, DarkPairsMeetTheContrastGoals) {
  const Palette p = DarkPalette();
  // 4.5 and 3.0 are the WCAG minimums for normal text and for graphics. Only pairs that TextPairs
  // and GlyphPairs return are measured, so a new dark colour is covered once it is part of such a
  // pair.
  for (const ColourPair& pair : TextPairs(p))
    EXPECT_GE(ContrastRatio(pair.foreground, pair.background), 4.5) << pair.name;
  for (const ColourPair& pair : GlyphPairs(p))
    EXPECT_GE(ContrastRatio(pair.foreground, pair.background), 3.0) << pair.name;
  EXPECT_TRUE(p.darkFrame);
  // Dark means dark: the faces are dark and the texts light.
  EXPECT_LT(ContrastRatio(p.panel, 0xFF000000), 2.0);
  // A ratio below 2 against black means (L + 0.05) / 0.05 < 2, so the luminance L is under 0.05.
  // The contrast goals alone would also accept dark text on light faces.
  EXPECT_LT(ContrastRatio(p.stripBackground, 0xFF000000), 2.0);
  EXPECT_LT(ContrastRatio(p.barOpaque, 0xFF000000), 2.0);
}

TEST(PaletteTest, HighContrastUsesOnlyTheSchemesColours) {
  const SystemColours scheme = HighContrastBlack();
  const Palette p = HighContrastPalette(scheme);
  // Zero is allowed as the transparent value; the others are the scheme's colours made opaque.
  // Equal colours merge in the set, so window, buttonFace and highlightText count once, as black.
  const std::set<uint32_t> allowed{0, 0xFF000000u | scheme.window, 0xFF000000u | scheme.windowText,
                                   0xFF000000u | scheme.buttonFace, 0xFF000000u | scheme.buttonText,
                                   0xFF000000u | scheme.grayText, 0xFF000000u | scheme.highlight,
                                   0xFF000000u | scheme.highlightText};
  for (const auto& pairs : {TextPairs(p), GlyphPairs(p)})
    for (const ColourPair& pair : pairs) {
      EXPECT_TRUE(allowed.count(pair.foreground)) << pair.name;
      EXPECT_TRUE(allowed.count(pair.background)) << pair.name;
    }
  EXPECT_FALSE(p.glassAllowed);
  // A filtered tab is told by a mark, not by a colour of its own.
  EXPECT_EQ(p.tabBodyFiltered, p.tabBody);
  // The light look leaves this mark at 0; here it has to be visible, and different from the tab
  // body it is drawn on.
  EXPECT_NE(p.tabFilteredMark, 0u);
  EXPECT_NE(p.tabFilteredMark, p.tabBody);
  // The marked system's colours: nothing of the program's own.
  const Palette marked = HighContrastPalette(MarkedSystem());
  // Every byte of the marked colours fits in five bits, so masking with 0x1F leaves them
  // unchanged: 0x131415 stays 0x131415. A constant such as the light look's 0xD9453A would turn
  // into 0x19051A and fail. The alpha byte is masked off first on both sides.
  for (uint32_t colour : {marked.panel, marked.tabBody, marked.tabBodySelected, marked.buttonRest, marked.buttonLit,
                          marked.editBackground, marked.glyph, marked.closeFaceHot, marked.dragArrow})
    EXPECT_EQ(colour & 0xFFFFFFu, colour & 0x1F1F1Fu) << std::hex << colour;
}

TEST(PaletteTest, PaletteForPicksTheLook) {
  const SystemColours system = MarkedSystem();
  // Whole palettes are compared, so a part that differs in any compared field fails without being
  // listed here.
  EXPECT_EQ(PaletteFor(Look::kLight, system), LightPalette(system));
  EXPECT_EQ(PaletteFor(Look::kDark, system), DarkPalette());
  EXPECT_EQ(PaletteFor(Look::kHighContrast, system), HighContrastPalette(system));
}

}  // namespace
}  // namespace qel
