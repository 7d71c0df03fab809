#pragma once
// What the benches that drive a running program from outside share: its visible top-level
// window of a class, a window's title, a wait for a condition and a clock in milliseconds.
#include <windows.h>

#include <functional>
#include <string>

namespace qel::bench {

// The visible top-level window of `className` that process `pid` shows, or none.
inline HWND FindWindowOf(DWORD pid, const wchar_t* className) {
  struct Search {
    DWORD pid;
    const wchar_t* className;
    HWND found;
  } search{pid, className, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        wchar_t cls[64] = {};
        GetClassNameW(hwnd, cls, 64);
        if (owner == s->pid && std::wstring(cls) == s->className && IsWindowVisible(hwnd)) {
          s->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline std::wstring Title(HWND hwnd) {
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  return text;
}

// Asks `done` until it holds or `timeoutMs` have passed, pausing `pauseMs` between asks
// (0 only yields: the finest timing, at the cost of a core).
inline bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs, DWORD pauseMs) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(pauseMs);
  }
  return true;
}

inline double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace qel::bench
