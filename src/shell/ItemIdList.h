#pragma once
// An item ID list held as its bytes: items that each begin with a 16-bit little-endian
// size counting its own two bytes, ended by a 16-bit zero. Lists from outside (files,
// the registry, menu data) are validated before anything reads them: a malformed list is
// rejected, never read past its end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qel {

// The size of the list at the front of `bytes`, terminator included, or nothing when
// an item is shorter than its own size field (0 or 1 before the end), runs past the
// buffer, or no terminator is found inside it. Bytes after the terminator are not read.
std::optional<size_t> MeasureItemIdList(std::span<const uint8_t> bytes);

class ItemIdList {
 public:
  // The desktop: the empty list, just the terminator.
  ItemIdList() : bytes_{0, 0} {}

  // Takes exactly one well-formed list whose terminator is the last two bytes.
  static std::optional<ItemIdList> FromBytes(std::span<const uint8_t> bytes);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  const uint8_t* data() const { return bytes_.data(); }
  // Bytes including the terminator; 2 for the desktop.
  size_t size() const { return bytes_.size(); }
  bool IsDesktop() const { return bytes_.size() == 2; }
  size_t ItemCount() const;

  // The list without its last item; the desktop's parent is the desktop.
  ItemIdList Parent() const;
  // The last item alone, as a one-item list; the desktop gives the desktop.
  ItemIdList LastItem() const;
  // This list followed by the items of `relative`.
  ItemIdList Append(const ItemIdList& relative) const;

  friend bool operator==(const ItemIdList&, const ItemIdList&) = default;

 private:
  explicit ItemIdList(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // Offset of the last item's size field; only for a list with at least one item.
  size_t LastItemOffset() const;

  std::vector<uint8_t> bytes_;
};

}  // namespace qel
