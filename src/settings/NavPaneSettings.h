#pragma once
// The main window's copies of the shell's navigation-pane options. The registry monitor
// reports any change under the shell's key; only a change of one of these three values
// makes the window rebuild its tabs' browsers.
#include <string_view>

#include "settings/Registry.h"

namespace qel {

// The shell's own options, watched by the registry monitor (read only).
inline constexpr std::u16string_view kExplorerAdvancedKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";

struct NavPaneSettings {
  bool expandToCurrentFolder = false;  // "NavPaneExpandToCurrentFolder"
  bool showAllFolders = false;         // "NavPaneShowAllFolders"
  bool showFavorites = false;          // "NavPaneShowFavorites"
  friend bool operator==(const NavPaneSettings&, const NavPaneSettings&) = default;
};

// Reads each of the three values that exists (a DWORD, true when not 0) into `copies`.
// Returns whether any copy changed; a missing key or value changes nothing.
bool RefreshNavPaneSettings(Registry& registry, NavPaneSettings& copies);

}  // namespace qel
