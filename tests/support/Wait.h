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

// Waits until the messages posted to this thread's windows before the call have been
// handled: a thread takes its posted messages in order, and a message posted now comes
// after them. (Timers and input are not ordered with posted messages.)
inline bool WaitForPostedBefore(DWORD timeoutMs = kWaitTimeoutMs) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg != WM_APP) return DefWindowProcW(hwnd, msg, wp, lp);
    *reinterpret_cast<bool*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) = true;
    return 0;
  };
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QelTestPostedFence";
  RegisterClassW(&wc);  // fails, harmlessly, once the class is there
  HWND fence = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  if (!fence) return false;
  bool reached = false;
  SetWindowLongPtrW(fence, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&reached));
  PostMessageW(fence, WM_APP, 0, 0);
  const bool handled = WaitUntil([&] { return reached; }, timeoutMs);
  DestroyWindow(fence);
  return handled;
}

// A pause that is the point of a step, as when a hand rests for a while, with this thread's
// messages handled meanwhile. `why` names what the time is for, at the call and in a trace.
inline void Pause(DWORD ms, const char* why) {
  (void)why;
  WaitUntil([] { return false; }, ms);
}

}  // namespace qel::test
