// Measures the program against its floor, the bare host (bare_host.exe: a plain window
// with K Explorer Browsers and nothing else), both started and watched from outside in
// the same way:
//  memory   the private memory (Linux Private_Dirty of the Wine process) of the bare host
//           with 1 and with 21 browsers, and of QelExplorer.exe with 1 and with 21 tabs,
//           all on a folder of 30 files this program makes; the cost of each extra tab
//           against each extra browser;
//  start-up time from process creation to the shown window and to the first populated
//           folder view, and the private memory then, of the bare host (one browser) and
//           of QelExplorer.exe on the same folder; medians over the rounds and ratios;
//  restore  a 50-tab exit session on the folder of 30 files against the program's own
//           one-tab start on it and the bare host with 50 browsers, in the same rounds:
//           the time to the first populated view and the tabs in the strip then, the
//           private memory then against the one-tab start's, and the first show of a tab
//           not shown yet (Ctrl+Tab) against a new tab (Ctrl+T).
// Usage: qel_compare_bench.exe [rounds=9] [folder=C:\windows] [memory-rounds=3] [restore-rounds=5]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <shellapi.h>

#include "app/Commands.h"
#include "settings/Win32Registry.h"
#include "shell/ChildWindows.h"
#include "shell/Files.h"
#include "tabsets/SessionStore.h"
#include "win/Handles.h"

namespace {

constexpr wchar_t kProgramKey[] = L"Software\\Qel\\Vantrel\\QelExplorer";

double NowMs() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Read to the end, not to the size: Linux's /proc files give their size as 0.
std::string ReadToEnd(const std::wstring& path) {
  qel::unique_file file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
  if (!file) return {};
  std::string text;
  char chunk[8192];
  DWORD read = 0;
  while (ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr) && read > 0) text.append(chunk, read);
  return text;
}

// --- The Linux side of a Wine process, through the Z: drive ---

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
  return narrow;
}

// Linux processes running `exeName` (as /proc/<pid>/comm shows it) in this Wine prefix.
std::set<long> UnixProcessesOf(const std::wstring& exeName) {
  char prefix[MAX_PATH] = {};
  GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
  std::string wantedPrefix = std::string("WINEPREFIX=") + prefix;
  std::string wantedName = Narrow(exeName).substr(0, 15);
  std::set<long> found;
  WIN32_FIND_DATAW entry;
  qel::unique_find search(FindFirstFileW(L"Z:\\proc\\*", &entry));
  if (!search) return found;
  do {
    long pid = std::wcstol(entry.cFileName, nullptr, 10);
    if (pid <= 0) continue;
    std::wstring dir = L"Z:\\proc\\" + std::wstring(entry.cFileName) + L"\\";
    std::string comm = ReadToEnd(dir + L"comm");
    while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\0')) comm.pop_back();
    if (comm != wantedName) continue;
    std::string environment = ReadToEnd(dir + L"environ");
    if (prefix[0] && environment.find(wantedPrefix + '\0') == std::string::npos) continue;
    found.insert(pid);
  } while (FindNextFileW(search.get(), &entry));
  return found;
}

long PrivateDirtyKb(long unixPid) {
  std::string text = ReadToEnd(L"Z:\\proc\\" + std::to_wstring(unixPid) + L"\\smaps_rollup");
  size_t at = text.find("Private_Dirty:");
  return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + 14, nullptr, 10);
}

// --- Windows of another process ---

