// The view filter's mask matcher against the platform's own PathMatchSpecW, on the same
// real file names and the same masks, timed in one run. Usage:
//   filter_mask_bench [folder]     (default Z:\usr, the Linux tree under Wine)
// Reads every file name below the folder (at least 100 000 are wanted), then for each
// mask times both matchers over all names, best of several rounds, and prints
// nanoseconds per name, the speed-up and whether both agreed on every name.
#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "host/FileMask.h"
#include "win/Handles.h"

namespace {

void CollectNames(const std::wstring& folder, std::vector<std::wstring>& names, size_t limit) {
  WIN32_FIND_DATAW data;
  qel::unique_find find(FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!find) return;
  std::vector<std::wstring> subfolders;
  do {
    std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) subfolders.push_back(folder + L"\\" + name);
    } else {
      names.push_back(name);
    }
  } while (names.size() < limit && FindNextFileW(find.get(), &data));
  for (const auto& sub : subfolders) {
    if (names.size() >= limit) break;
    CollectNames(sub, names, limit);
  }
}

template <typename Match>
double BestNanosPerName(const std::vector<std::wstring>& names, Match match, size_t& matches) {
  constexpr int kRounds = 5;
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    size_t count = 0;
    auto start = std::chrono::steady_clock::now();
    for (const std::wstring& name : names) count += match(name) ? 1 : 0;
    auto elapsed = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, elapsed / static_cast<double>(names.size()));
    matches = count;
  }
  return best;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring folder = argc > 1 ? argv[1] : L"Z:\\usr";
  std::vector<std::wstring> names;
  CollectNames(folder, names, 400000);
  std::printf("names: %zu (from %ls)\n", names.size(), folder.c_str());
  if (names.size() < 100000) std::printf("warning: fewer than 100000 names\n");

  const wchar_t* masks[] = {L"*.txt", L"*.cpp;*.h;*.c", L"a?c*", L"*report*2009*"};
  std::printf("%-16s %12s %12s %8s %10s %10s %s\n", "mask", "ours ns", "shlwapi ns", "speedup", "ours hits",
              "shlwapi hits", "agree");
  double oursTotal = 0, theirsTotal = 0;
  for (const wchar_t* mask : masks) {
    qel::FileMaskList compiled(std::u16string_view(reinterpret_cast<const char16_t*>(mask), wcslen(mask)));
    size_t ourHits = 0, theirHits = 0;
    double ours = BestNanosPerName(
        names,
        [&](const std::wstring& name) {
          return compiled.Matches(std::u16string_view(reinterpret_cast<const char16_t*>(name.data()), name.size()));
        },
        ourHits);
    double theirs = BestNanosPerName(names, [&](const std::wstring& name) { return PathMatchSpecW(name.c_str(), mask) != FALSE; },
                                     theirHits);
    size_t disagree = 0;
    for (const std::wstring& name : names) {
      bool a = compiled.Matches(std::u16string_view(reinterpret_cast<const char16_t*>(name.data()), name.size()));
      bool b = PathMatchSpecW(name.c_str(), mask) != FALSE;
      disagree += a != b;
    }
    oursTotal += ours;
    theirsTotal += theirs;
    std::printf("%-16ls %12.1f %12.1f %7.1fx %10zu %12zu %s (%zu differ)\n", mask, ours, theirs, theirs / ours, ourHits,
                theirHits, disagree == 0 ? "yes" : "no", disagree);
  }
  std::printf("all masks: ours %.1f ns, shlwapi %.1f ns per name and mask: %.1fx\n", oursTotal / 4, theirsTotal / 4,
              theirsTotal / oursTotal);
  return 0;
}
