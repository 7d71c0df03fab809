/*
 * A table test for RefreshNavPaneSettings(). Each row gives what the registry holds and the copies
 * the caller already has, then whether the call must report a change and what the copies must be
 * afterwards.
 */
#include "settings/NavPaneSettings.h"

#include <gtest/gtest.h>

#include "settings/MemoryRegistry.h"

namespace qel {
namespace {

struct Row {
  const char* label;
  bool keyExists;
  std::vector<std::pair<std::u16string, RegistryValue>> stored;
  NavPaneSettings before;
  bool changed;
  NavPaneSettings after;
};

TEST(RefreshNavPaneSettings, ReportsAChangeOnlyWhenACopyDiffers) {
  const Row rows[] = {
      {"watched key missing", false, {}, {}, false, {}},
      {"no values", true, {}, {true, false, true}, false, {true, false, true}},
      {"an unrelated value", true, {{u"Hidden", RegistryValue::Dword(1)}}, {}, false, {}},
      {"show all folders switched on", true, {{u"NavPaneShowAllFolders", RegistryValue::Dword(1)}}, {}, true,
       {false, true, false}},
      {"the same value again", true, {{u"NavPaneShowAllFolders", RegistryValue::Dword(1)}}, {false, true, false},
       false, {false, true, false}},
      {"switched back off", true, {{u"NavPaneShowAllFolders", RegistryValue::Dword(0)}}, {false, true, false}, true,
       {}},
      {"any non-zero is true", true,
       {{u"NavPaneExpandToCurrentFolder", RegistryValue::Dword(2)}, {u"NavPaneShowFavorites", RegistryValue::Dword(1)}},
       {}, true, {true, false, true}},
      {"another type is ignored", true, {{u"NavPaneShowFavorites", RegistryValue::String(u"1")}}, {}, false, {}},
  };
  for (const Row& row : rows) {
    // A new registry for each row keeps values of one row out of the next.
    MemoryRegistry registry;
    // A row whose key is missing must list no stored values, because SetValue() would create the
    // key.
    if (row.keyExists) registry.CreateKey(kExplorerAdvancedKey);
    for (const auto& [name, value] : row.stored) registry.SetValue(kExplorerAdvancedKey, name, value);
    NavPaneSettings copies = row.before;
    EXPECT_EQ(RefreshNavPaneSettings(registry, copies), row.changed) << row.label;
    // Checked for unchanged rows as well: "no values" starts from {true, false, true} and must
    // keep it, so a missing value does not reset its copy.
    EXPECT_EQ(copies, row.after) << row.label;
  }
}

}  // namespace
}  // namespace qel
