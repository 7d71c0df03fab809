/*
 * Encodes tabs as a twelve-byte header followed by entries, and decodes them from bytes that may
 * be cut short or malformed. Writing only appends, while ReadTabEntries moves an offset forward
 * and checks what remains before it reads on. DecodeTabset checks the magic, hands over what
 * follows the header and fills in the header fields afterwards.
 */
#include "tabsets/TabsetFormat.h"

#include <limits>

#include "shell/ItemIdList.h"

namespace qel {
namespace {

void AppendInt(std::vector<uint8_t>& out, int32_t value) {
  auto u = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

int32_t IntAt(std::span<const uint8_t> bytes, size_t offset) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | bytes[offset + static_cast<size_t>(i)];
  return static_cast<int32_t>(u);
}

}  // namespace

void AppendTabEntry(std::vector<uint8_t>& out, const TabEntry& entry) {
  AppendInt(out, entry.viewMode);
  AppendInt(out, static_cast<int32_t>(entry.folder.size()));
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
    int32_t viewMode = IntAt(bytes, offset);
    int32_t size = IntAt(bytes, offset + 4);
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
    // The list has to fill its stated size exactly. The offset has already moved past it, so
    // skipping it keeps the next entry in step.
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
  AppendInt(out, kTabsetMagic);
  AppendInt(out, static_cast<int32_t>(entries.size()));
  AppendInt(out, selectedIndex);
  for (const TabEntry& entry : entries) AppendTabEntry(out, entry);
  return out;
}

std::optional<TabsetContents> DecodeTabset(std::span<const uint8_t> bytes) {
  if (bytes.size() < 4 || IntAt(bytes, 0) != kTabsetMagic) return std::nullopt;
  if (bytes.size() < kTabsetHeaderSize) {
    TabsetContents cut;
    cut.truncated = true;
    return cut;
  }
  TabsetContents contents = ReadTabEntries(bytes.subspan(kTabsetHeaderSize));
  // Set after the call, because ReadTabEntries returns a new object whose header fields hold their
  // defaults.
  contents.entryCount = IntAt(bytes, 4);
  contents.selectedIndex = IntAt(bytes, 8);
  return contents;
}

int32_t EntryCountField(std::span<const uint8_t> firstBytes) {
  return firstBytes.size() < 8 ? 0 : IntAt(firstBytes, 4);
}

int32_t SelectedIndexAfterOpen(int32_t storedIndex, int existingTabs, bool replace) {
  // When replacing, the entries start at position 0 and the stored index needs no shift.
  if (replace || storedIndex < 0 || storedIndex == kActiveTabOnly) return storedIndex;
  // Never wraps into a valid index.
  int64_t shifted = static_cast<int64_t>(storedIndex) + existingTabs;
  // Stored index 1 after 3 open tabs gives 4. 0x7FFFFFFE plus 3 fits only the 64-bit sum, so it
  // becomes kActiveTabOnly and selects nothing.
  return shifted > std::numeric_limits<int32_t>::max() ? kActiveTabOnly : static_cast<int32_t>(shifted);
}

}  // namespace qel
