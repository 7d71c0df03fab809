// Item ID lists from outside: measuring never reads past the buffer, a list that is
// accepted is one whole list, and the operations on an accepted list keep it well-formed.
#include "FuzzInput.h"
#include "shell/ItemIdList.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  std::optional<size_t> measured = MeasureItemIdList(bytes);
  if (measured) {
    FUZZ_CHECK(*measured >= 2 && *measured <= size);
    FUZZ_CHECK(data[*measured - 2] == 0 && data[*measured - 1] == 0);
    // The list at the front stands alone once the bytes after it are cut off.
    FUZZ_CHECK(ItemIdList::FromBytes(bytes.first(*measured)).has_value());
  }
  std::optional<ItemIdList> list = ItemIdList::FromBytes(bytes);
  FUZZ_CHECK(list.has_value() == (measured && *measured == size));
  if (!list) return 0;
  FUZZ_CHECK(list->bytes() == std::vector<uint8_t>(bytes.begin(), bytes.end()));
  size_t count = list->ItemCount();
  FUZZ_CHECK(count == 0 || !list->IsDesktop());
  ItemIdList parent = list->Parent();
  ItemIdList last = list->LastItem();
  FUZZ_CHECK(ItemIdList::FromBytes(parent.bytes()).has_value());
  FUZZ_CHECK(ItemIdList::FromBytes(last.bytes()).has_value());
  if (list->IsDesktop()) {
    FUZZ_CHECK(count == 0 && parent.IsDesktop() && last.IsDesktop());
  } else {
    FUZZ_CHECK(parent.ItemCount() == count - 1);
    FUZZ_CHECK(last.ItemCount() == 1);
    FUZZ_CHECK(parent.Append(last) == *list);
  }
  ItemIdList twice = list->Append(*list);
  FUZZ_CHECK(ItemIdList::FromBytes(twice.bytes()).has_value());
  FUZZ_CHECK(twice.ItemCount() == 2 * count);
  return 0;
}
