// A closed tab and a closed window as the shared store of recently closed ones keeps them
// in the registry: decoding never reads past the value, a tab taken has its folder name,
// every item ID list taken is well-formed, a window keeps a selection inside its tabs, and
// what is written back reads the same. The first byte picks the reader.
#include "FuzzInput.h"
#include "shell/ItemIdList.h"
#include "tabsets/HistoryFormat.h"

using namespace qel;

namespace {

bool WellFormed(const std::string& list) {
  return list.empty() || ItemIdList::FromBytes(std::span(reinterpret_cast<const uint8_t*>(list.data()), list.size()));
}

void CheckTab(const ClosedTab& tab) {
  FUZZ_CHECK(!tab.folderName.empty());
  FUZZ_CHECK(WellFormed(tab.folder));
  for (const HistoryPlace& place : tab.history.Back()) FUZZ_CHECK(WellFormed(place.folder) && !place.folder.empty());
  for (const HistoryPlace& place : tab.history.Forward()) FUZZ_CHECK(WellFormed(place.folder) && !place.folder.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::span<const uint8_t> bytes(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    std::optional<ClosedTab> tab = DecodeClosedTab(bytes);
    if (!tab) return 0;
    CheckTab(*tab);
    FUZZ_CHECK(DecodeClosedTab(EncodeClosedTab(*tab)) == tab);
    return 0;
  }
  std::optional<ClosedWindow> window = DecodeClosedWindow(bytes);
  if (!window) return 0;
  FUZZ_CHECK(!window->tabs.empty() && window->tabs.size() <= kClosedWindowTabLimit);
  FUZZ_CHECK(window->selectedIndex >= -1 && window->selectedIndex < static_cast<int32_t>(window->tabs.size()));
  for (const ClosedTab& tab : window->tabs) CheckTab(tab);
  FUZZ_CHECK(DecodeClosedWindow(EncodeClosedWindow(*window)) == window);
  return 0;
}
