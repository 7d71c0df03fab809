#pragma once
// The tab switcher's list: every open tab of every running window, this window's first,
// and the rule that filters it by what the user types.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

struct SwitcherEntry {
  std::u16string caption;  // as the tab shows it (the user's name, else the folder's)
  std::u16string path;     // the folder's path or parsing name
  size_t window = 0;       // 0: this window; others in the order they were found
  int tab = 0;             // the tab's index in its window
  bool selected = false;   // the selected tab of its window
};

// The words of `query` (split at white space); an entry matches when every word is found
// in its caption or its path, whatever the case (`fold` makes both sides one case; ASCII
// folding when none is given). An empty query matches everything. The indices of the
// matching entries, in their order.
std::vector<size_t> FilterSwitcher(const std::vector<SwitcherEntry>& entries, std::u16string_view query,
                                   const std::function<std::u16string(std::u16string_view)>& fold = {});

}  // namespace qel
