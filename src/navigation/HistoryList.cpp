/*
 * Keeps the folder history as numbered registry values and plans the menu that shows it. An update
 * reads the list up to the first gap, reorders it in memory, writes the changed values and only
 * then deletes the surplus. Because reading stops at a gap, the deleting loops run from the
 * highest number down. Menu planning does not touch the registry: it works on a list already read
 * and asks about locations through callbacks.
 */
#include "navigation/HistoryList.h"

#include <algorithm>
#include <string>

#include "shell/CaseFolding.h"
#include "shell/PathText.h"

namespace qel {
namespace {

std::u16string NumberName(int number) {
  std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

// The number a value name stands for ("0", "17"); none for any other name ("007", "x").
std::optional<int> NumberOf(std::u16string_view name) {
  // Nine digits at most keep the result inside a 32-bit int. A leading zero is refused because
  // "007" would otherwise pass for 7, whose value is named "7", and be kept as a live entry.
  if (name.empty() || name.size() > 9 || (name.size() > 1 && name[0] == u'0')) return std::nullopt;
  int number = 0;
  for (char16_t c : name) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + (c - u'0');
  }
  return number;
}

}  // namespace

bool SameEntryIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) { return EqualsIgnoringAsciiCase(a, b); }

std::vector<std::u16string> ReadHistory(Registry& registry, int capacity) {
  std::vector<std::u16string> list;
  auto key = registry.OpenKey(kHistoryKey);
  if (!key) return list;
  for (int i = 0; i < capacity; ++i) {
    auto entry = key->ReadString(NumberName(i));
    if (!entry) break;
    list.push_back(std::move(*entry));
  }
  return list;
}

void PutOnTop(std::vector<std::u16string>& list, std::u16string entry, const SameEntryFn& same) {
  auto found = std::find_if(list.begin(), list.end(), [&](const std::u16string& e) { return same(e, entry); });
  if (found != list.end()) list.erase(found);
  list.insert(list.begin(), std::move(entry));
}

bool WriteHistory(Registry& registry, const std::vector<std::u16string>& list, int capacity) {
  auto key = registry.CreateKey(kHistoryKey);
  if (!key) return false;
  // The inner max keeps clamp's upper bound from falling below its lower one, which would be
  // undefined. With a count of 0 every value becomes surplus.
  int count = std::clamp(static_cast<int>(list.size()), 0, std::max(capacity, 0));
  // A value that already holds its entry is left alone: going back and forth between two
  // folders changes two values, not the whole list.
  for (int i = 0; i < count; ++i) {
    const std::u16string name = NumberName(i);
    const std::u16string& entry = list[static_cast<size_t>(i)];
    // A missing value compares unequal to any entry, so it is written too.
    if (key->ReadString(name) != entry) key->WriteString(name, entry);
  }
  // What is left over goes from the end backwards: an update cut short here still leaves
  // numbers without a gap. Names that are no numbers go last.
  std::vector<std::pair<int, std::u16string>> surplus;
  for (std::u16string& name : key->ValueNames()) {
    auto number = NumberOf(name);
    if (number && *number < count) continue;
    // Names that are no numbers get -1, so the descending sort puts them last: with count 3, "x",
    // "3" and "5" go in the order "5", "3", "x".
    surplus.emplace_back(number.value_or(-1), std::move(name));
  }
  std::sort(surplus.begin(), surplus.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [number, name] : surplus) key->DeleteValue(name);
  return true;
}

bool RecordHistoryEntry(Registry& registry, std::u16string entry, int capacity, const SameEntryFn& same) {
  if (entry.empty() || capacity <= 0) return false;
  std::vector<std::u16string> list = ReadHistory(registry, capacity);
  // The list may now be one longer than capacity, and WriteHistory cuts it: with capacity 3,
  // adding D to A, B, C stores D, A, B.
  PutOnTop(list, std::move(entry), same);
  return WriteHistory(registry, list, capacity);
}

// Walks up from the limit to the first missing number, then deletes back down: with a limit of 5
// and values "0" to "7", end stops at 8 and "7", "6", "5" go. The caller's negative limit becomes
// 0 even when the key is missing.
void TrimHistory(Registry& registry, int& maxHistory) {
  if (maxHistory < 0) maxHistory = 0;
  auto key = registry.OpenKey(kHistoryKey, KeyAccess::ReadWrite);
  if (!key) return;
  // Highest number first, as the update does: a trim cut short leaves no gap.
  int end = maxHistory;
  while (key->Read(NumberName(end))) ++end;
  for (int i = end - 1; i >= maxHistory; --i) key->DeleteValue(NumberName(i));
}

bool ClearHistory(Registry& registry) { return registry.DeleteTree(kHistoryKey); }

bool IsNetworkEntry(std::u16string_view entry) { return entry.starts_with(u"\\\\"); }

bool NamesNetworkComputer(std::u16string_view entry) { return CountChar(entry, u'\\') < 3; }

std::u16string NetworkEntryCaption(std::u16string_view entry, bool fullPaths) {
  std::u16string_view caption = entry;
  if (!fullPaths) {
    size_t slash = entry.rfind(u'\\');
    // "\\server\share" gives "share" and "\\server" gives "server"; without a backslash the whole
    // entry stays.
    if (slash != std::u16string_view::npos) caption = entry.substr(slash + 1);
  }
  return EscapeAmpersands(caption);
}

std::vector<HistoryMenuItem> PlanHistoryMenu(const std::vector<std::u16string>& entries, bool fullPaths,
                                             std::u16string_view current, const ResolveEntryFn& resolve,
                                             const std::function<int(std::u16string_view)>& networkIcon) {
  std::vector<HistoryMenuItem> items;
  for (const std::u16string& entry : entries) {
    HistoryMenuItem item;
    item.entry = entry;
    if (IsNetworkEntry(entry)) {
      item.caption = NetworkEntryCaption(entry, fullPaths);
      item.imageIndex = networkIcon(entry);
    } else {
      std::optional<ResolvedEntry> resolved = resolve(entry);
      if (!resolved) continue;
      // A location outside the file system has no path, so its display name is used even with full
      // paths on.
      const bool showPath = fullPaths && !resolved->path.empty();
      item.caption = EscapeAmpersands(showPath ? resolved->path : resolved->displayName);
      item.imageIndex = resolved->imageIndex;
      item.isCurrent = entry == current;
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::u16string MenuHintText(std::u16string_view hint, std::u16string_view caption) {
  return std::u16string(hint.starts_with(u"::") ? caption : hint);
}

}  // namespace qel
