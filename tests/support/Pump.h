#pragma once
// Waiting in a test without fixed sleeps: this thread's messages are handled (so windows,
// hooks, timers and synchronous senders get their answers) until a condition holds.
#include <windows.h>

#include <functional>

namespace qel::test {

// True once `done` holds, checked after every message; false when the time is up.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      if (done()) return true;
    }
    if (done()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

}  // namespace qel::test
