#pragma once
// Starts and stops the suite's keyboard-hook library on 64-bit Windows, on a thread of its
// own (HotkeyHookThread).
#include <windows.h>

#include "win/Handles.h"

namespace qel {

// The hook library is for 64-bit Windows: true for a 64-bit process (the program's own
// build), and for a 32-bit process under WOW64.
bool On64BitWindows();

// Loads "Orlimb.dll" by bare name and starts its hook; false when the library or one of
// its three exports is missing, or it gives no hook record.
bool StartHotkeyHook();
// Stops the hook when it runs and unloads the library. Nothing when it was never loaded.
// On the thread that started it: the library's window and hook belong to that thread.
void StopHotkeyHook();

// The hook on a thread that does nothing else. A low-level hook is called on the thread
// that set it, between that thread's messages, and Windows removes for good, without a
// word, a hook that does not answer within its timeout; the GUI thread is often busy for
// longer (the first browser, a folder of thousands of files, a modal dialog's set-up).
// Loading the library there also stays off the way to the first view. GUI thread only.
class HotkeyHookThread {
 public:
  HotkeyHookThread() = default;
  ~HotkeyHookThread() { Stop(); }
  HotkeyHookThread(const HotkeyHookThread&) = delete;
  HotkeyHookThread& operator=(const HotkeyHookThread&) = delete;

  // Starts the thread, which starts the hook; returns at once. False when no thread starts.
  bool Start();
  // Waits until the thread has tried to start the hook: true when the hook runs.
  bool WaitStarted();
  // Stops the hook on its thread and ends the thread, waiting a few seconds at most.
  // Nothing when it was never started.
  void Stop();

 private:
  static DWORD WINAPI Main(void* self);

  unique_handle thread_;
  unique_handle ready_;
  DWORD threadId_ = 0;
  bool started_ = false;  // written by the thread before ready_ is set
};

}  // namespace qel
