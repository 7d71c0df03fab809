#include "app/x64Hotkeys.h"

#include <windows.h>

#include <cstdint>
#include <utility>

#include "win/Handles.h"

#include "shell/Helpers.h"

namespace qel {
namespace {

using GetHookRecPointerFn = void*(WINAPI*)();
using HookFn = void(WINAPI*)();

// The hook record belongs to the library: only its first two 32-bit words are ours to
// touch (both cleared before the start; the first is non-zero while the hook runs).
struct HotkeyModule {
  unique_module library;
  HookFn stopHook = nullptr;
  volatile uint32_t* hookRecord = nullptr;
};

// Never destroyed: a library whose hook still runs when the process ends stays mapped
// until the very end instead of being freed under its hook.
HotkeyModule& Module() {
  static HotkeyModule* module = new HotkeyModule();
  return *module;
}

template <typename Fn>
Fn Export(HMODULE library, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

bool On64BitWindows() { return sizeof(void*) == 8 || IsWow64(); }

bool StartHotkeyHook() {
  HotkeyModule& module = Module();
  // A library an earlier start left loaded stays loaded: its hook may still run.
  module.library.release();
  module = HotkeyModule{};
  unique_module library(LoadLibraryW(L"Orlimb.dll"));
  if (!library) return false;
  auto getRecord = Export<GetHookRecPointerFn>(library.get(), "GetHookRecPointer");
  auto start = Export<HookFn>(library.get(), "StartHook");
  auto stop = Export<HookFn>(library.get(), "StopHook");
  if (!getRecord || !start || !stop) return false;
  module.library = std::move(library);
  module.stopHook = stop;
  module.hookRecord = static_cast<volatile uint32_t*>(getRecord());
  if (!module.hookRecord) return false;  // stays loaded; StopHotkeyHook unloads it
  module.hookRecord[0] = 0;
  module.hookRecord[1] = 0;
  start();
  return true;
}

void StopHotkeyHook() {
  HotkeyModule& module = Module();
  if (!module.library) return;
  if (module.hookRecord && module.hookRecord[0] != 0) module.stopHook();
  module = HotkeyModule{};
}

bool HotkeyHookThread::Start() {
  if (thread_) return true;
  ready_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!ready_) return false;
  started_ = false;
  thread_.reset(CreateThread(nullptr, 0, &HotkeyHookThread::Main, this, 0, &threadId_));
  return static_cast<bool>(thread_);
}

bool HotkeyHookThread::WaitStarted() {
  if (!thread_) return false;
  // The thread sets the event once it has tried; a thread that ended without (it cannot,
  // short of being killed) does not keep the caller waiting.
  HANDLE handles[] = {ready_.get(), thread_.get()};
  WaitForMultipleObjects(2, handles, FALSE, INFINITE);
  return WaitForSingleObject(ready_.get(), 0) == WAIT_OBJECT_0 && started_;
}

void HotkeyHookThread::Stop() {
  if (!thread_) return;
  WaitStarted();
  // The queue exists before the event is set: the quit cannot be lost.
  PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  // A Win+E being handed to the window waits for this thread to answer: messages sent
  // meanwhile are answered. A thread stuck in the library is left behind.
  ULONGLONG end = GetTickCount64() + 5000;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    HANDLE thread = thread_.get();
    if (MsgWaitForMultipleObjects(1, &thread, FALSE, static_cast<DWORD>(end - now), QS_SENDMESSAGE) != WAIT_OBJECT_0 + 1)
      break;
    MSG sent;
    PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  thread_.reset();
  ready_.reset();
  threadId_ = 0;
}

DWORD WINAPI HotkeyHookThread::Main(void* self) {
  auto* hook = static_cast<HotkeyHookThread*>(self);
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue Stop's message goes to
  hook->started_ = StartHotkeyHook();
  SetEvent(hook->ready_.get());
  if (!hook->started_) {
    StopHotkeyHook();  // a library without a hook record still goes
    return 0;
  }
  // The hook is called between these messages; the library's window gets the chord.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  StopHotkeyHook();
  return 0;
}

}  // namespace qel
