// Navigation latency with and without the folder history: the program goes up and back
// in a deep folder as fast as it is asked (what holding Alt+Left and Alt+Right does), and
// each step is timed from the command to the window's title showing the new folder. With
// the history on, every step also queues a visit for the history writer; the GUI thread
// must not wait for it, so the two medians should match.
// The Back steps go through the tab's own history as well as the browser's.
// Usage: qel_history_burst_bench.exe [steps] [levels below the temporary folder]
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "shell/Files.h"
#include "BenchWindows.h"

namespace {

using qel::bench::FindWindowOf;
using qel::bench::Now;
using qel::bench::Title;

// A step is waited for with a millisecond between asks.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs) { return qel::bench::WaitFor(done, timeoutMs, 1); }

// Drives a separate QelExplorer.exe from outside: Run posts commands to its main window and polls
// the title until the expected folder shows. Each Run deletes this whole key, writes MaxHistory
// and only then starts the program, so both settings begin from the same state. After the steps it
// counts the stored history values, ends the process and condenses the times into a Result.
// Settings kept under this key do not survive the bench.
constexpr wchar_t kProgramKey[] = L"Software\\Qel\\Vantrel\\QelExplorer";

struct Result {
  double median = 0, p90 = 0, max = 0;
  size_t historyValues = 0;
};

size_t HistoryValueCount() {
  HKEY key = nullptr;
  // A nonzero return is an error, so a History key that does not exist counts as 0 values.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, (std::wstring(kProgramKey) + L"\\History").c_str(), 0, KEY_READ, &key))
    return 0;
  DWORD values = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(key);
  return values;
}

Result Run(const std::wstring& deep, const std::wstring& upName, DWORD maxHistory, int steps) {
  RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
  RegSetKeyValueW(HKEY_CURRENT_USER, kProgramKey, L"MaxHistory", REG_DWORD, &maxHistory, sizeof(maxHistory));
  std::wstring commandLine = L"\"" + qel::ExecutableFolder() + L"QelExplorer.exe\" \"" + deep + L"\"";
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  Result result;
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return result;
  HWND main = nullptr;
  WaitFor([&] { return (main = FindWindowOf(pi.dwProcessId, L"TEHostClientWin")) != nullptr; }, 20000);
  const std::wstring deepTitle = L"Deep - Qel Explorer";
  const std::wstring upTitle = upName + L" - Qel Explorer";
  WaitFor([&] { return Title(main) == deepTitle; }, 20000);
  std::vector<double> times;
  for (int i = 0; i < steps; ++i) {
    bool up = i % 2 == 0;
    double start = Now();
    PostMessageW(main, WM_COMMAND, up ? qel::kCmdUp : qel::kCmdBack, 0);
    if (!WaitFor([&] { return Title(main) == (up ? upTitle : deepTitle); }, 10000)) break;
    times.push_back(Now() - start);
  }
  Sleep(500);
  result.historyValues = HistoryValueCount();
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  if (times.empty()) return result;
  std::sort(times.begin(), times.end());
  result.median = times[times.size() / 2];
  result.p90 = times[times.size() * 9 / 10];
  result.max = times.back();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  int steps = argc > 1 ? std::max(2, atoi(argv[1])) : 60;
  int levels = argc > 2 ? std::clamp(atoi(argv[2]), 2, 40) : 10;
  OleInitialize(nullptr);
  std::wstring deep = qel::TempFolder() + L"qel-history-bench";
  for (int i = 1; i < levels; ++i) deep += L"\\Level" + std::to_wstring(i);
  deep += L"\\Deep";
  const std::wstring upName = L"Level" + std::to_wstring(levels - 1);
  SHCreateDirectoryExW(nullptr, deep.c_str(), nullptr);
  std::printf("%d steps up and back in a folder %d levels below the temporary folder\n", steps, levels);
  for (int round = 0; round < 3; ++round) {
    for (DWORD maxHistory : {0u, 18u}) {
      Result r = Run(deep, upName, maxHistory, steps);
      std::printf("MaxHistory %2lu: median %.1f ms, p90 %.1f ms, max %.1f ms per navigation (history values %zu)\n",
                  static_cast<unsigned long>(maxHistory), r.median, r.p90, r.max, r.historyValues);
    }
  }
  RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
  return 0;
}
