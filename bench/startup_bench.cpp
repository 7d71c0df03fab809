// Starts QelExplorer.exe several times and reports, as whole-process figures, the time
// from process start to the first usable folder view (a shell list view inside the
// main window) and the working set at that moment: median, min and max.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "shell/Files.h"

namespace {

// One run's figures. RunOnce leaves both untouched when the process cannot be started, so callers
// zero the struct first.
struct Sample {
  double milliseconds;
  double workingSetMb;
};

// Gives null while no window matches, which lets callers poll it until one appears. The lambda
// captures nothing, as a Windows callback must, so the process ID and the result travel through
// the LPARAM.
HWND FindMainWindow(DWORD pid) {
  struct Search {
    DWORD pid;
    HWND found;
  } search{pid, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        wchar_t cls[64] = {};
        GetClassNameW(hwnd, cls, 64);
        // The visibility test keeps a window that is created but not yet shown from ending the
        // measurement early.
        if (owner == s->pid && std::wstring(cls) == L"TEHostClientWin" && IsWindowVisible(hwnd)) {
          s->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A folder view counts as usable once its list view exists and holds items.
bool HasPopulatedFolderView(HWND main) {
  HWND list = nullptr;
  EnumChildWindows(
      main,
      [](HWND child, LPARAM lp) -> BOOL {
        wchar_t cls[64] = {};
        GetClassNameW(child, cls, 64);
        // SendMessageW waits for the other process's thread to answer. The message carries no
        // pointers, so it works across processes. A list with 0 items does not match, so an empty
        // folder never counts as ready.
        if (std::wstring(cls) == L"SysListView32" && SendMessageW(child, 0x1004 /* LVM_GETITEMCOUNT */, 0, 0) > 0) {
          *reinterpret_cast<HWND*>(lp) = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&list));
  return list != nullptr;
}

// Starts the program, polls until it is ready, takes both figures and closes it again. The result
// is false when the process cannot start, exits early or is not ready when the polls run out.
bool RunOnce(const std::wstring& exe, bool waitForView, Sample& sample) {
  // The quotes keep a path with spaces in one piece. CreateProcessW may write to the command line,
  // so it needs this modifiable string.
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  // Read before CreateProcessW, so the cost of creating the process is part of the time.
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  bool ready = false;
  HWND main = nullptr;
  for (int i = 0; i < 30000 && !ready; ++i) {
    // This wait is both the pause between polls and the check for an early exit. With 30000 polls
    // of about 1 ms or more, the limit is at least roughly 30 seconds.
    if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) break;
    if (!main) main = FindMainWindow(pi.dwProcessId);
    ready = main && (!waitForView || HasPopulatedFolderView(main));
  }
  // The clock stops before the memory query, which is therefore not timed.
  QueryPerformanceCounter(&now);
  PROCESS_MEMORY_COUNTERS counters{sizeof(counters)};
  GetProcessMemoryInfo(pi.hProcess, &counters, sizeof(counters));
  // With a frequency of 10,000,000 ticks a second, 4,200,000 elapsed ticks give 420 ms.
  sample.milliseconds = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
  sample.workingSetMb = static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
  // Posted rather than sent, so a slow shutdown cannot block here. The wait below gives it 10
  // seconds before the process is ended by force.
  if (main) PostMessageW(main, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return ready;
}

// Opens `count` further tabs in a running window, each a synchronous "New Tab" command
// (its folder view is made and filled inside the call), and reports time and working
// set per tab.
bool MeasureTabs(const std::wstring& exe, int count) {
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  HWND main = nullptr;
  // Waits for the first tab's list to fill, so that its loading does not count towards the tabs
  // opened below.
  for (int i = 0; i < 30000 && !(main && HasPopulatedFolderView(main)); ++i) {
    Sleep(1);
    if (!main) main = FindMainWindow(pi.dwProcessId);
  }
  bool ok = main != nullptr;
  if (ok) {
    PROCESS_MEMORY_COUNTERS before{sizeof(before)}, after{sizeof(after)};
    GetProcessMemoryInfo(pi.hProcess, &before, sizeof(before));
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    // SendMessageW returns only after the window has handled the command, so the tabs open one
    // after another and the end time includes the last.
    for (int i = 0; i < count; ++i) SendMessageW(main, WM_COMMAND, qel::kCmdNewTab, 0);
    QueryPerformanceCounter(&end);
    GetProcessMemoryInfo(pi.hProcess, &after, sizeof(after));
    double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    // Converted to double before subtracting, because the sizes are unsigned and a shrunken
    // working set would wrap round. Growth from 40 MB to 140 MB over 50 tabs prints as 2.00 MB per
    // tab.
    double mb = (static_cast<double>(after.WorkingSetSize) - static_cast<double>(before.WorkingSetSize)) / (1024.0 * 1024.0);
    std::printf("Opening %d tabs in one window: %.1f ms per tab, %.2f MB working set per tab (%.1f MB in all)\n",
                count, ms / count, mb / count, static_cast<double>(after.WorkingSetSize) / (1024.0 * 1024.0));
    PostMessageW(main, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return ok;
}

// Needs at least one value. It sorts its own copy; 7 values give the one at index 3 as median, 4
// values the mean of those at indexes 1 and 2.
void Report(const char* what, std::vector<double> values, const char* unit) {
  std::sort(values.begin(), values.end());
  double median = values.size() % 2 ? values[values.size() / 2]
                                    : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
  std::printf("%-28s median %8.1f %s   min %8.1f   max %8.1f\n", what, median, unit, values.front(), values.back());
}

}  // namespace

int main(int argc, char** argv) {
  std::wstring exe = qel::ExecutableFolder() + L"QelExplorer.exe";
  if (argc > 1 && std::string(argv[1]) == "tabs") {
    int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    return MeasureTabs(exe, count) ? 0 : 1;
  }
  // Text that is not a number reads as 0 and is raised to 1, so Report always has a value.
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  // "window" measures to the first shown main window only.
  bool waitForView = !(argc > 2 && std::string(argv[2]) == "window");
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\QelExplorer\\Session");
  std::vector<double> times, memory;
  // The warm-up's figures and result are dropped; it only spares the first counted run the cost of
  // a cold file cache.
  Sample warmUp{};
  RunOnce(exe, waitForView, warmUp);
  for (int i = 0; i < runs; ++i) {
    Sample s{};
    if (!RunOnce(exe, waitForView, s)) {
      std::printf("run %d: the program did not reach %s\n", i + 1, waitForView ? "a populated folder view" : "its window");
      return 1;
    }
    times.push_back(s.milliseconds);
    memory.push_back(s.workingSetMb);
  }
  std::printf("Start-up of QelExplorer.exe to %s, %d runs after one warm-up:\n",
              waitForView ? "the first populated folder view" : "the first shown main window", runs);
  Report("time", times, "ms");
  Report("working set", memory, "MB");
  return 0;
}
