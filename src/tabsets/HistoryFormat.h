#pragma once
// Tabs' histories and closed tabs and windows as the registry keeps them, byte for byte.
// All integers are little-endian; texts are UTF-16LE code units after their count.
//
//   history  version 1 (u8) | back count (u8) | forward count (u8) | the back places,
//            nearest first, then the forward places, nearest first, each:
//              view mode (i32) | list size n (u16) | n bytes of an absolute item ID list
//   tab      version 1 (u8) | view mode (i32) | folder name: count (u16), units |
//            caption: count (u16), units | list size n (u16), n bytes (0: none) |
//            history size m (u32), m bytes of a history
//   window   version 1 (u8) | tab count (u16) | selected index (i32) | each tab: size m
//            (u32), m bytes of a tab
//
// Reading opens what is whole and drops the rest: a place, tab or field that the data
// does not hold whole, or whose item ID list is malformed, ends its list there and
// everything before it stays. Counts beyond what follows are not trusted, lists longer
// than the history's limit keep their nearest places, and a window keeps at most
// kClosedWindowTabLimit tabs. A tab without its folder name is none at all.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chrome/TabSetModel.h"

namespace qel {

inline constexpr size_t kClosedWindowTabLimit = 1000;

// The back and forward lists; the current place is the tab's folder, kept beside it.
std::vector<uint8_t> EncodeTabHistory(const TabHistory& history);
TabHistory DecodeTabHistory(std::span<const uint8_t> bytes);

std::vector<uint8_t> EncodeClosedTab(const ClosedTab& tab);
std::optional<ClosedTab> DecodeClosedTab(std::span<const uint8_t> bytes);

struct ClosedWindow {
  std::vector<ClosedTab> tabs;
  // -1: none (the last tab is selected when it opens).
  int32_t selectedIndex = -1;
  friend bool operator==(const ClosedWindow&, const ClosedWindow&) = default;
};

std::vector<uint8_t> EncodeClosedWindow(const ClosedWindow& window);
// None without a version and at least one whole tab.
std::optional<ClosedWindow> DecodeClosedWindow(std::span<const uint8_t> bytes);

}  // namespace qel
