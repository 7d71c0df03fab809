/*
 * Joins a tab's three fields with bars and splits such text again.
 */
#include "chrome/TabDragText.h"

#include <vector>

namespace qel {

std::u16string FormatTabDragText(const TabDragText& tab) {
  return tab.folder + u"|" + tab.filter + u"|" + (tab.hide ? u"1" : u"0");
}

std::optional<TabDragText> ParseTabDragText(std::u16string_view text) {
  if (text.find(u'|') == std::u16string_view::npos) return std::nullopt;
  std::vector<std::u16string_view> fields;
  size_t start = 0;
  for (;;) {
    size_t bar = text.find(u'|', start);
    // Without a further bar the count is npos, which takes the rest. "a|b" yields two fields and
    // leaves hide false; fields after the third are ignored.
    fields.push_back(text.substr(start, bar == std::u16string_view::npos ? bar : bar - start));
    if (bar == std::u16string_view::npos) break;
    start = bar + 1;
  }
  TabDragText tab;
  tab.folder = std::u16string(fields[0]);
  if (fields.size() > 1) tab.filter = std::u16string(fields[1]);
  tab.hide = fields.size() > 2 && fields[2] == u"1";
  return tab;
}

}  // namespace qel
