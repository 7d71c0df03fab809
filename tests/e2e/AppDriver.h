#pragma once
// Starts the real QelExplorer.exe and drives it as another program would: finds its
// windows, sends messages, waits for it to end. Waits poll with a timeout; nothing
// sleeps for a fixed time and hopes.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace qel::test {

std::wstring ProgramPath();

// Pumps this thread's messages until `done` holds or the timeout passes.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 15000);

// Top-level windows of a process, optionally of one class.
std::vector<HWND> TopLevelWindowsOf(DWORD processId, const wchar_t* className = nullptr);
std::wstring WindowText(HWND hwnd);
std::wstring ClassOf(HWND hwnd);

// Deletes HKCU\Software\Qel\Vantrel (the program's settings and the reuse switch).
void ClearProgramRegistry();

class RunningProgram {
 public:
  explicit RunningProgram(const std::wstring& arguments = L"");
  ~RunningProgram();  // ends the process if it still runs
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD id() const { return processId_; }
  // The main window of class "TEHostClientWin", once shown.
  HWND WaitForMainWindow(DWORD timeoutMs = 15000);
  // A dialog (#32770) of this process, once shown.
  HWND WaitForDialog(DWORD timeoutMs = 15000);
  // Exit code once ended, or STILL_ACTIVE after the timeout.
  DWORD WaitForExit(DWORD timeoutMs = 15000);
  bool Running() const;

 private:
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
};

}  // namespace qel::test
