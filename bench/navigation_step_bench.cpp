// The navigation step of the program against the bare host's, in one run: both go up and
// back in the same deep folder as fast as they are asked (what holding Alt+Up and
// Alt+Left does). A step is timed from the command to the window's title showing the new
// folder, its pending paints done and the window answering again, so that what a host
// does after the title (the breadcrumb, the view's paint) counts. The program's rounds and the bare host's alternate.
// A second build of the program (its folder as the fourth argument) runs its rounds beside
// them, for a change measured before and after in one run.
// Usage: qel_navigation_step_bench.exe [steps] [levels below the temporary folder] [rounds]
//                                      [folder of another QelExplorer.exe]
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

// A step is waited for by yielding between asks: the finest timing.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs) { return qel::bench::WaitFor(done, timeoutMs, 0); }

constexpr wchar_t kProgramKey[] = L"Software\\Qel\\Vantrel\\QelExplorer";

struct Host {
  std::wstring commandLine;
  const wchar_t* windowClass;
  std::wstring titleSuffix;
  // The messages that step up and back.
  UINT upMsg;
  WPARAM upWp;
  UINT backMsg;
  WPARAM backWp;
};

// The median step in ms, or a negative value when the host did not follow.
double Run(const Host& host, const std::wstring& upName, int steps) {
  RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
  std::wstring commandLine = host.commandLine;
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  HWND main = nullptr;
  WaitFor([&] { return (main = FindWindowOf(pi.dwProcessId, host.windowClass)) != nullptr; }, 20000);
  const std::wstring deepTitle = L"Deep" + host.titleSuffix;
  const std::wstring upTitle = upName + host.titleSuffix;
  std::vector<double> times;
  if (main && WaitFor([&] { return Title(main) == deepTitle; }, 20000)) {
    Sleep(500);
    for (int i = 0; i < steps; ++i) {
      const bool up = i % 2 == 0;
      const double start = Now();
      PostMessageW(main, up ? host.upMsg : host.backMsg, up ? host.upWp : host.backWp, 0);
      if (!WaitFor([&] { return Title(main) == (up ? upTitle : deepTitle); }, 10000)) break;
      // What the window has yet to draw is drawn now, and then it answers.
      RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      DWORD_PTR answer = 0;
      SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
      times.push_back(Now() - start);
    }
  }
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  if (times.size() < static_cast<size_t>(steps)) return -1;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::max(2, atoi(argv[1])) : 60;
  const int levels = argc > 2 ? std::clamp(atoi(argv[2]), 2, 40) : 14;
  const int rounds = argc > 3 ? std::clamp(atoi(argv[3]), 1, 20) : 5;
  OleInitialize(nullptr);
  std::wstring deep = qel::TempFolder() + L"qel-step-bench";
  for (int i = 1; i < levels; ++i) deep += L"\\Level" + std::to_wstring(i);
  deep += L"\\Deep";
  const std::wstring upName = L"Level" + std::to_wstring(levels - 1);
  SHCreateDirectoryExW(nullptr, deep.c_str(), nullptr);
  const std::wstring folder = L" \"" + deep + L"\"";
  const Host program{L"\"" + qel::ExecutableFolder() + L"QelExplorer.exe\"" + folder, L"TEHostClientWin",
                     L" - Qel Explorer", WM_COMMAND, qel::kCmdUp, WM_COMMAND, qel::kCmdBack};
  const Host bare{L"\"" + qel::ExecutableFolder() + L"bare_host.exe\" 1" + folder + L" --steps", L"QelBareHost",
                  L" - bare host", WM_APP + 1, 0, WM_APP + 2, 0};
  std::printf("%d steps up and back in a folder %d levels below the temporary folder, %d rounds\n", steps, levels,
              rounds);
  std::wstring otherFolder;
  if (argc > 4) {
    std::string narrow = argv[4];
    otherFolder.assign(narrow.begin(), narrow.end());
    if (!otherFolder.empty() && otherFolder.back() != L'\\') otherFolder += L'\\';
  }
  Host other = program;
  other.commandLine = L"\"" + otherFolder + L"QelExplorer.exe\"" + folder;
  std::vector<double> programMedians, bareMedians, otherMedians;
  auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1.0 : values[values.size() / 2];
  };
  for (int round = 0; round < rounds; ++round) {
    const double p = Run(program, upName, steps);
    const double b = Run(bare, upName, steps);
    std::printf("round %d: program %.1f ms, bare host %.1f ms", round + 1, p, b);
    if (!otherFolder.empty()) {
      const double o = Run(other, upName, steps);
      std::printf(", other build %.1f ms", o);
      if (o > 0) otherMedians.push_back(o);
    }
    std::printf(" per step (median)\n");
    if (p > 0) programMedians.push_back(p);
    if (b > 0) bareMedians.push_back(b);
  }
  RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
  if (programMedians.empty() || bareMedians.empty()) {
    std::printf("a host did not follow the steps\n");
    return 1;
  }
  const double p = median(programMedians);
  const double b = median(bareMedians);
  std::printf("median of rounds: program %.1f ms, bare host %.1f ms per step: %.2f x\n", p, b, p / b);
  if (!otherMedians.empty())
    std::printf("median of rounds: other build %.1f ms per step: %.2f x\n", median(otherMedians), median(otherMedians) / b);
  return 0;
}
