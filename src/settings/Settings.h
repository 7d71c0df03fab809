#pragma once
// The program's settings: process-wide variables that start with their defaults, are
// loaded from the program's key while the main window is created and read again when its
// options dialog opens. A window writes only what it changed itself: the options
// dialog's OK writes the settings it changed at once, and closing (or the end of the
// Windows session) writes the window's place and whatever else it changed since it last
// read or wrote them, so that a window never undoes what another one stored. GUI thread
// only.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/Registry.h"

namespace qel {

// The program's key under the current user; its subkeys belong to the other stores.
inline constexpr std::u16string_view kProgramKey = u"Software\\Qel\\Vantrel\\QelExplorer";
// Computer: the start folder when "SetRoot" is absent.
inline constexpr std::u16string_view kComputerParsingName = u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

inline constexpr int32_t kDesignWidth = 832;
inline constexpr int32_t kDesignHeight = 582;

// The window's normal bounds: width and height, not right and bottom. Stored as
// "ViewRect", four signed 32-bit little-endian integers in this order.
struct WindowBounds {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = kDesignWidth;
  int32_t height = kDesignHeight;
  friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

// "ViewRect" as stored, and back.
inline constexpr size_t kBoundsSize = 16;
std::array<uint8_t, kBoundsSize> EncodeBounds(const WindowBounds& bounds);
WindowBounds DecodeBounds(std::span<const uint8_t, kBoundsSize> bytes);

// The design size, a size at 96 DPI scaled to `dpi`, centred on a screen of this size.
WindowBounds DefaultBounds(int screenWidth, int screenHeight, int dpi = 96);

// The settings variables; booleans are stored as DWORD 0 or 1 and read as true when not 0.
struct Settings {
  // "CMState": the program's items in the shell's context menus, one byte each (0 or 1):
  // Open in new tab, Open in new window, Close tab, Add to Favorites.
  std::array<uint8_t, 4> cmState{1, 1, 1, 1};
  // Milliseconds a drag hovers over a tab or crumb before switching to it.
  int32_t dragHover = 800;
  bool breadcrumbIcons = false;
  bool tabIcons = true;
  // The navigation panel on glass. Kept here as read until the glass object exists;
  // then that object holds the state and hands it back for saving.
  bool glass = true;
  int32_t maxHistory = 18;
  bool historyPaths = false;
  // View mode code of new tabs: -1 automatic, 1 icons, 3 list, 4 details, 6 tiles, 8 content.
  int32_t viewMode = -1;
  bool logonRestore = true;
  // A double-click on the tab strip's background opens the selected folder (true) or the
  // start folder (false) in a new tab.
  bool hostBGSel = true;
  // A double-click on a tab: 0 closes it, 1 duplicates it, 2 opens a new tab. The low
  // byte of the stored integer.
  uint8_t tabDblClk = 0;
  // "ToolbarState": the button bar shows Back, Forward, Up, History (one byte each).
  std::array<uint8_t, 4> toolbarState{1, 1, 1, 1};
  bool saveSession = false;
  // The window's icon is the program's (true) or the active folder's (false).
  bool useQelEIcon = false;
  bool mouseAppCommand = true;
  bool tabCloseButtons = true;
  bool clearHistoryOnExit = false;
  // "Theme": 0 follows Windows' app mode, 1 light, 2 dark (as stored; another value
  // follows Windows).
  int32_t theme = 0;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The process-wide settings variables.
Settings& AppSettings();

// What a load found: the variables, and the values that belong to the window. The
// start folder's text is parsed by the caller; it is none when "SetRoot" is absent.
struct LoadedSettings {
  Settings settings;
  WindowBounds bounds;
  bool maximised = false;
  std::optional<std::u16string> setRoot;
  friend bool operator==(const LoadedSettings&, const LoadedSettings&) = default;
};

// Reads the program's key without creating it; a missing key gives the defaults. Values
// are read in a fixed order; a value stored with another type than its own, or a binary
// value longer than its field, is skipped and its default stays. A shorter "ViewRect"
// replaces only the leading bytes it holds (8 bytes: left and top).
// Without a stored "ViewRect" the bounds are DefaultBounds at `dpi`; stored ones are read
// as they stand (screen pixels), whatever the DPI.
LoadedSettings LoadSettings(Registry& registry, int screenWidth, int screenHeight, int dpi = 96);

// Writes all twenty-one values every time, in a fixed order, creating the key when missing;
// when the key cannot be created nothing is written. "ViewRect" is left as it is while
// the window is maximised, so that it keeps the last normal bounds. Returns whether the
// key was opened.
bool SaveSettings(Registry& registry, const Settings& settings, const WindowBounds& bounds, bool maximised,
                  std::u16string_view setRoot);

// The window's place as closing stores it.
struct StoredPlace {
  WindowBounds bounds;
  bool maximised = false;
};

// Writes each setting that differs between `settings` and `before` (what the window last
// read or wrote), "SetRoot" when `setRootChanged`, and the place when one is given, with
// the rules of SaveSettings for "ViewRect" and "Max". A value that is missing or stored
// in a form a load does not take whole (another type, another size, an empty "SetRoot")
// is written as well: no window's choice is lost by that. Returns whether the key was opened.
bool SaveChangedSettings(Registry& registry, const Settings& settings, const Settings& before,
                         std::u16string_view setRoot, bool setRootChanged, const std::optional<StoredPlace>& place);

// The settings as stored now, except those the window changed since it last read or
// wrote them (where `settings` differs from `before`), which keep the window's values.
Settings KeepingOwnChanges(const Settings& settings, const Settings& before, const Settings& stored);

}  // namespace qel