HWND FindTopLevel(DWORD pid, const wchar_t* className) {
  struct Search {
    DWORD pid;
    const wchar_t* cls;
    HWND found;
  } search{pid, className, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner != s->pid || !IsWindowVisible(hwnd) || qel::WindowClassName(hwnd) != s->cls) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring WindowTitle(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

// Items of the visible folder view, or 0 without one.
LRESULT VisibleViewItems(HWND main) {
  LRESULT items = 0;
  EnumChildWindows(
      main,
      [](HWND child, LPARAM lp) -> BOOL {
        if (!IsWindowVisible(child) || qel::WindowClassName(child) != L"SysListView32") return TRUE;
        *reinterpret_cast<LRESULT*>(lp) = SendMessageW(child, 0x1004 /* LVM_GETITEMCOUNT */, 0, 0);
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&items));
  return items;
}

int ChildCount(HWND main, const wchar_t* className) {
  struct Count {
    const wchar_t* cls;
    int n;
  } count{className, 0};
  EnumChildWindows(
      main,
      [](HWND child, LPARAM lp) -> BOOL {
        auto* c = reinterpret_cast<Count*>(lp);
        if (qel::WindowClassName(child) == c->cls) ++c->n;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count.n;
}

// --- A started process ---

// Windows of the started process as the system tells of them. Searching them on every
// pass of a 1 ms poll (every window's class and visibility) kept the window server busy
// answering this program, and slowed most the process under test that makes the most
// windows; the events cost each process one call per window made.
struct WindowEvents {
  DWORD process = 0;
  const wchar_t* windowClass = nullptr;
  std::vector<HWND> mainWindows;  // made with the main window's class
  std::vector<HWND> listViews;    // SysListView32 windows: folder views
};
WindowEvents g_events;

void CALLBACK OnWindowEvent(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  if (!hwnd || object != OBJID_WINDOW || child != CHILDID_SELF) return;
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != g_events.process) return;
  std::wstring cls = qel::WindowClassName(hwnd);
  auto remember = [hwnd](std::vector<HWND>& list) {
    if (std::find(list.begin(), list.end(), hwnd) == list.end()) list.push_back(hwnd);
  };
  if (cls == g_events.windowClass && !GetParent(hwnd)) remember(g_events.mainWindows);
  else if (cls == L"SysListView32") remember(g_events.listViews);
}

struct Target {
  const wchar_t* exe;
  const wchar_t* windowClass;
};
const Target kProgram{L"QelExplorer.exe", L"TEHostClientWin"};
const Target kBareHost{L"bare_host.exe", L"QelBareHost"};

class Started {
 public:
  // `timed`: the window events tell of the windows (for the start-up times). Without it the
  // windows are searched: a process that has window events hooked keeps about 1 MB more.
  Started(const Target& target, const std::wstring& arguments, bool timed = false) : target_(target) {
    std::set<long> before = UnixProcessesOf(target.exe);
    std::wstring commandLine = L"\"" + qel::ExecutableFolder() + target.exe + L"\" " + arguments;
    // What the started program prints is not part of this report.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW si{sizeof(si)};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = si.hStdOutput = si.hStdError = nul;
    start_ = NowMs();
    BOOL created = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, timed ? CREATE_SUSPENDED : 0,
                                  nullptr, nullptr, &si, &pi_);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!created) return;
    if (timed) {
      g_events = {pi_.dwProcessId, target.windowClass, {}, {}};
      hook_ = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, nullptr, OnWindowEvent, pi_.dwProcessId, 0,
                              WINEVENT_OUTOFCONTEXT);
      ResumeThread(pi_.hThread);
    }
    for (int i = 0; i < 200 && unixPid_ == 0; ++i) {
      for (long pid : UnixProcessesOf(target.exe))
        if (!before.count(pid)) unixPid_ = pid;
      if (unixPid_ == 0) Sleep(5);
    }
  }
  ~Started() {
    if (hook_) {
      UnhookWinEvent(hook_);
      g_events = {};
    }
    if (!pi_.hProcess) return;
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi_.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(pi_.hProcess, 1);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  bool ok() const { return pi_.hProcess != nullptr; }
  HWND window() const { return window_; }
  double sinceStart() const { return NowMs() - start_; }

  // Checks every millisecond, taking the window events between, until `done` holds; false
  // after the timeout or when the process ended.
  bool PollUntil(const std::function<bool()>& done, DWORD timeoutMs = 30000) {
    ULONGLONG end = GetTickCount64() + timeoutMs;
    while (GetTickCount64() < end) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      if (!window_) window_ = ShownMainWindow();
      if (done()) return true;
      if (MsgWaitForMultipleObjects(1, &pi_.hProcess, FALSE, 1, QS_ALLINPUT) == WAIT_OBJECT_0) return false;
    }
    return false;
  }
  bool WaitForWindow() {
    return PollUntil([&] { return window_ != nullptr; });
  }
  // A populated view, and when `title` is given, a window title that begins with it (the
  // program's first tab may show another folder first). The view is asked first, as soon
  // as one shows: the question then waits in the process's queue and is answered the
  // first moment the process answers any, as it is for the bare host, whose view shows
  // from its creation. Asked only once the title had changed, it could come just after
  // that moment and wait for the whole first paint of the view (some 150 ms here).
  bool WaitForView(const std::wstring& title = {}) {
    return PollUntil([&] {
      return window_ && ShownViewItems() > 0 && (title.empty() || WindowTitle(window_).rfind(title, 0) == 0);
    });
  }

  // Private memory once the process has settled: idle, and two readings a moment apart
  // within 64 kB of each other (the views fill their icons after the first paint).
  long SettledPrivateKb() {
    WaitForInputIdle(pi_.hProcess, 5000);
    DWORD_PTR ignored = 0;
    long last = PrivateDirtyKb(unixPid_);
    for (int i = 0; i < 20; ++i) {
      Sleep(150);
      if (window_) SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
      long now = PrivateDirtyKb(unixPid_);
      if (std::labs(now - last) <= 64) return now;
      last = now;
    }
    return last;
  }
  long PrivateKbNow() const { return PrivateDirtyKb(unixPid_); }

 private:
  // Without the events (a system that does not send them) the windows are searched.
  HWND ShownMainWindow() const {
    if (!hook_) return FindTopLevel(pi_.dwProcessId, target_.windowClass);
    for (HWND main : g_events.mainWindows)
      if (IsWindowVisible(main)) return main;
    return nullptr;
  }
  LRESULT ShownViewItems() const {
    if (!hook_) return VisibleViewItems(window_);
    for (HWND list : g_events.listViews) {
      if (!IsWindowVisible(list) || !IsChild(window_, list)) continue;
      DWORD_PTR items = 0;
      if (SendMessageTimeoutW(list, 0x1004 /* LVM_GETITEMCOUNT */, 0, 0, SMTO_NORMAL, 5000, &items)) return items;
    }
    return 0;
  }

  HWINEVENTHOOK hook_ = nullptr;
  Target target_;
  PROCESS_INFORMATION pi_{};
  long unixPid_ = 0;
  HWND window_ = nullptr;
  double start_ = 0;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// --- The program's settings for the runs, put back afterwards ---

class SavedStartFolder {
 public:
  SavedStartFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kProgramKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    wchar_t value[2048] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t), type = 0;
    had_ = RegQueryValueExW(key, L"SetRoot", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
           type == REG_SZ;
    if (had_) value_ = value;
    RegCloseKey(key);
  }
  ~SavedStartFolder() {
    if (had_) Set(value_);
    else Clear();
  }
  static void Set(const std::wstring& folder) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kProgramKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
      return;
    RegSetValueExW(key, L"SetRoot", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
  static void Clear() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kProgramKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, L"SetRoot");
    RegCloseKey(key);
  }

 private:
  bool had_ = false;
  std::wstring value_;
};

