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

}  // namespace qel
