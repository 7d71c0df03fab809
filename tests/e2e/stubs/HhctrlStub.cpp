// A stand-in for the system's HTML Help library, copied by the tests as "hhctrl.ocx"
// beside a copy of the program: HtmlHelpW writes the file it was asked to show to the
// file the test names, and shows nothing.
#include <windows.h>

extern "C" __declspec(dllexport) HWND WINAPI HtmlHelpW(HWND, LPCWSTR file, UINT, DWORD_PTR) {
  wchar_t target[MAX_PATH] = {};
  if (!file || !GetEnvironmentVariableW(L"QEL_HHCTRL_OUT", target, MAX_PATH)) return nullptr;
  HANDLE out = CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return nullptr;
  DWORD written = 0;
  WriteFile(out, file, static_cast<DWORD>(lstrlenW(file) * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(out);
  return nullptr;
}
