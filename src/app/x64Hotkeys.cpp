#include "app/x64Hotkeys.h"

#include <windows.h>

#include <cstdint>
#include <utility>

#include "shell/Platform.h"
#include "win/Handles.h"


namespace qel {
namespace {

using GetHookRecPointerFn = void*(WINAPI*)();
using HookFn = void(WINAPI*)();

// The hook record belongs to the library: only its first two 32-bit words are ours to
// touch (both cleared before the start; the first is non-zero while the hook runs).
struct HotkeyModule {
  unique_module library;
  HookFn startHook = nullptr;
  HookFn stopHook = nullptr;
  volatile uint32_t* hookRecord = nullptr;
  unique_handle thread;
  DWORD threadId = 0;
};

// The hook thread: its queue exists before the start is reported, so that the quit posted
// by StopHotkeyHook always arrives; the hook is stopped on the thread that set it.
struct HookThreadStart {
  HotkeyModule* module;
  HANDLE started;
};

DWORD WINAPI HookThread(void* parameter) {
  auto* start = static_cast<HookThreadStart*>(parameter);
  HotkeyModule& module = *start->module;
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  module.startHook();
  SetEvent(start->started);
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (module.hookRecord[0] != 0) module.stopHook();
  return 0;
}

// Time enough for a loaded machine; a hook thread that does not end by then is left be.
constexpr DWORD kHookThreadWaitMs = 10000;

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
  module.startHook = start;
  module.stopHook = stop;
  module.hookRecord = static_cast<volatile uint32_t*>(getRecord());
  if (!module.hookRecord) return false;  // stays loaded; StopHotkeyHook unloads it
  module.hookRecord[0] = 0;
  module.hookRecord[1] = 0;
  unique_handle started(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!started) return false;
  HookThreadStart threadStart{&module, started.get()};
  // The thread's stack holds a message loop and the hook's calls: a small one is enough,
  // and each window's process pays for it.
  module.thread.reset(CreateThread(nullptr, 64 * 1024, HookThread, &threadStart, STACK_SIZE_PARAM_IS_A_RESERVATION,
                                   &module.threadId));
  if (!module.thread) return false;
  // The start is quick (a window and a hook); `threadStart` lives until it is done.
  HANDLE waits[] = {started.get(), module.thread.get()};
  WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  return true;
}

void StopHotkeyHook() {
  HotkeyModule& module = Module();
  if (!module.library) return;
  if (module.thread) {
    PostThreadMessageW(module.threadId, WM_QUIT, 0, 0);
    if (WaitForSingleObject(module.thread.get(), kHookThreadWaitMs) != WAIT_OBJECT_0) {
      // Still in the library: it stays loaded for the thread.
      module.library.release();
      module.thread.reset();
    }
  } else if (module.hookRecord && module.hookRecord[0] != 0) {
    module.stopHook();
  }
  module = HotkeyModule{};
}

}  // namespace qel
