// A stand-in for a web browser, registered by the tests as the handler of a URL scheme of
// their own: it writes the command line it was started with to the file the test names.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t target[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"QEL_URLSTUB_OUT", target, MAX_PATH)) return 1;
  std::wstring line = GetCommandLineW();
  HANDLE file = CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
  return 0;
}
