#pragma once
// Finding windows by class or control id: the shell's views and other programs' windows
// are only known by what they are, not by a handle the program keeps.
#include <windows.h>

#include <string>

namespace qel {

std::wstring WindowClassName(HWND hwnd);
// The first window below `parent`, in the order the system lists them, of a class or with
// a control id; none when there is none.
HWND FindDescendant(HWND parent, const wchar_t* className);
HWND FindDescendant(HWND parent, int id);
std::wstring ClassNameAtPoint(POINT screenPoint);
// Whether the mouse pointer is over a tree view (the navigation pane's).
bool PointerOverTree();

}  // namespace qel
