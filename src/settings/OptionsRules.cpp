/*
 * Translates between the stored settings and the ticks and list positions of the options dialog.
 * ChoicesFromSettings prepares the controls' state, and ApplyChoices writes it back and reports
 * which visible settings changed. Both limit the double-click action and the theme to 0, 1 or 2
 * and use the paired view mode functions, so a stored value that has no control is replaced once
 * the choices are applied.
 */
#include "settings/OptionsRules.h"

namespace qel {

int ViewModeItem(int32_t viewMode, bool win7OrLater) {
  switch (viewMode) {
    case 1: return 1;
    case 3: return 2;
    case 4: return 3;
    case 6: return 4;
    // Before Windows 7 mode 8 shows as item 1, and ViewModeOfItem turns that into mode 1.
    case 8: return win7OrLater ? 5 : 1;
    default: return 0;
  }
}

int32_t ViewModeOfItem(int item, bool win7OrLater) {
  switch (item) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 6;
    case 5: return win7OrLater ? 8 : 1;
    // Item 0, "Auto", is stored as -1, and so is an item outside the list.
    default: return -1;
  }
}

OptionsChoices ChoicesFromSettings(const Settings& s, bool glassOn, bool compositionOn, bool win7OrLater) {
  OptionsChoices c;
  c.cmTab = s.cmState[0] != 0;
  c.cmNewWindow = s.cmState[1] != 0;
  c.cmClose = s.cmState[2] != 0;
  c.cmFav = s.cmState[3] != 0;
  c.breadcrumbIcons = s.breadcrumbIcons;
  c.tabIcons = s.tabIcons;
  c.tabCloseButtons = s.tabCloseButtons;
  c.dragHover = s.dragHover;
  c.glassBoxEnabled = compositionOn;
  c.glass = compositionOn && glassOn;
  c.tabDblClk = s.tabDblClk == 1 || s.tabDblClk == 2 ? s.tabDblClk : 0;
  c.viewModeItem = ViewModeItem(s.viewMode, win7OrLater);
  c.historyPaths = s.historyPaths;
  c.maxHistory = s.maxHistory;
  c.logonRestore = s.logonRestore;
  c.hostBGSel = s.hostBGSel;
  c.saveSession = s.saveSession;
  for (size_t i = 0; i < 4; ++i) c.toolbar[i] = s.toolbarState[i] != 0;
  c.iconItem = s.useQelEIcon ? 1 : 0;
  c.mouseAppCommand = s.mouseAppCommand;
  c.clearHistoryOnExit = s.clearHistoryOnExit;
  c.themeItem = s.theme == 1 || s.theme == 2 ? s.theme : 0;
  return c;
}

OptionsEffects ApplyChoices(const OptionsChoices& c, bool win7OrLater, Settings& s, bool& glass) {
  OptionsEffects effects;
  s.cmState = {static_cast<uint8_t>(c.cmTab), static_cast<uint8_t>(c.cmNewWindow), static_cast<uint8_t>(c.cmClose),
               static_cast<uint8_t>(c.cmFav)};
  // Each effect is compared before its setting is overwritten; the other way round no change would
  // be seen.
  effects.breadcrumbIcons = s.breadcrumbIcons != c.breadcrumbIcons;
  s.breadcrumbIcons = c.breadcrumbIcons;
  effects.tabIcons = s.tabIcons != c.tabIcons;
  s.tabIcons = c.tabIcons;
  effects.tabCloseButtons = s.tabCloseButtons != c.tabCloseButtons;
  s.tabCloseButtons = c.tabCloseButtons;
  s.dragHover = c.dragHover;
  // With composition off the box is unticked whatever the wish is, so its state must not be taken
  // for a choice.
  if (c.glassBoxEnabled && c.glass != glass) {
    glass = c.glass;
    effects.glass = true;
  }
  s.tabDblClk = static_cast<uint8_t>(c.tabDblClk == 1 || c.tabDblClk == 2 ? c.tabDblClk : 0);
  s.viewMode = ViewModeOfItem(c.viewModeItem, win7OrLater);
  s.historyPaths = c.historyPaths;
  // The cast fits because the dialog keeps the number within 0 to 50.
  s.maxHistory = static_cast<int16_t>(c.maxHistory);
  s.logonRestore = c.logonRestore;
  s.hostBGSel = c.hostBGSel;
  s.saveSession = c.saveSession;
  for (size_t i = 0; i < 4; ++i) s.toolbarState[i] = static_cast<uint8_t>(c.toolbar[i]);
  bool useQelEIcon = c.iconItem == 1;
  effects.windowIcon = s.useQelEIcon != useQelEIcon;
  s.useQelEIcon = useQelEIcon;
  s.mouseAppCommand = c.mouseAppCommand;
  s.clearHistoryOnExit = c.clearHistoryOnExit;
  const int32_t theme = c.themeItem == 1 || c.themeItem == 2 ? c.themeItem : 0;
  effects.theme = s.theme != theme;
  s.theme = theme;
  return effects;
}

}  // namespace qel
