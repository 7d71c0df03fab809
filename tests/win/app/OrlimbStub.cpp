// A stand-in for the suite's keyboard-hook library, built as Orlimb.dll beside the test
// programs: it counts the calls and keeps the hook record the program may touch.
#include <windows.h>

#include <cstdint>

namespace {
struct HookRecord {
  uint32_t running;
  uint32_t second;
  uint32_t untouched;  // the program must never write past the first two words
};
HookRecord g_record = {7, 7, 0xC0FFEE};
LONG g_starts = 0;
LONG g_stops = 0;
}  // namespace

extern "C" {
__declspec(dllexport) void* GetHookRecPointer() { return &g_record; }
__declspec(dllexport) void StartHook() {
  ++g_starts;
  g_record.running = 1;
}
__declspec(dllexport) void StopHook() {
  ++g_stops;
  g_record.running = 0;
}
__declspec(dllexport) LONG TestStarts() { return g_starts; }
__declspec(dllexport) LONG TestStops() { return g_stops; }
__declspec(dllexport) void* TestRecord() { return &g_record; }
}
