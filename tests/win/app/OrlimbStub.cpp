// A stand-in for the suite's keyboard-hook library, built as Orlimb.dll into the tests'
// stand-in folder, beside the component tests and the copy of the program kept there: it
// counts the calls and keeps the hook record the program may touch. A program that loads it from outside the test leaves its counts in the registry
// ("Starts" and "Stops" under the suite's test key), where a test that started it reads them.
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

// The thread that called, beside the counts: the program starts and stops the hook on a
// thread of its own.
void RecordThread(const wchar_t* name) {
  DWORD thread = GetCurrentThreadId();
  RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\Test\\OrlimbStandIn", name, REG_DWORD, &thread,
                  sizeof(thread));
}

void CountInRegistry(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\Test\\OrlimbStandIn", 0, nullptr, 0,
                      KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  DWORD count = 0, size = sizeof(count);
  RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&count), &size);
  ++count;
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof(count));
  RegCloseKey(key);
}
}  // namespace

extern "C" {
__declspec(dllexport) void* GetHookRecPointer() { return &g_record; }
__declspec(dllexport) void StartHook() {
  ++g_starts;
  g_record.running = 1;
  RecordThread(L"StartThread");
  CountInRegistry(L"Starts");
}
__declspec(dllexport) void StopHook() {
  ++g_stops;
  g_record.running = 0;
  RecordThread(L"StopThread");
  CountInRegistry(L"Stops");
}
__declspec(dllexport) LONG TestStarts() { return g_starts; }
__declspec(dllexport) LONG TestStops() { return g_stops; }
__declspec(dllexport) void* TestRecord() { return &g_record; }
}
