/*
 * Encodes and decodes tabset bytes in memory. AppendTabEntry and ReadTabEntries handle bare
 * entries; EncodeTabset and DecodeTabset add and check the header around them. Damage after the
 * magic does not fail the read but shows in the skipped count and the truncated flag.
 */
#include "tabsets/TabsetFormat.h"

#include <limits>

#include "shell/ItemIdList.h"
#include "win/ByteOrder.h"

namespace qel {
namespace {

}  // namespace

void AppendTabEntry(std::vector<uint8_t>& out, const TabEntry& entry) {
  AppendLittleEndian<int32_t>(out, entry.viewMode);
  AppendLittleEndian<int32_t>(out, static_cast<int32_t>(entry.folder.size()));
  out.insert(out.end(), entry.folder.begin(), entry.folder.end());
}

TabsetContents ReadTabEntries(std::span<const uint8_t> bytes) {
  TabsetContents contents;
  size_t offset = 0;
  while (offset < bytes.size()) {
    if (bytes.size() - offset < 8) {
      contents.truncated = true;
      break;
    }
    int32_t viewMode = LoadLittleEndian<int32_t>(bytes.data() + offset);
    int32_t size = LoadLittleEndian<int32_t>(bytes.data() + offset + 4);
    offset += 8;
    // A negative size gives no start for the next entry, and a size past the end is an
    // entry the data does not hold.
    if (size < 0 || static_cast<size_t>(size) > bytes.size() - offset) {
      contents.truncated = true;
      break;
    }
    auto list = bytes.subspan(offset, static_cast<size_t>(size));
    offset += static_cast<size_t>(size);
    auto measured = MeasureItemIdList(list);
    // Bytes after the terminator make a list malformed too. The offset is already past it, so the
    // next entry is still found.
    if (!measured || *measured != list.size()) {
      ++contents.skippedEntries;
      continue;
    }
    contents.entries.push_back({viewMode, std::vector<uint8_t>(list.begin(), list.end())});
  }
  return contents;
}

std::vector<uint8_t> EncodeTabset(const std::vector<TabEntry>& entries, int32_t selectedIndex) {
  std::vector<uint8_t> out;
  AppendLittleEndian<int32_t>(out, kTabsetMagic);
  AppendLittleEndian<int32_t>(out, static_cast<int32_t>(entries.size()));
  AppendLittleEndian<int32_t>(out, selectedIndex);
  for (const TabEntry& entry : entries) AppendTabEntry(out, entry);
  return out;
}

std::optional<TabsetContents> DecodeTabset(std::span<const uint8_t> bytes) {
  if (bytes.size() < 4 || LoadLittleEndian<int32_t>(bytes.data()) != kTabsetMagic) return std::nullopt;
  if (bytes.size() < kTabsetHeaderSize) {
    TabsetContents cut;
    cut.truncated = true;
    return cut;
  }
  TabsetContents contents = ReadTabEntries(bytes.subspan(kTabsetHeaderSize));
  // Set after the entries, because ReadTabEntries returns a fresh result with the defaults in
  // these fields.
  contents.entryCount = LoadLittleEndian<int32_t>(bytes.data() + 4);
  contents.selectedIndex = LoadLittleEndian<int32_t>(bytes.data() + 8);
  return contents;
}

int32_t EntryCountField(std::span<const uint8_t> firstBytes) {
  return firstBytes.size() < 8 ? 0 : LoadLittleEndian<int32_t>(firstBytes.data() + 4);
}

int32_t SelectedIndexAfterOpen(int32_t storedIndex, int existingTabs, bool replace) {
  // A negative index must not be shifted: -1 after three open tabs would become 2 and select one
  // of them.
  if (replace || storedIndex < 0 || storedIndex == kActiveTabOnly) return storedIndex;
  // Never wraps into a valid index.
  int64_t shifted = static_cast<int64_t>(storedIndex) + existingTabs;
  // Index 1 after three open tabs becomes 4.
  return shifted > std::numeric_limits<int32_t>::max() ? kActiveTabOnly : static_cast<int32_t>(shifted);
}

}  // namespace qel
