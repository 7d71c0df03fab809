#include "shell/ItemIdList.h"

#include "win/ByteOrder.h"

namespace qel {
namespace {
uint16_t ReadSize(const uint8_t* p) { return LoadLittleEndian<uint16_t>(p); }
}  // namespace

std::optional<size_t> MeasureItemIdList(std::span<const uint8_t> bytes) {
  size_t offset = 0;
  while (offset + 2 <= bytes.size()) {
    uint16_t itemSize = ReadSize(bytes.data() + offset);
    if (itemSize == 0) return offset + 2;
    if (itemSize < 2 || itemSize > bytes.size() - offset) return std::nullopt;
    offset += itemSize;
  }
  return std::nullopt;
}

std::optional<ItemIdList> ItemIdList::FromBytes(std::span<const uint8_t> bytes) {
  auto measured = MeasureItemIdList(bytes);
  // Bytes after the terminator are refused too, since Append and Parent take the list's end to be
  // the vector's end.
  if (!measured || *measured != bytes.size()) return std::nullopt;
  return ItemIdList(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

size_t ItemIdList::ItemCount() const {
  size_t count = 0;
  for (size_t offset = 0; ReadSize(data() + offset) != 0; offset += ReadSize(data() + offset)) ++count;
  return count;
}

size_t ItemIdList::LastItemOffset() const {
  size_t last = 0;
  // With items of 4 and 6 bytes the offsets run 0, 4, 10; the zero at 10 stops the walk and 4 is
  // returned.
  for (size_t offset = 0; ReadSize(data() + offset) != 0; offset += ReadSize(data() + offset)) last = offset;
  return last;
}

ItemIdList ItemIdList::Parent() const {
  if (IsDesktop()) return {};
  std::vector<uint8_t> parent(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(LastItemOffset()));
  parent.push_back(0);
  parent.push_back(0);
  return ItemIdList(std::move(parent));
}

ItemIdList ItemIdList::LastItem() const {
  if (IsDesktop()) return {};
  std::vector<uint8_t> item(bytes_.begin() + static_cast<std::ptrdiff_t>(LastItemOffset()), bytes_.end());
  return ItemIdList(std::move(item));
}

ItemIdList ItemIdList::Append(const ItemIdList& relative) const {
  std::vector<uint8_t> joined(bytes_.begin(), bytes_.end() - 2);
  joined.insert(joined.end(), relative.bytes_.begin(), relative.bytes_.end());
  return ItemIdList(std::move(joined));
}

}  // namespace qel
