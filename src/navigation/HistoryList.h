#pragma once
// The folder history as it lies in the registry, shared by every window of the user: the
// key's string values "0", "1", ... hold one entry each, "0" the most recent, numbered
// without a gap; a reader stops at the first missing number. An entry is a folder's path,
// or its shell parsing name when it has none.
//
// Rewriting keeps a readable list at every moment: the new values are written over the
// old ones first and the surplus values are deleted afterwards, highest number first, so
// a process ended in the middle leaves a list without a gap, never an empty key. These
// functions take no lock; the caller runs one update at a time.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Registry.h"

namespace qel {

inline constexpr std::u16string_view kHistoryKey = u"Software\\Qel\\Vantrel\\QelExplorer\\History";

// Whether two entries name the same location (the locale's comparison without regard to
// case on Windows).
using SameEntryFn = std::function<bool(std::u16string_view, std::u16string_view)>;
bool SameEntryIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

// At most `capacity` entries, from "0" up to the first missing number. The key is opened
// without being created; a missing key is an empty list.
std::vector<std::u16string> ReadHistory(Registry& registry, int capacity);

// `entry` at the front, the first entry that is the same location taken out.
void PutOnTop(std::vector<std::u16string>& list, std::u16string entry, const SameEntryFn& same);

// Writes the first `capacity` entries as "0", "1", ... and then deletes every other value
// of the key. False when the key cannot be created.
bool WriteHistory(Registry& registry, const std::vector<std::u16string>& list, int capacity);

// One update: read, put `entry` on top, write. Nothing happens for an empty entry or a
// capacity of 0 or less.
bool RecordHistoryEntry(Registry& registry, std::u16string entry, int capacity, const SameEntryFn& same);

// Deletes the values numbered `maxHistory`, `maxHistory` + 1, ... while they exist; a
// negative `maxHistory` is first set to 0. A missing key is left missing.
void TrimHistory(Registry& registry, int& maxHistory);

// Deletes the key with its values; false when there was none.
bool ClearHistory(Registry& registry);

// ---- The history menu ----

// A network (UNC) entry: shown without asking the shell, which could wait on the network.
bool IsNetworkEntry(std::u16string_view entry);
// A network entry with fewer than three backslashes names a bare computer; deeper ones
// are shares or folders on them.
bool NamesNetworkComputer(std::u16string_view entry);
// The caption of a network entry: the whole entry with `fullPaths`, else the text after
// its last backslash; every "&" doubled.
std::u16string NetworkEntryCaption(std::u16string_view entry, bool fullPaths);

// What the shell says of an entry that is no network path; none when it no longer parses.
struct ResolvedEntry {
  std::u16string displayName;
  std::u16string path;  // empty for a location outside the file system
  int imageIndex = -1;
};
using ResolveEntryFn = std::function<std::optional<ResolvedEntry>(std::u16string_view)>;

struct HistoryMenuItem {
  std::u16string entry;    // the item's hint, and what a click opens
  std::u16string caption;  // every "&" doubled
  int imageIndex = -1;     // a network entry's is NetworkIconOf's
  bool isCurrent = false;  // drawn bold
};

// The history menu's visits, newest first. Network entries are never resolved and never
// current; an entry that no longer parses is left out (it stays stored). Captions are
// names, or paths with `fullPaths` where there is one. The current entry is matched
// exactly, letter case included.
std::vector<HistoryMenuItem> PlanHistoryMenu(const std::vector<std::u16string>& entries, bool fullPaths,
                                             std::u16string_view current, const ResolveEntryFn& resolve,
                                             const std::function<int(std::u16string_view)>& networkIcon);

// The text a menu item's hint shows: the item's hint, or its caption when the hint is a
// shell parsing name ("::{...}"), which means nothing to a reader.
std::u16string MenuHintText(std::u16string_view hint, std::u16string_view caption);

}  // namespace qel
