// Tabset files as the program reads them: no read past the data, every entry taken is a
// well-formed item ID list, and what was taken writes out and reads back the same.
#include "FuzzInput.h"
#include "shell/ItemIdList.h"
#include "tabsets/TabsetFormat.h"

using namespace qel;

namespace {

void CheckEntries(const TabsetContents& contents) {
  for (const TabEntry& entry : contents.entries) FUZZ_CHECK(ItemIdList::FromBytes(entry.folder).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fuzzer's buffer is exactly `size` long: a read past it is reported.
  std::span<const uint8_t> bytes(data, size);
  std::optional<TabsetContents> file = DecodeTabset(bytes);
  bool magic = size >= 4 && data[0] == 0x66 && data[1] == 0xA3 && data[2] == 0x13 && data[3] == 0x04;
  FUZZ_CHECK(file.has_value() == magic);
  int32_t countField = EntryCountField(bytes);
  if (file) {
    CheckEntries(*file);
    if (size >= kTabsetHeaderSize) FUZZ_CHECK(countField == file->entryCount);
    std::vector<uint8_t> written = EncodeTabset(file->entries, file->selectedIndex);
    std::optional<TabsetContents> again = DecodeTabset(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->entries == file->entries);
    FUZZ_CHECK(again->selectedIndex == file->selectedIndex);
    FUZZ_CHECK(again->entryCount == static_cast<int32_t>(file->entries.size()));
    FUZZ_CHECK(again->skippedEntries == 0 && !again->truncated);
    for (bool replace : {false, true}) {
      int32_t selected = SelectedIndexAfterOpen(file->selectedIndex, static_cast<int>(size), replace);
      if (replace || file->selectedIndex < 0) FUZZ_CHECK(selected == file->selectedIndex);
      else FUZZ_CHECK(selected >= file->selectedIndex);
    }
  }
  // The same bytes as entries alone, as a folder group holds them after its header.
  TabsetContents entries = ReadTabEntries(bytes);
  CheckEntries(entries);
  std::vector<uint8_t> written;
  for (const TabEntry& entry : entries.entries) AppendTabEntry(written, entry);
  TabsetContents again = ReadTabEntries(written);
  FUZZ_CHECK(again.entries == entries.entries && again.skippedEntries == 0 && !again.truncated);
  return 0;
}
