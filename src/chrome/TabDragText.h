#pragma once
// The text a dragged tab offers to other programs: folder parsing name, "|", filter
// pattern, "|", "1" when the filter hides matches else "0". Carried as CF_TEXT.
#include <optional>
#include <string>

namespace qel {

struct TabDragText {
  std::u16string folder;
  std::u16string filter;
  bool hide = false;
};

std::u16string FormatTabDragText(const TabDragText& tab);
// Text without "|" is not a dragged tab.
std::optional<TabDragText> ParseTabDragText(std::u16string_view text);

}  // namespace qel
