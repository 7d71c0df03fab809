#include "shell/ChildWindows.h"

namespace qel {

std::wstring WindowClassName(HWND hwnd) {
  wchar_t name[256] = {};
  int n = GetClassNameW(hwnd, name, 256);
  return n > 0 ? std::wstring(name, static_cast<size_t>(n)) : std::wstring();
}

namespace {

template <typename Match>
HWND FirstDescendant(HWND parent, const Match& matches) {
  struct Search {
    const Match* matches;
    HWND found;
  } search{&matches, nullptr};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (!(*s->matches)(child)) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

HWND FindDescendant(HWND parent, const wchar_t* className) {
  return FirstDescendant(parent, [className](HWND child) { return WindowClassName(child) == className; });
}

HWND FindDescendant(HWND parent, int id) {
  return FirstDescendant(parent, [id](HWND child) { return GetDlgCtrlID(child) == id; });
}

std::wstring ClassNameAtPoint(POINT screenPoint) {
  HWND hwnd = WindowFromPoint(screenPoint);
  return hwnd ? WindowClassName(hwnd) : std::wstring();
}

bool PointerOverTree() {
  POINT cursor;
  return GetCursorPos(&cursor) && ClassNameAtPoint(cursor) == L"SysTreeView32";
}

}  // namespace qel
