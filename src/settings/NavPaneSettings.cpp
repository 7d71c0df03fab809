/*
 * Copies the shell's three navigation-pane flags from one open key into the caller's struct and
 * reports whether a copy moved.
 */
#include "settings/NavPaneSettings.h"

namespace qel {

bool RefreshNavPaneSettings(Registry& registry, NavPaneSettings& copies) {
  auto key = registry.OpenKey(kExplorerAdvancedKey);
  if (!key) return false;
  bool changed = false;
  auto refresh = [&](std::u16string_view name, bool& copy) {
    auto value = key->ReadDword(name);
    // Values compare as booleans, so 1 becoming 2 is no change.
    if (!value || (*value != 0) == copy) return;
    copy = *value != 0;
    changed = true;
  };
  refresh(u"NavPaneExpandToCurrentFolder", copies.expandToCurrentFolder);
  refresh(u"NavPaneShowAllFolders", copies.showAllFolders);
  refresh(u"NavPaneShowFavorites", copies.showFavorites);
  return changed;
}

}  // namespace qel
