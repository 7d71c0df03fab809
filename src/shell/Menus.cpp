#include "shell/Menus.h"

#include "shell/PathText.h"
#include "win/Text.h"

namespace qel {
namespace {

struct MenuMatch {
  int position = -1;
  UINT state = 0;
  std::wstring text;
};

// The first item whose text equals the caption (or, with prefix, begins with it);
// separators and items without readable text are passed over.
MenuMatch FindMenuItem(HMENU menu, const std::wstring& caption, bool prefix) {
  int count = menu ? GetMenuItemCount(menu) : -1;
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{sizeof(info)};
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 256;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) || text[0] == L'\0') continue;
    std::wstring itemText(text);
    bool match = prefix ? itemText.compare(0, caption.size(), caption) == 0
                        : itemText == caption;
    if (match) return {i, info.fState, std::move(itemText)};
  }
  return {};
}

}  // namespace

bool MenuHasItem(HMENU menu, const std::wstring& caption, bool prefix) {
  return FindMenuItem(menu, caption, prefix).position >= 0;
}

int MenuItemPosition(HMENU menu, const std::wstring& caption, bool prefix) {
  return FindMenuItem(menu, caption, prefix).position;
}

bool MenuItemEnabled(HMENU menu, const std::wstring& caption, bool prefix, std::wstring* text) {
  MenuMatch match = FindMenuItem(menu, caption, prefix);
  if (match.position < 0) return false;
  if (prefix && text) *text = ToWide(TextBeforeTab(ToU16(match.text)));
  return (match.state & MFS_GRAYED) == 0;
}

}  // namespace qel
