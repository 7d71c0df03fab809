#pragma once
// The look of the process's window at run time: the palette every self-drawn control
// paints from, chosen by the `Theme` setting, Windows' app mode ("AppsUseLightTheme") and
// high contrast, and the parts Windows draws itself (the title bar, menus, tooltips, the
// hosted folder views) asked into the dark look where Windows has one. GUI thread only.
#include <windows.h>

#include "win/Palette.h"

namespace qel {

// The palette in use; the light one until the first RefreshLook.
const Palette& CurrentPalette();

// Takes `choice`, reads Windows' app mode, high contrast and the system colours, and makes
// the palette they choose current. True when the palette changed.
bool RefreshLook(ThemeChoice choice);

// Windows' app mode: "AppsUseLightTheme" under the current user's Personalize key (light
// when the value is missing, as before Windows 10).
bool WindowsAppsUseLightTheme();
bool HighContrastOn();
SystemColours ReadSystemColours();

// A message after which the look may be another: the app mode or the colour scheme
// changed, high contrast was switched.
bool MayChangeLook(UINT msg, WPARAM wp, LPARAM lp);
// A WM_SETTINGCHANGE for Windows' app mode and accent colours ("ImmersiveColorSet"),
// which concerns the look alone.
bool IsColourSetChange(LPARAM settingArea);

inline COLORREF ColorRefOf(uint32_t argb) {
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// The title bar and the window's menus in Windows' dark look when `palette` is dark, and
// back; nothing where Windows has no dark look (before Windows 10 1809, Wine).
void ApplyFrameLook(HWND window, const Palette& palette);

// The list views, headers, trees and item views below `root` (a folder view) in the
// shell's dark classes when `palette` is dark, where the shell has them; `wasDark` says
// whether they were made dark before, so that a light look after a dark one puts the
// shell's own classes back and a light look from the start touches nothing.
void ApplyViewLook(HWND root, const Palette& palette, bool wasDark);

// A tooltip in the palette's hint colours (nothing when the palette leaves hints to the
// system).
void ApplyTooltipLook(HWND tooltip, const Palette& palette);

// A dialog the program makes, in the dark look: its title bar, and its controls in
// Windows' dark classes where they exist; check boxes and radio buttons, which a theme
// draws with its own text colour, in the classic look that takes the page's. Nothing in
// the other looks, where the system's dialog look stays.
void ApplyDialogLook(HWND dialog, const Palette& palette);

// The answer to a WM_CTLCOLOR... message in given colours: the device context's text and
// background colours set, and a brush of the background kept until the colour changes.
class ColourBrush {
 public:
  HBRUSH Answer(HDC dc, uint32_t background, uint32_t text, bool transparent = false);
  ~ColourBrush();

 private:
  HBRUSH brush_ = nullptr;
  uint32_t colour_ = 0;
};

}  // namespace qel
