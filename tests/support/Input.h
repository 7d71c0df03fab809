#pragma once
// Input through the system's queue, as a user's hand makes it: what reaches a window this
// way passes the hooks and the focus rules that posted messages skip.
#include <windows.h>

namespace qel::test {

// A mouse event; with MOUSEEVENTF_MOVE the pointer goes to `screen` first.
inline void SendMouse(DWORD flags, POINT screen = {}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  if (flags & MOUSEEVENTF_MOVE) {
    // The normalised range maps 0..65535 onto the first to the last pixel.
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    flags |= MOUSEEVENTF_ABSOLUTE;
  }
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

}  // namespace qel::test
