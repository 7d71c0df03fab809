// A tab's history value as sessions and the live record keep it in the registry, where
// any program may have written any bytes: decoding never reads past the value, keeps at
// most the limit on either side, every place taken is a well-formed item ID list, and a
// history written back reads the same. Through a session key it is read beside the tab.
#include "FuzzInput.h"
#include "settings/MemoryRegistry.h"
#include "shell/ItemIdList.h"
#include "tabsets/HistoryFormat.h"
#include "tabsets/SessionStore.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  TabHistory history = DecodeTabHistory(bytes);
  FUZZ_CHECK(history.Back().size() <= TabHistory::kLimit && history.Forward().size() <= TabHistory::kLimit);
  FUZZ_CHECK(!history.Current());
  for (const auto* list : {&history.Back(), &history.Forward()})
    for (const HistoryPlace& place : *list)
      FUZZ_CHECK(ItemIdList::FromBytes(std::span(reinterpret_cast<const uint8_t*>(place.folder.data()),
                                                 place.folder.size())).has_value());
  FUZZ_CHECK(DecodeTabHistory(EncodeTabHistory(history)) == history);

  MemoryRegistry registry;
  registry.SetValue(kExitSessionKey, u"0", RegistryValue::String(u"C:\\"));
  registry.SetValue(kExitSessionKey, u"History0", RegistryValue::Binary(std::vector<uint8_t>(bytes.begin(), bytes.end())));
  std::optional<SessionRecord> read = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  FUZZ_CHECK(read && read->folders.size() == 1 && read->histories.size() == 1 && read->histories[0] == history);
  FUZZ_CHECK(WriteSession(registry, kExitSessionKey, *read, WithBounds::kNo));
  std::optional<SessionRecord> again = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  FUZZ_CHECK(again && again->folders == read->folders);
  FUZZ_CHECK(history.Empty() ? again->histories.empty() : again->histories == read->histories);
  return 0;
}
