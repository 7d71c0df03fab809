// A stand-in for the suite's About program, built as Morvane.exe into the tests' stand-in
// folder beside the copy of QelExplorer.exe kept there:
// it writes the command line it was started with to a file the test names.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t target[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"QEL_MORVANE_OUT", target, MAX_PATH)) return 1;
  std::wstring line = GetCommandLineW();
  HANDLE file = CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
  return 0;
}
