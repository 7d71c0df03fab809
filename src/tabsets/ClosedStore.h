#pragma once
// The recently closed tabs and windows of all the user's windows, in the registry below
// the program's key, so that a tab or a window closed in one process can be reopened in
// another, also after a restart:
//
//   "ClosedTabs"     "0", "1", ...  REG_BINARY  a closed tab each (HistoryFormat.h), the
//                                               most recent first, at most 25
//   "ClosedWindows"  "0", "1", ...  REG_BINARY  a closed window each, the most recent
//                                               first, at most 10
//
// Each edit reads the list, changes it and writes it back: values first, surplus after,
// so an edit that stops part way leaves a readable list. A value that does not decode is
// passed over and dropped at the next write; reading stops at the first missing number.
// Processes share the keys: the caller keeps two edits from running at once (a named
// mutex on Windows).
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "settings/Registry.h"
#include "tabsets/HistoryFormat.h"

namespace qel {

inline constexpr std::u16string_view kClosedTabsKey = u"Software\\Qel\\Vantrel\\QelExplorer\\ClosedTabs";
inline constexpr std::u16string_view kClosedWindowsKey = u"Software\\Qel\\Vantrel\\QelExplorer\\ClosedWindows";
inline constexpr size_t kClosedTabsKept = 25;
inline constexpr size_t kClosedWindowsKept = 10;

std::vector<ClosedTab> ReadClosedTabs(Registry& registry);
std::vector<ClosedWindow> ReadClosedWindows(Registry& registry);
bool WriteClosedTabs(Registry& registry, const std::vector<ClosedTab>& tabs);
bool WriteClosedWindows(Registry& registry, const std::vector<ClosedWindow>& windows);

// At the head; an earlier entry of the same folder (letter case aside) goes, and so does
// the oldest beyond 25.
void AddClosedTab(Registry& registry, const ClosedTab& tab);
// The first entry equal to `tab` goes (it was reopened); false when there is none.
bool RemoveClosedTab(Registry& registry, const ClosedTab& tab);
void AddClosedWindow(Registry& registry, const ClosedWindow& window);
bool RemoveClosedWindow(Registry& registry, const ClosedWindow& window);

// "3 tabs: Alpha, Bravo, Charlie" for a window's entry in a menu: the tabs' captions (a
// tab without one, its folder's last name), at most `shown` of them, then "...".
std::u16string ClosedWindowCaption(const ClosedWindow& window, size_t shown = 2);

}  // namespace qel
