#pragma once
// Menu items found by their caption, for menus the program did not build (the shell's
// context menus): the first item whose text equals `caption` or, with `prefix`, begins
// with it. Separators and items without readable text are passed over.
#include <windows.h>

#include <string>

namespace qel {

bool MenuHasItem(HMENU menu, const std::wstring& caption, bool prefix);
// -1 when no item matches.
int MenuItemPosition(HMENU menu, const std::wstring& caption, bool prefix);
// False when no item matches. With `prefix`, `text` receives the item's caption without
// its shortcut text.
bool MenuItemEnabled(HMENU menu, const std::wstring& caption, bool prefix, std::wstring* text);

}  // namespace qel
