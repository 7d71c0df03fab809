// Times the search the program runs itself where the shell cannot run a saved search,
// against the floor: a plain recursive listing of the same tree (FindFirstFileEx, the
// same flags, each name copied). The tree is made once under the temporary folder:
// 10 x 10 x 10 folders of `per-folder` files each (100 000 files by default), one file
// in a thousand named "invoice N.pdf". Each round lists the tree, then runs the search
// for "invoice" (100 matches, a shortcut each) and for "zzz" (no match), and notes when
// the first match reached the window and when the walk ended. Prints medians.
// Usage: qel_search_bench.exe [rounds] [per-folder]
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "navigation/SavedSearchRunner.h"
#include "navigation/SavedSearches.h"
#include "navigation/SearchBuilder.h"
#include "navigation/SearchMatcher.h"
#include "shell/Files.h"
#include "win/Handles.h"

namespace {

constexpr UINT kProgressMessage = WM_APP + 7;

double NowMs() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void Touch(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// The tree, made once: a marker file holds the count it was made with.
std::wstring MakeTree(int perFolder) {
  std::wstring root = qel::TempFolder() + L"qel-search-bench-" + std::to_wstring(perFolder);
  std::wstring marker = root + L"\\done";
  if (qel::FileExists(marker)) return root;
  std::printf("making the tree (%d files)...\n", perFolder * 1000);
  int n = 0;
  for (int a = 0; a < 10; ++a)
    for (int b = 0; b < 10; ++b)
      for (int c = 0; c < 10; ++c) {
        std::wstring folder = root + L"\\top" + std::to_wstring(a) + L"\\mid" + std::to_wstring(b) + L"\\leaf" +
                              std::to_wstring(c);
        SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
        for (int i = 0; i < perFolder; ++i, ++n) {
          std::wstring name = n % 1000 == 7 ? L"invoice " + std::to_wstring(n) + L".pdf"
                                            : L"file" + std::to_wstring(n) + L".txt";
          Touch(folder + L"\\" + name);
        }
      }
  Touch(marker);
  return root;
}

// The floor: every entry of the tree, its name copied as the search copies it.
size_t PlainListing(const std::wstring& root) {
  size_t count = 0;
  std::vector<std::wstring> folders{root};
  while (!folders.empty()) {
    std::wstring folder = std::move(folders.back());
    folders.pop_back();
    WIN32_FIND_DATAW data;
    qel::unique_find find(FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) continue;
    do {
      const wchar_t* name = data.cFileName;
      if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
      std::wstring path = folder + L"\\" + name;
      ++count;
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        folders.push_back(std::move(path));
    } while (FindNextFileW(find.get(), &data));
  }
  return count;
}

struct SearchTimes {
  double firstMatchMs = -1;
  double totalMs = 0;
  size_t matches = 0;
};

SearchTimes RunSearch(HWND window, const std::wstring& root, const std::wstring& query) {
  std::string file = qel::SavedSearchFileText(
      qel::BuildQueryLines(std::u16string(query.begin(), query.end()), u"bench", u"C:\\bench"));
  std::optional<qel::ParsedSavedSearch> parsed = qel::ParseSavedSearch(qel::FromUtf8(file));
  std::wstring results = qel::TempFolder() + L"qel-search-bench-results";
  qel::MakeEmptyFolder(results);
  qel::SavedSearchRunner runner(window, kProgressMessage);
  SearchTimes times;
  bool finished = false;
  double start = NowMs();
  runner.Queue(1, parsed->condition, root, results, L"");
  while (!finished) {
    MSG msg;
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
    if (msg.message != kProgressMessage) {
      DispatchMessageW(&msg);
      continue;
    }
    for (const auto& progress : runner.TakeProgress()) {
      if (!progress.added.empty() && times.firstMatchMs < 0) times.firstMatchMs = NowMs() - start;
      times.matches += progress.added.size();
      finished = finished || progress.finished;
    }
  }
  times.totalMs = NowMs() - start;
  qel::DeleteFolderTree(results);
  return times;
}

// What one shortcut costs, made three ways.
void LinkCosts(const std::wstring& root) {
  std::wstring folder = qel::TempFolder() + L"qel-search-bench-links";
  std::wstring target = root + L"\\top0\\mid0\\leaf0\\invoice 7.pdf";
  for (int way = 0; way < 3; ++way) {
    qel::MakeEmptyFolder(folder);
    IShellLinkW* link = nullptr;
    CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void**>(&link));
    IPersistFile* file = nullptr;
    link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    double start = NowMs();
    for (int i = 0; i < 50; ++i) {
      std::wstring path = folder + L"\\l" + std::to_wstring(i) + L".lnk";
      if (way == 0) {
        link->SetPath(target.c_str());
      } else if (way == 1) {
        LPITEMIDLIST pidl = SHSimpleIDListFromPath(target.c_str());
        link->SetIDList(pidl);
        CoTaskMemFree(pidl);
      }
      if (way < 2) {
        file->Save(path.c_str(), TRUE);
      } else {
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        DWORD w = 0;
        WriteFile(h, target.data(), 200, &w, nullptr);
        CloseHandle(h);
      }
    }
    std::printf("link way %d: %.2f ms each\n", way, (NowMs() - start) / 50);
    file->Release();
    link->Release();
  }
  qel::DeleteFolderTree(folder);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int rounds = argc > 1 ? _wtoi(argv[1]) : 5;
  int perFolder = argc > 2 ? _wtoi(argv[2]) : 100;
  OleInitialize(nullptr);
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  std::wstring root = MakeTree(perFolder);
  size_t entries = PlainListing(root);  // warms the caches
  if (argc > 3) {
    LinkCosts(root);
    return 0;
  }
  std::printf("tree: %zu entries\n", entries);
  std::vector<double> listing, matchFirst, matchTotal, noneTotal;
  size_t matches = 0;
  for (int round = 0; round < rounds; ++round) {
    double start = NowMs();
    PlainListing(root);
    listing.push_back(NowMs() - start);
    SearchTimes some = RunSearch(window, root, L"invoice");
    matchFirst.push_back(some.firstMatchMs);
    matchTotal.push_back(some.totalMs);
    matches = some.matches;
    noneTotal.push_back(RunSearch(window, root, L"zzz").totalMs);
  }
  double floor = Median(listing);
  std::printf("plain recursive listing:            %8.1f ms\n", floor);
  std::printf("search \"invoice\" (%zu matches): first match %6.1f ms, whole walk %8.1f ms (%.2f x listing)\n",
              matches, Median(matchFirst), Median(matchTotal), Median(matchTotal) / floor);
  std::printf("search \"zzz\" (no match):          whole walk %8.1f ms (%.2f x listing)\n", Median(noneTotal),
              Median(noneTotal) / floor);
  return 0;
}
