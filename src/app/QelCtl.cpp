// qelctl: a console client for users' scripts. It speaks the running window's own
// requests (copy-data, atoms, request messages) and starts the program when no window
// runs for a command that opens something.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/WindowIds.h"
#include "app/QelCtlRules.h"
#include "app/RequestRules.h"
#include "app/ReuseRunningWindow.h"
#include "win/Text.h"

namespace qel {
namespace {

constexpr UINT kAnswerTimeoutMs = 10000;
// How long a started window may take to appear, on a loaded machine.
constexpr ULONGLONG kStartTimeoutMs = 30000;
// The exit codes scripts see: a request that fails gives kFailed, and only a command line that
// does not parse gives kUsage.
enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

// GetConsoleMode succeeds only for a console, so it tells a console from a file or pipe. `stream`
// and `handleId` must name the same output, because either one may be used.
void Write(FILE* stream, DWORD handleId, const std::wstring& text) {
  HANDLE handle = GetStdHandle(handleId);
  DWORD mode = 0, written = 0;
  if (handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    WriteConsoleW(handle, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  // Redirected: UTF-8, as scripts read it.
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  // The first conversion only measures. Its length is passed explicitly, so no terminating zero is
  // counted or written.
  std::string utf8(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

// Hands the exit code back so that a caller can report and return in one statement.
int Fail(const std::wstring& message, int code = kFailed) {
  Write(stderr, STD_ERROR_HANDLE, L"qelctl: " + message + L"\n");
  return code;
}

// Relative paths are the script's, not the window's: they are made whole here. Shell
// names ("::{...}") stay as they are.
std::wstring WholePath(const std::wstring& path) {
  if (path.rfind(L"::", 0) == 0) return path;
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  size = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  full.resize(size);
  return full;
}

// A request for a path that does not exist would open nothing, which a script must hear
// of. Shell names ("::{...}") are the window's to judge.
// A path of MAX_PATH characters or more is asked for in its long form, which the window
// opens too.
bool Exists(const std::wstring& path) {
  if (path.rfind(L"::", 0) == 0) return true;
  std::wstring asked = path;
  if (path.size() >= MAX_PATH && path.rfind(L"\\\\", 0) == 0)
    asked = L"\\\\?\\UNC" + path.substr(1);
  else if (path.size() >= MAX_PATH && path.size() > 2 && path[1] == L':')
    asked = L"\\\\?\\" + path;
  return GetFileAttributesW(asked.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int NoSuchPath(const std::wstring& path) { return Fail(L"no such file or folder: " + path); }

HWND RunningWindow() { return FindWindowW(kMainWindowClass, nullptr); }

// Tells whether the window handled the message in time, which is separate from what it replied.
// `answer` is 0 both after a failed send and when the window itself returned 0, so callers check
// the return value first.
bool Send(HWND window, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR* answer = nullptr) {
  DWORD_PTR result = 0;
  bool sent = SendMessageTimeoutW(window, msg, wp, lp, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result) != 0;
  if (answer) *answer = result;
  return sent;
}

// A main window of the process `processId`, once it exists.
HWND MainWindowOf(DWORD processId) {
  struct Search {
    DWORD process;
    HWND found;
  } search{processId, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t name[32] = {};
        if (process != s->process || !GetClassNameW(window, name, 32) || wcscmp(name, kMainWindowClass) != 0)
          return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The program beside this client, started on `arguments` with "/force": this client has
// already found no window to hand over to, and holds the start lock until the window it
// started takes requests, so the program neither asks nor waits for the lock itself.
int StartProgram(const std::wstring& arguments) {
  wchar_t self[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return Fail(L"cannot find QelExplorer.exe");
  std::wstring program(self, length);
  program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"QelExplorer.exe";
  std::wstring commandLine = ToWide(QuotedArgument(ToU16(program))) + L" " + arguments + L" /force";
  // The window outlives this client: it gets none of the client's standard handles, so
  // that a script reading the client's output sees it end when the client ends.
  STARTUPINFOW startup{sizeof(startup)};
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return Fail(L"cannot start " + program);
  WaitForInputIdle(process.hProcess, kAnswerTimeoutMs);
  // Concurrent clients wait on the lock meanwhile, then find this window.
  ULONGLONG deadline = GetTickCount64() + kStartTimeoutMs;
  while (!MainWindowOf(process.dwProcessId) && GetTickCount64() < deadline &&
         WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return kOk;
}

// `kind` tells the window how to read the text: 0 is a plain location, kFilteredOpenKind a
// location and masks. The bytes go without a terminating zero, their count marking the end. A
// reply of 0 counts as a failure, just as a timeout does.
int SendCopyData(HWND window, uint32_t kind, const std::wstring& text) {
  std::string ansi;
  if (!WideToAnsi(text, ansi)) return Fail(L"the path cannot be handed over in this system's code page");
  COPYDATASTRUCT data{kind, static_cast<DWORD>(ansi.size()), ansi.data()};
  DWORD_PTR answer = 0;
  if (!Send(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), &answer) || answer == 0)
    return Fail(L"the window did not answer");
  return kOk;
}

// Quoting keeps a path with spaces a single argument for the started program.
int Open(const std::wstring& path) {
  HWND window = RunningWindow();
  if (!window) return StartProgram(ToWide(QuotedArgument(ToU16(path))));
  return SendCopyData(window, 0, path);
}

int Tab(const std::wstring& path) {
  HWND window = RunningWindow();
  if (!window) return StartProgram(ToWide(QuotedArgument(ToU16(path))));
  // A global atom's name holds at most 255 characters; testing first gives the script the exact
  // reason.
  if (path.size() > 255) return Fail(L"the path is too long to hand over (at most 255 characters)");
  // The atom carries the path as UTF-16, so unlike Open this route does not depend on the ANSI
  // code page.
  ATOM atom = GlobalAddAtomW(path.c_str());
  if (!atom) return Fail(L"cannot hand the path over");
  // The window deletes the atom; it is ours to delete only when it never got it.
  if (!Send(window, QM_OPENTABATOM, atom, 0)) {
    // After a timeout a living window may still reach the message and read the atom, so it is
    // deleted only when the window is gone.
    if (!IsWindow(window)) GlobalDeleteAtom(atom);
    return Fail(L"the window did not answer");
  }
  return kOk;
}

// Both routes carry the same pair: a new process gets "/filters" with two arguments, a running
// window gets one text such as C:\Data|*.jpg;*.png. The first bar separates them, and no Windows
// file name can contain one.
int Filter(const std::wstring& folder, const std::wstring& masks) {
  HWND window = RunningWindow();
  if (!window)
    return StartProgram(L"/filters " + ToWide(QuotedArgument(ToU16(folder))) + L" " + ToWide(QuotedArgument(ToU16(masks))));
  return SendCopyData(window, kFilteredOpenKind, folder + L"|" + masks);
}

// Success means the window handled the message; its reply is not looked at, so a tab that could
// not go up is not reported.
int Up() {
  HWND window = RunningWindow();
  if (!window) return Fail(L"no Qel Explorer window is running");
  return Send(window, QM_GOUP, 0, 0) ? kOk : Fail(L"the window did not answer");
}

int Path() {
  HWND window = RunningWindow();
  if (!window) return Fail(L"no Qel Explorer window is running");
  DWORD_PTR answer = 0;
  if (!Send(window, QM_GETFOLDERPATHATOM, 0, 0, &answer)) return Fail(L"the window did not answer");
  // An atom is 16 bits wide, so only the low word of the reply counts; zero means there is no
  // folder to name.
  auto atom = static_cast<ATOM>(answer & 0xFFFF);
  if (!atom) return Fail(L"the active tab shows no file-system folder");
  wchar_t name[256] = {};
  UINT length = GlobalGetAtomNameW(atom, name, 256);
  // The name is already copied into the buffer, and this client must release the atom. Doing so
  // before the length test frees it on the failure path too.
  GlobalDeleteAtom(atom);
  if (length == 0) return Fail(L"cannot read the answer");
  Write(stdout, STD_OUTPUT_HANDLE, std::wstring(name, length) + L"\n");
  return kOk;
}

}  // namespace
}  // namespace qel

int wmain(int argc, wchar_t** argv) {
  using namespace qel;
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(ToU16(argv[i]));
  CtlCommand command = ParseCtlArguments(args);
  std::wstring path = WholePath(ToWide(command.path));
  bool namesPath = command.verb == CtlVerb::kOpen || command.verb == CtlVerb::kTab || command.verb == CtlVerb::kFilter;
  if (namesPath && !Exists(path)) return NoSuchPath(path);
  // Held from the look for a running window until a window this client started takes
  // requests: clients and starts of the program at the same moment end in one window.
  StartLock startLock;
  if (namesPath) startLock.Acquire();
  switch (command.verb) {
    case CtlVerb::kHelp: Write(stdout, STD_OUTPUT_HANDLE, ToWide(CtlUsage())); return kOk;
    case CtlVerb::kOpen: return Open(path);
    case CtlVerb::kTab: return Tab(path);
    case CtlVerb::kFilter: return Filter(path, ToWide(command.masks));
    case CtlVerb::kUp: return Up();
    case CtlVerb::kPath: return Path();
    case CtlVerb::kInvalid: break;
  }
  return Fail(ToWide(command.error), kUsage);
}
