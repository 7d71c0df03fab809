#include "AppDriver.h"

#include "shell/Helpers.h"

namespace qel::test {

std::wstring ProgramPath() { return ExecutableFolder() + L"QelExplorer.exe"; }

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
}

std::vector<HWND> TopLevelWindowsOf(DWORD processId, const wchar_t* className) {
  struct Search {
    DWORD pid;
    const wchar_t* cls;
    std::vector<HWND> found;
  } search{processId, className, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid == s->pid && (!s->cls || ClassOf(hwnd) == s->cls)) s->found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring WindowText(HWND hwnd) {
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

void ClearProgramRegistry() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel"); }

RunningProgram::RunningProgram(const std::wstring& arguments) {
  std::wstring commandLine = L"\"" + ProgramPath() + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    processId_ = pi.dwProcessId;
  }
}

RunningProgram::~RunningProgram() {
  if (!process_) return;
  if (Running()) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
}

bool RunningProgram::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

HWND RunningProgram::WaitForMainWindow(DWORD timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND w : TopLevelWindowsOf(processId_, L"TEHostClientWin"))
          if (IsWindowVisible(w)) found = w;
        return found != nullptr || !Running();
      },
      timeoutMs);
  return found;
}

HWND RunningProgram::WaitForDialog(DWORD timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND w : TopLevelWindowsOf(processId_, L"#32770"))
          if (IsWindowVisible(w)) found = w;
        return found != nullptr || !Running();
      },
      timeoutMs);
  return found;
}

DWORD RunningProgram::WaitForExit(DWORD timeoutMs) {
  DWORD code = STILL_ACTIVE;
  WaitUntil([&] { return !Running(); }, timeoutMs);
  GetExitCodeProcess(process_, &code);
  return code;
}

}  // namespace qel::test
