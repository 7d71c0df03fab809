#pragma once
// Waiting in a test without fixed sleeps: this thread's messages are handled (so windows,
// hooks, timers and synchronous senders get their answers) until a condition holds.
#include <windows.h>

#include <functional>

namespace qel::test {

// Long enough for a loaded machine: a wait that holds returns as soon as it does, so only a
// failing test waits the whole deadline.
inline constexpr DWORD kWaitTimeoutMs = 15000;

// True once `done` holds, checked whenever the messages that had come are all handled
// (a state that a run of messages builds is whole by then); false when the time is up.
inline bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = kWaitTimeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now < 20 ? end - now : 20), QS_ALLINPUT);
  }
}

// A pause that is the point of a step, as when a hand rests for a while, with this thread's
// messages handled meanwhile. `why` names what the time is for, at the call and in a trace.
inline void Pause(DWORD ms, const char* why) {
  (void)why;
  WaitUntil([] { return false; }, ms);
}

}  // namespace qel::test
