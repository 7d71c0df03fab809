#include "app/x64Hotkeys.h"

#include <windows.h>

#include <cstdint>

#include "shell/Helpers.h"

namespace qel {
namespace {

using GetHookRecPointerFn = void*(WINAPI*)();
using HookFn = void(WINAPI*)();

// The hook record belongs to the library: only its first two 32-bit words are ours to
// touch (both cleared before the start; the first is non-zero while the hook runs).
struct HotkeyModule {
  HMODULE library = nullptr;
  GetHookRecPointerFn getHookRecPointer = nullptr;
  HookFn startHook = nullptr;
  HookFn stopHook = nullptr;
  bool loaded = false;
  volatile uint32_t* hookRecord = nullptr;
};

HotkeyModule g_module;

template <typename Fn>
Fn Export(HMODULE library, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

bool On64BitWindows() { return sizeof(void*) == 8 || IsWow64(); }

bool StartHotkeyHook() {
  g_module = {};
  HMODULE library = LoadLibraryW(L"Orlimb.dll");
  if (!library) return false;
  auto getRecord = Export<GetHookRecPointerFn>(library, "GetHookRecPointer");
  auto start = Export<HookFn>(library, "StartHook");
  auto stop = Export<HookFn>(library, "StopHook");
  if (!getRecord || !start || !stop) {
    FreeLibrary(library);
    g_module = {};
    return false;
  }
  g_module = {library, getRecord, start, stop, true, nullptr};
  g_module.hookRecord = static_cast<volatile uint32_t*>(getRecord());
  if (!g_module.hookRecord) return false;  // stays loaded; StopHotkeyHook unloads it
  g_module.hookRecord[0] = 0;
  g_module.hookRecord[1] = 0;
  start();
  return true;
}

void StopHotkeyHook() {
  if (!g_module.loaded) return;
  if (g_module.hookRecord && g_module.hookRecord[0] != 0) g_module.stopHook();
  FreeLibrary(g_module.library);
  g_module = {};
}

}  // namespace qel
