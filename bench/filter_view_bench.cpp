// How much a view filter adds to filling a folder view: one explorer host rebuilt on a
// folder of 10 000 files (half .txt, half .log), without a filter, with a filter that
// shows every file (each item tested, none left out: the fair comparison), with "*.txt"
// showing its 5 000 matches, and with one hiding everything, in turns. Prints median,
// min and max of each. Usage: filter_view_bench.exe [runs]
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/ExplorerHost.h"
#include "shell/ChildWindows.h"
#include "shell/Files.h"
#include "shell/Pidls.h"
#include "shell/SoundAndHelp.h"

namespace {

using qel::TExplorerHost;

// Ticks over ticks per second, times 1000: with a 10 MHz counter, 25 000 ticks make 2.5 ms. The
// zero point is arbitrary, so only the difference between two calls means something.
double NowMs() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Dispatches this thread's messages until done() holds or the time is up. The bench window belongs
// to this thread, so its messages wait unless this loop runs. done() is asked after the queue is
// emptied and before the clock is read, so it is asked once even with a timeout of 0.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 60000) {
  ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    if (GetTickCount64() >= end) return false;
    // Wakes on new input or after about a millisecond, so a change that posts no message is still
    // noticed without a busy loop.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
}

// Null while the host has no list view. EnumChildWindows also visits nested children, so the list
// is found however deep it sits, and returning FALSE stops at the first one.
HWND ListOf(HWND host) {
  HWND found = nullptr;
  EnumChildWindows(
      host,
      [](HWND child, LPARAM lp) -> BOOL {
        if (qel::WindowClassName(child) != L"SysListView32") return TRUE;
        *reinterpret_cast<HWND*>(lp) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

class Owner final : public qel::HostOwner {
 public:
  TExplorerHost* OpenTab(LPCITEMIDLIST, const std::wstring&, int) override { return nullptr; }
  void HostCaptionChanged(TExplorerHost&, const std::wstring&, int) override {}
  void HostLocationChanged(TExplorerHost&) override { ++completed; }
  void HostVisited(TExplorerHost&, LPCITEMIDLIST) override {}
  void SetSearchText(const std::wstring&) override {}
  std::vector<TExplorerHost*> HostsInTabOrder() override { return {}; }
  void PlayNavigationSound() override {}
  qel::FolderWatchService& FolderWatcher() override { return watcher; }
  qel::FolderWatchService watcher;
  // Raised by HostLocationChanged. The main loop notes it before a rebuild and waits for it to
  // grow.
  int completed = 0;
};

struct Series {
  const char* name;
  std::vector<double> samples;
  // Sorts the samples in place. With an even number it takes the upper of the middle two: of 4
  // samples, index 2, the third smallest. No samples give 0, which main tests before dividing.
  double Median() {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
  }
  // On a shared machine the fastest run is the one least disturbed.
  double Min() { return samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end()); }
  void Print() {
    // Sorted first, so that front() is the minimum and back() the maximum below.
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) {
      std::printf("%-34s no samples\n", name);
      return;
    }
    std::printf("%-34s median %8.1f ms   min %8.1f   max %8.1f   (%zu runs)\n", name, Median(), samples.front(),
                samples.back(), samples.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number, and max turns that into one run.
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (FAILED(OleInitialize(nullptr))) return 1;

  std::wstring root = qel::TempFolder() + L"qel-filter-bench-" + std::to_wstring(GetCurrentProcessId());
  std::filesystem::create_directories(std::filesystem::path(root));
  constexpr int kFiles = 10000;
  for (int i = 0; i < kFiles; ++i) {
    // Even numbers become .txt and odd ones .log (file0.txt, file1.log), which gives the 5 000
    // matches the "*.txt" case waits for.
    std::wstring file = root + L"\\file" + std::to_wstring(i) + (i % 2 ? L".log" : L".txt");
    CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  }

  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QelFilterBenchWindow";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"filter bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                                0, 0, 900, 650, nullptr, nullptr, wc.hInstance, nullptr);
  RECT client{};
  GetClientRect(window, &client);
  // The condition never holds, so this just pumps for 100 ms and lets the new window settle before
  // anything is timed.
  PumpUntil([] { return false; }, 100);

  Owner owner;
  qel::TabState state;
  state.FViewMode = 4;
  // Declared after owner and state, so it is destroyed before them.
  TExplorerHost host(owner, state);
  host.Create(window, client, 0);
  qel::unique_pidl folder = qel::PidlFromPath(root);
  host.CreateBrowser(folder.get());
  // The list is looked up at every call because a rebuild may replace it. -1 stands for no list,
  // so that a missing view is not taken for the empty one that the hidden case expects.
  auto count = [&] {
    HWND list = ListOf(host.hwnd());
    return list ? static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : -1;
  };
  // The first fill is waited for but not timed, which keeps its cost out of the first case's
  // samples.
  PumpUntil([&] { return owner.completed > 0 && count() == kFiles; });

  struct Case {
    Series series;
    std::u16string filter;
    bool hide;
    // The item count at which the rebuilt view is taken as full.
    int shown;
  } cases[] = {
      {{"no filter (10000 shown)"}, u"", false, kFiles},
      {{"*.txt;*.log shown (10000 shown)"}, u"*.txt;*.log", false, kFiles},
      {{"*.txt shown (5000 shown)"}, u"*.txt", false, kFiles / 2},
      {{"*.txt;*.log hidden (0 shown)"}, u"*.txt;*.log", true, 0},
  };
  for (int run = 0; run < runs; ++run) {
    // The cases take turns within a run, so a slow spell of the machine is spread over them
    // instead of falling on one.
    for (Case& c : cases) {
      // Set before the clock starts, so the time of this call is not in the sample.
      host.SetFilter(c.filter, c.hide);
      int before = owner.completed;
      double start = NowMs();
      // A new view of the folder: the browser fills it, asking the filter for each item.
      host.RecreateBrowser(L"");
      // The count alone is not enough: going from no filter to "*.txt;*.log" shown, the old view
      // already has the expected 10 000 items. The location change alone does not show that the
      // items are in. A timeout leaves no sample.
      if (PumpUntil([&] { return owner.completed > before && count() == c.shown; }))
        c.series.samples.push_back(NowMs() - start);
    }
  }
  for (Case& c : cases) c.series.Print();
  double plain = cases[0].series.Median(), plainMin = cases[0].series.Min();
  // A zero here means the unfiltered case has no samples, and then there is nothing to divide by.
  if (plain > 0 && plainMin > 0) {
    std::printf("filtered / plain, medians: every file shown %.2f, half shown %.2f, none shown %.2f\n",
                cases[1].series.Median() / plain, cases[2].series.Median() / plain, cases[3].series.Median() / plain);
    std::printf("filtered / plain, fastest: every file shown %.2f, half shown %.2f, none shown %.2f\n",
                cases[1].series.Min() / plainMin, cases[2].series.Min() / plainMin, cases[3].series.Min() / plainMin);
  }

  DestroyWindow(window);
  std::error_code ignored;
  // With an error code, a file that cannot be deleted is reported there instead of throwing.
  std::filesystem::remove_all(std::filesystem::path(root), ignored);
  return 0;
}
