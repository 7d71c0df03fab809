// Folder-group values as the favourites read them from the registry, where any program
// may have written any bytes: decoding never reads past the value, every record taken is
// a well-formed item ID list, and a group written back reads the same.
#include "FuzzInput.h"
#include "favourites/FavouriteStore.h"
#include "settings/MemoryRegistry.h"
#include "shell/ItemIdList.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  FolderGroup group = DecodeFolderGroup(bytes);
  for (const TabEntry& record : group.records) FUZZ_CHECK(ItemIdList::FromBytes(record.folder).has_value());
  if (size < kGroupHeaderSize) FUZZ_CHECK(group.truncated && group.records.empty());
  std::vector<uint8_t> written = EncodeFolderGroup(group.records, group.selectedIndex);
  FolderGroup again = DecodeFolderGroup(written);
  FUZZ_CHECK(again.records == group.records && again.selectedIndex == group.selectedIndex);
  FUZZ_CHECK(again.skippedRecords == 0 && !again.truncated);

  // Through the store: the value listed as a group, read, renamed and edited.
  MemoryRegistry registry;
  registry.SetValue(kFavouritesKey, u"Group", RegistryValue::Binary(std::vector<uint8_t>(bytes.begin(), bytes.end())));
  std::vector<FavouriteEntry> listed = ListFavourites(registry);
  FUZZ_CHECK(listed.size() == 1 && listed[0].kind == FavouriteKind::Group);
  std::optional<FolderGroup> read = ReadGroup(registry, u"Group");
  FUZZ_CHECK(read && read->records == group.records && read->truncated == group.truncated);
  FUZZ_CHECK(RenameFavourite(registry, u"Group", u"group 2"));
  read = ReadGroup(registry, u"group 2");
  FUZZ_CHECK(read && read->records == group.records);
  FUZZ_CHECK(ReplaceGroup(registry, u"group 2", group.records, group.selectedIndex));
  read = ReadGroup(registry, u"group 2");
  FUZZ_CHECK(read && read->records == group.records && !read->truncated);
  return 0;
}
