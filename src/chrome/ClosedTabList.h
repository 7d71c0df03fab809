#pragma once
// The folders of recently closed tabs, behind Undo Close Tab: folder parsing names, most
// recent first, at most 10, no two equal without regard to letter case. Lives in memory
// only, one per main window.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class ClosedTabList {
 public:
  static constexpr size_t kCapacity = 10;

  // Puts the name at the head; an entry equal to it without regard to case goes, and so
  // does the oldest beyond the capacity. An empty name (a tab without a folder) is ignored.
  void Remember(std::u16string_view folder);
  // Takes the most recent entry off the list; none when it is empty.
  std::optional<std::u16string> TakeMostRecent();

  bool empty() const { return entries_.empty(); }
  const std::vector<std::u16string>& entries() const { return entries_; }

 private:
  std::vector<std::u16string> entries_;
};

// Equality of folder names as the file system sees it: letter case does not count
// (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters).
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace qel