std::wstring MakeThirtyFiles() {
  std::wstring folder = qel::TempFolder() + L"qel-compare-bench\\Thirty";
  SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  for (int i = 0; i < 30; ++i) {
    wchar_t name[32];
    swprintf(name, 32, L"\\file%02d.txt", i);
    CloseHandle(CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  }
  return folder;
}

// --- (a) memory per extra tab against memory per extra browser ---

long BareHostMemory(int browsers, const std::wstring& folder) {
  Started bare(kBareHost, std::to_wstring(browsers) + L" \"" + folder + L"\"");
  if (!bare.ok() || !bare.PollUntil([&] { return bare.window() && WindowTitle(bare.window()) == L"bare host ready"; }))
    return -1;
  return bare.SettledPrivateKb();
}

bool ProgramMemory(const std::wstring& folder, int tabs, long& withOne, long& withMany) {
  Started program(kProgram, L"\"" + folder + L"\"");
  if (!program.ok() || !program.PollUntil([&] { return program.window() && VisibleViewItems(program.window()) == 30; }))
    return false;
  withOne = program.SettledPrivateKb();
  // Each command makes its tab and browses inside the call (Ctrl+T).
  for (int i = 1; i < tabs; ++i) SendMessageW(program.window(), WM_COMMAND, qel::kCmdNewTab, 0);
  if (!program.PollUntil([&] { return ChildCount(program.window(), L"TQelAeroTab") == tabs; })) return false;
  withMany = program.SettledPrivateKb();
  return true;
}

bool MeasureMemory(int rounds) {
  constexpr int kMany = 21;
  std::wstring folder = MakeThirtyFiles();
  SavedStartFolder saved;
  // New tabs open on the same folder.
  SavedStartFolder::Set(folder);
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\QelExplorer\\Session");
  std::vector<double> bareOne, bareMany, qelOne, qelMany;
  for (int round = 0; round < rounds; ++round) {
    long b1 = BareHostMemory(1, folder), b21 = BareHostMemory(kMany, folder);
    long q1 = 0, q21 = 0;
    if (b1 < 0 || b21 < 0 || !ProgramMemory(folder, kMany, q1, q21)) {
      std::printf("memory round %d failed (bare %ld/%ld)\n", round + 1, b1, b21);
      return false;
    }
    bareOne.push_back(b1 / 1024.0);
    bareMany.push_back(b21 / 1024.0);
    qelOne.push_back(q1 / 1024.0);
    qelMany.push_back(q21 / 1024.0);
  }
  double perBrowser = (Median(bareMany) - Median(bareOne)) / (kMany - 1);
  double perTab = (Median(qelMany) - Median(qelOne)) / (kMany - 1);
  std::printf("Private memory (Private_Dirty, MB, median of %d rounds) on a folder of 30 files:\n", rounds);
  std::printf("  bare host      1 browser %7.2f   %d browsers %7.2f   per extra browser %.3f\n", Median(bareOne), kMany,
              Median(bareMany), perBrowser);
  std::printf("  QelExplorer    1 tab     %7.2f   %d tabs     %7.2f   per extra tab     %.3f\n", Median(qelOne), kMany,
              Median(qelMany), perTab);
  std::printf("  each extra tab costs %.3f MB more than each extra browser (goal: at most 0.200) %s\n",
              perTab - perBrowser, perTab - perBrowser <= 0.2 ? "met" : "NOT MET");
  return true;
}

// --- (b) start-up against the floor ---

constexpr DWORD kSettleMs = 500;

struct StartSample {
  double windowMs = 0, viewMs = 0;
  double privateMb = 0;
};

bool StartOnce(const Target& target, const std::wstring& arguments, const std::wstring& title, StartSample& sample) {
  // Each start follows the other program's end, which keeps the wine server busy for a
  // while: the next process then spent some 30 ms more in its loader, whichever it was.
  Sleep(kSettleMs);
  Started started(target, arguments, /*timed=*/true);
  auto failed = [&](const char* what) {
    std::printf("  %ls: %s\n", target.exe, what);
    return false;
  };
  if (!started.ok()) return failed("did not start");
  if (!started.WaitForWindow()) return failed("no shown window within 30 s, or it ended");
  sample.windowMs = started.sinceStart();
  if (!started.WaitForView(title)) return failed("no populated view within 30 s, or it ended");
  sample.viewMs = started.sinceStart();
  sample.privateMb = started.PrivateKbNow() / 1024.0;
  return true;
}

bool MeasureStartUp(int rounds, const std::wstring& folder) {
  SavedStartFolder saved;
  SavedStartFolder::Clear();
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\QelExplorer\\Session");
  const std::wstring bareArguments = L"1 \"" + folder + L"\"";
  const std::wstring programArguments = L"\"" + folder + L"\"";
  // The program's title names the folder it shows: "windows - Qel Explorer".
  SHFILEINFOW info{};
  SHGetFileInfoW(folder.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME);
  const std::wstring title = std::wstring(info.szDisplayName) + L" - ";
  StartSample warmUp;
  StartOnce(kBareHost, bareArguments, {}, warmUp);
  StartOnce(kProgram, programArguments, title, warmUp);
  std::vector<double> bareWindow, bareView, bareMemory, qelWindow, qelView, qelMemory;
  for (int round = 0; round < rounds; ++round) {
    StartSample bare, program;
    if (!StartOnce(kBareHost, bareArguments, {}, bare) || !StartOnce(kProgram, programArguments, title, program)) {
      std::printf("start-up round %d failed\n", round + 1);
      return false;
    }
    bareWindow.push_back(bare.windowMs);
    bareView.push_back(bare.viewMs);
    bareMemory.push_back(bare.privateMb);
    qelWindow.push_back(program.windowMs);
    qelView.push_back(program.viewMs);
    qelMemory.push_back(program.privateMb);
  }
  auto line = [](const char* what, double floor, double ours, double goal, const char* unit) {
    double ratio = ours / floor;
    // Megabytes with two decimals: a ratio printed as the goal itself is otherwise unexplained.
    const int decimals = std::string(unit) == "MB" ? 2 : 1;
    std::printf("  %-22s bare host %8.*f %s   QelExplorer %8.*f %s   ratio %.3f (goal: at most %.2f) %s\n", what,
                decimals, floor, unit, decimals, ours, unit, ratio, goal, ratio <= goal ? "met" : "NOT MET");
  };
  std::printf("Start-up on %s, medians of %d rounds after one warm-up each (from the launch):\n",
              Narrow(folder).c_str(), rounds);
  line("to the shown window", Median(bareWindow), Median(qelWindow), 1.2, "ms");
  line("to the populated view", Median(bareView), Median(qelView), 1.15, "ms");
  line("private memory then", Median(bareMemory), Median(qelMemory), 1.2, "MB");
  return true;
}

// --- (c) a restored session of many tabs against one tab ---

// The time from a command sent to the window until the view in front is a new one with
// the folder's 30 files.
double TimeToNewView(Started& program, unsigned command) {
  HWND before = nullptr;
  EnumChildWindows(
      program.window(),
      [](HWND child, LPARAM lp) -> BOOL {
        if (!IsWindowVisible(child) || qel::WindowClassName(child) != L"SysListView32") return TRUE;
        *reinterpret_cast<HWND*>(lp) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&before));
  double start = NowMs();
  SendMessageW(program.window(), WM_COMMAND, command, 0);
  bool shown = program.PollUntil([&] {
    HWND now = nullptr;
    EnumChildWindows(
        program.window(),
        [](HWND child, LPARAM lp) -> BOOL {
          if (!IsWindowVisible(child) || qel::WindowClassName(child) != L"SysListView32") return TRUE;
          *reinterpret_cast<HWND*>(lp) = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&now));
    return now && now != before && SendMessageW(now, 0x1004 /* LVM_GETITEMCOUNT */, 0, 0) == 30;
  });
  return shown ? NowMs() - start : -1;
}

bool WriteExitSession(const std::wstring& folder, int tabs) {
  qel::SessionRecord record;
  std::u16string name(folder.begin(), folder.end());
  for (int i = 0; i < tabs; ++i) record.folders.push_back(name);
  record.index = 0;
  qel::Win32Registry registry;
  return qel::WriteSession(registry, qel::kExitSessionKey, record, qel::WithBounds::kNo);
}

bool MeasureRestore(int rounds) {
  constexpr int kTabs = 50;
  std::wstring folder = MakeThirtyFiles();
  SavedStartFolder saved;
  SavedStartFolder::Set(folder);
  SHFILEINFOW info{};
  SHGetFileInfoW(folder.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME);
  const std::wstring title = std::wstring(info.szDisplayName) + L" - ";
  std::vector<double> oneView, oneMemory, manyView, manyMemory, captions, newTab, firstShow, bareView, bareAll;
  for (int round = 0; round < rounds; ++round) {
    StartSample one;
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\QelExplorer\\Session");
    if (!StartOnce(kProgram, L"\"" + folder + L"\"", title, one)) return false;
    Sleep(kSettleMs);
    if (!WriteExitSession(folder, kTabs)) return false;
    {
      Started program(kProgram, L"", /*timed=*/true);
      if (!program.ok() || !program.WaitForWindow() || !program.WaitForView(title)) {
        std::printf("restore round %d: no populated view\n", round + 1);
        return false;
      }
      manyView.push_back(program.sinceStart());
      captions.push_back(ChildCount(program.window(), L"TQelAeroTab"));
      manyMemory.push_back(program.PrivateKbNow() / 1024.0);
      program.SettledPrivateKb();
      double shown = TimeToNewView(program, qel::kCmdNextTab);
      double added = TimeToNewView(program, qel::kCmdNewTab);
      if (shown < 0 || added < 0) {
        std::printf("restore round %d: a tab showed no view\n", round + 1);
        return false;
      }
      firstShow.push_back(shown);
      newTab.push_back(added);
    }
    Sleep(kSettleMs);
    {
      Started bare(kBareHost, std::to_wstring(kTabs) + L" \"" + folder + L"\"", /*timed=*/true);
      if (!bare.ok() || !bare.WaitForWindow() || !bare.WaitForView()) return false;
      bareView.push_back(bare.sinceStart());
      if (!bare.PollUntil([&] { return WindowTitle(bare.window()) == L"bare host ready"; })) return false;
      bareAll.push_back(bare.sinceStart());
    }
    oneView.push_back(one.viewMs);
    oneMemory.push_back(one.privateMb);
  }
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\QelExplorer\\Session");
  auto ratio = [](double ours, double base, double goal) {
    std::printf("ratio %.3f (goal: at most %.2f) %s\n", ours / base, goal, ours / base <= goal ? "met" : "NOT MET");
  };
  std::printf("A %d-tab exit session on a folder of 30 files, medians of %d rounds:\n", kTabs, rounds);
  std::printf("  bare host, %d browsers: first populated view %.1f ms, all %d made %.1f ms\n", kTabs, Median(bareView),
              kTabs, Median(bareAll));
  std::printf("  to the populated view   one tab %8.1f ms   %d restored %8.1f ms   ", Median(oneView), kTabs,
              Median(manyView));
  ratio(Median(manyView), Median(oneView), 1.2);
  std::printf("  tabs in the strip then  %.0f of %d %s\n", Median(captions), kTabs,
              Median(captions) == kTabs ? "met" : "NOT MET");
  double extra = Median(manyMemory) - Median(oneMemory);
  std::printf("  private memory then     one tab %8.2f MB   %d restored %8.2f MB   %+.2f MB (goal: at most +1.00) %s\n",
              Median(oneMemory), kTabs, Median(manyMemory), extra, extra <= 1.0 ? "met" : "NOT MET");
  std::printf("  a tab's first show      new tab %8.1f ms   first show %8.1f ms   ", Median(newTab), Median(firstShow));
  ratio(Median(firstShow), Median(newTab), 1.2);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  std::wstring folder = L"C:\\windows";
  if (argc > 2) {
    std::string given = argv[2];
    folder.assign(given.begin(), given.end());
  }
  int memoryRounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  if (UnixProcessesOf(L"qel_compare_bench.exe").empty()) {
    std::printf("the Linux side of the processes cannot be read (is this Wine with a Z: drive?)\n");
    return 1;
  }
  int restoreRounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
  bool ok = MeasureMemory(memoryRounds);
  ok = MeasureStartUp(rounds, folder) && ok;
  ok = MeasureRestore(restoreRounds) && ok;
  return ok ? 0 : 1;
}
