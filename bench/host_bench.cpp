// Times the explorer host in one process: a new host to a populated folder view (the first
// and a further one), a rebuild at the same folder (what a pane toggle costs), and how
// long a tab takes to follow a folder renamed through the file system. Prints median,
// min and max of each over several runs.
// Usage: qel_host_bench.exe [runs]
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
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

// Seconds since an arbitrary start, scaled to milliseconds. Callers subtract two readings.
double NowMs() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Keeps the windows of this thread working while it waits. False means the time ran out with
// done() still not true; the timing code then drops that sample.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 15000) {
  ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    if (GetTickCount64() >= end) return false;
    // Waits for input, but about 5 ms at most, so a condition met without a message may be seen
    // that much late. Short samples carry this error.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// The first list view among all descendants of the host, or null if it has none yet.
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

// Needs the exact count, so a half-filled view does not pass, and neither does a host without a
// list.
bool Populated(const TExplorerHost& host, int items) {
  HWND list = ListOf(host.hwnd());
  return list && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == items;
}

// Compares the folder the host says it is in, not what its view shows. The rename test uses it
// both to see the tab arrive and to see it follow.
bool At(const TExplorerHost& host, const std::wstring& path) {
  return qel::SamePath(qel::PathFromPidl(host.FolderPidl()), path);
}

// Owns the hosts of one run together with their tab states, and answers HostsInTabOrder in the
// order they were added.
class Owner final : public qel::HostOwner {
 public:
  TExplorerHost* OpenTab(LPCITEMIDLIST, const std::wstring&, int) override { return nullptr; }
  void HostCaptionChanged(TExplorerHost&, const std::wstring&, int) override {}
  void HostLocationChanged(TExplorerHost&) override {}
  void HostVisited(TExplorerHost&, LPCITEMIDLIST) override {}
  void SetSearchText(const std::wstring&) override {}
  std::vector<TExplorerHost*> HostsInTabOrder() override {
    std::vector<TExplorerHost*> result;
    for (auto& h : hosts) result.push_back(h.get());
    return result;
  }
  void PlayNavigationSound() override {}
  // State and host are separate heap objects, so references to them stay valid when the vectors
  // grow. The state is made first because the host's constructor takes it.
  TExplorerHost& Add() {
    states.push_back(std::make_unique<qel::TabState>());
    states.back()->FViewMode = -1;
    hosts.push_back(std::make_unique<TExplorerHost>(*this, *states.back()));
    return *hosts.back();
  }
  std::vector<std::unique_ptr<qel::TabState>> states;
  qel::FolderWatchService& FolderWatcher() override { return watcher; }
  qel::FolderWatchService watcher;
  // Declared last, so the hosts are destroyed first, while the watcher and the tab states still
  // exist.
  std::vector<std::unique_ptr<TExplorerHost>> hosts;
};

struct Series {
  const char* name;
  std::vector<double> samples;
  void Print() {
    if (samples.empty()) {
      std::printf("%-28s no samples\n", name);
      return;
    }
    // Sorting puts the minimum in front and the maximum at the back; of 5 samples the median is
    // index 2.
    std::sort(samples.begin(), samples.end());
    std::printf("%-28s median %7.1f ms   min %7.1f   max %7.1f   (%zu runs)\n", name, samples[samples.size() / 2],
                samples.front(), samples.back(), samples.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (FAILED(OleInitialize(nullptr))) return 1;

  std::wstring root = qel::TempFolder() + L"qel-host-bench-" + std::to_wstring(GetCurrentProcessId());
  std::filesystem::create_directories(std::filesystem::path(root + L"\\Sub"));
  constexpr int kFiles = 200;
  for (int i = 0; i < kFiles; ++i) {
    std::wstring file = root + L"\\file" + std::to_wstring(i) + L".txt";
    CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  }
  // The files plus the folder Sub: 201 items in the view.
  const int items = kFiles + 1;

  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QelHostBenchWindow";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"host bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                                0, 0, 900, 650, nullptr, nullptr, wc.hInstance, nullptr);
  RECT client{};
  GetClientRect(window, &client);
  PumpUntil([] { return false; }, 100);

  Series first{"first host to populated view"}, further{"further host"}, rebuild{"rebuild at same folder"},
      rename{"follow a rename"}, destroy{"destroy a host"};
  qel::unique_pidl folder = qel::PidlFromPath(root);
  for (int run = 0; run < runs; ++run) {
    // A new owner for each run, so tab 0 is again a host with no other beside it. "First" means
    // first in its run, not first in the process.
    Owner owner;
    for (int tab = 0; tab < 2; ++tab) {
      double start = NowMs();
      TExplorerHost& host = owner.Add();
      host.Create(window, client, tab);
      host.CreateBrowser(folder.get());
      // The clock covers constructing the host, its window and its browser, up to the full item
      // count.
      if (PumpUntil([&] { return Populated(host, items); })) (tab == 0 ? first : further).samples.push_back(NowMs() - start);
    }
    // Stays valid after the pop_back below, which removes the second host and not this one.
    TExplorerHost& host = *owner.hosts.front();
    double start = NowMs();
    host.RecreateBrowser(L"");
    if (PumpUntil([&] { return Populated(host, items); })) rebuild.samples.push_back(NowMs() - start);
    start = NowMs();
    // Destroys the further host before returning, so no pumping is needed to time it. Its tab
    // state stays in the owner until the run ends.
    owner.hosts.pop_back();
    destroy.samples.push_back(NowMs() - start);

    // A tab in Sub follows Sub's rename.
    std::wstring from = root + L"\\Sub", to = root + L"\\Renamed";
    qel::unique_pidl sub = qel::PidlFromPath(from);
    host.BrowseTo(sub.get());
    // The rename has to wait until the host reports a watched folder as well as the new location;
    // a rename made before that might go unnoticed.
    if (PumpUntil([&] { return At(host, from) && !host.WatchedFolder().empty(); })) {
      start = NowMs();
      // The clock includes the move itself. If the move fails, the wait is skipped and no sample
      // is kept.
      if (MoveFileW(from.c_str(), to.c_str()) && PumpUntil([&] { return At(host, to); }))
        rename.samples.push_back(NowMs() - start);
      // Puts the name back, so that the next run finds Sub again.
      MoveFileW(to.c_str(), from.c_str());
    }
  }
  first.Print();
  further.Print();
  rebuild.Print();
  rename.Print();
  destroy.Print();

  DestroyWindow(window);
  std::error_code ignored;
  // The error code overload keeps a failed deletion from throwing after the results are printed.
  std::filesystem::remove_all(std::filesystem::path(root), ignored);
  return 0;
}
