#pragma once
// What the options dialog shows of the settings and what its OK writes back, without the
// dialog: the view mode list's items, the order of the context-menu boxes, the settings
// whose change must reach the window at once. Portable; the dialog and the main window
// are the only users.
#include <array>
#include <cstdint>

#include "settings/Settings.h"

namespace qel {

// The "Default icon view:" list: "Auto", "Icons", "List", "Details", "Tiles", and
// "Content" only from Windows 7. A mode the list cannot show is "Auto", except Content
// before Windows 7, which shows as "Icons".
int ViewModeItem(int32_t viewMode, bool win7OrLater);
int32_t ViewModeOfItem(int item, bool win7OrLater);

// The hover delay's track bar: 200 to 1600 milliseconds in steps of 200.
inline constexpr int kDragHoverMin = 200;
inline constexpr int kDragHoverMax = 1600;
inline constexpr int kDragHoverStep = 200;
// The history size's up-down control.
inline constexpr int kMaxHistoryMin = 0;
inline constexpr int kMaxHistoryMax = 50;

// The state of the dialog's controls, as they are filled from the settings and as OK
// reads them back.
struct OptionsChoices {
  // The context-menu boxes in the order the page shows them: "Open in New Tab",
  // "Open in New Window", "Close Tab", "Add to Favorites".
  bool cmTab = true, cmNewWindow = true, cmClose = true, cmFav = true;
  bool breadcrumbIcons = false;
  bool tabIcons = true;
  bool tabCloseButtons = true;
  int dragHover = 800;
  // The glass box can be used only while desktop composition is on.
  bool glassBoxEnabled = false;
  bool glass = false;
  // 0 closes, 1 duplicates, 2 opens a new tab.
  int tabDblClk = 0;
  int viewModeItem = 0;
  bool historyPaths = false;
  // What the up-down control holds: its 16-bit position.
  int maxHistory = 18;
  bool logonRestore = true;
  bool hostBGSel = true;
  bool saveSession = false;
  std::array<bool, 4> toolbar{true, true, true, true};  // Back, Forward, Up, History
  // "Show" ... : 0 the active folder's icon, 1 the program's icon.
  int iconItem = 0;
  bool mouseAppCommand = true;
  bool clearHistoryOnExit = false;
  // "Theme:": 0 "Use Windows setting", 1 "Light", 2 "Dark".
  int themeItem = 0;
  friend bool operator==(const OptionsChoices&, const OptionsChoices&) = default;
};

// The controls as the dialog opens: `glassOn` is the glass object's wish now; the box is
// checked only while it can be used and the wish is on.
OptionsChoices ChoicesFromSettings(const Settings& settings, bool glassOn, bool compositionOn, bool win7OrLater);

// What OK changed that the window must follow at once.
struct OptionsEffects {
  bool breadcrumbIcons = false;  // rebuild the active tab's crumbs
  bool tabIcons = false;         // hand the setting to the tab strip
  bool tabCloseButtons = false;
  bool glass = false;            // the glass wish changed: switch the panel
  bool windowIcon = false;       // the active tab's title and icon again
  bool theme = false;            // the look may be another: every part repaints
  friend bool operator==(const OptionsEffects&, const OptionsEffects&) = default;
};

// Writes the choices into the settings (and the glass wish, which the glass object holds
// while the window runs); a glass box that could not be used leaves the wish alone. The
// history size is the up-down control's 16-bit position.
OptionsEffects ApplyChoices(const OptionsChoices& choices, bool win7OrLater, Settings& settings, bool& glass);

}  // namespace qel
