#pragma once
// The ".xtabs" file, byte for byte, and its entry layout, which the folder groups of the
// favourites share. All integers are signed 32-bit little-endian, without gaps:
//
//   file   magic 66 A3 13 04 | entry count | selected index | entries to the end
//   entry  view mode | list size n | n bytes of an absolute item ID list (terminator
//          included)
//
// The selected index is the selected tab's position among the entries, or
// kActiveTabOnly for a file that holds the active tab alone (it selects nothing).
//
// Reading trusts only what it can check. The entry count is not used: entries are read
// until the end. An entry whose own bytes are malformed (a list size below 2, or items
// that overrun the list or lack its terminator) opens nothing and reading goes on with
// the next entry, whose start its list size gives. An entry the data does not hold whole
// (fewer than 8 bytes left, a negative size, or fewer than n bytes left) ends the
// reading; what came before it stays.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qel {

inline constexpr int32_t kTabsetMagic = 0x0413A366;
inline constexpr int32_t kActiveTabOnly = 0x7FFFFFFF;
inline constexpr size_t kTabsetHeaderSize = 12;

struct TabEntry {
  int32_t viewMode = 0;
  // The item ID list's bytes, terminator included.
  std::vector<uint8_t> folder;
  friend bool operator==(const TabEntry&, const TabEntry&) = default;
};

struct TabsetContents {
  int32_t entryCount = 0;  // as written; not relied on
  int32_t selectedIndex = -1;
  std::vector<TabEntry> entries;
  // Entries whose own bytes were malformed and were passed over.
  int skippedEntries = 0;
  // The data ended inside an entry.
  bool truncated = false;
};

// One entry, as the file and a folder group store it.
void AppendTabEntry(std::vector<uint8_t>& out, const TabEntry& entry);
// The entries of `bytes`, which hold entries only (no header), by the rules above.
TabsetContents ReadTabEntries(std::span<const uint8_t> bytes);

// A whole file: the header with the number of entries, then the entries.
std::vector<uint8_t> EncodeTabset(const std::vector<TabEntry>& entries, int32_t selectedIndex);
// Nothing when the data does not begin with the magic (also when it is shorter than 4
// bytes). A header cut short gives count 0 and selected index -1 and no entries.
std::optional<TabsetContents> DecodeTabset(std::span<const uint8_t> bytes);

// The entry count field (offset 4) of a file's first bytes; 0 when they are too few.
int32_t EntryCountField(std::span<const uint8_t> firstBytes);

// The selected index of a file opened after `existingTabs` already open tabs: with
// adding, it points among the appended tabs. kActiveTabOnly selects nothing either way.
int32_t SelectedIndexAfterOpen(int32_t storedIndex, int existingTabs, bool replace);

}  // namespace qel
