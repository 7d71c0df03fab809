// The soaks' driver, run under Wine by scripts/soak.sh against the real program.
//   qel_soak.exe act SEED LOG TREE      drives the running window with seeded random
//                                       actions until its process is gone, appending what
//                                       the window shows to LOG whenever it changes
//   qel_soak.exe check LOG KILLED TREE  after a kill (KILLED: Unix time in ms) and a
//                                       restart: the window's tabs against LOG, and the
//                                       stores whole; one line per mismatch, exit 1 on any
//   qel_soak.exe leaks TREE [SCALE]     starts the program, repeats what long use does and
//                                       prints the process's handles, objects and private
//                                       memory before and after; exit 1 beyond the bounds
// TREE is a folder the driver fills with folders and files to visit.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../e2e/AppDriver.h"
#include "app/Commands.h"
#include "favourites/FavouriteStore.h"
#include "navigation/HistoryList.h"
#include "navigation/SearchBox.h"
#include "navigation/SearchBuilder.h"
#include "settings/Win32Registry.h"
#include "shell/Files.h"
#include "tabsets/ExitSession.h"
#include "tabsets/SessionStore.h"
#include "tabsets/TabsetFormat.h"
#include "win/Text.h"

using namespace qel;
using namespace qel::test;

namespace {

const wchar_t* const kFolders[] = {L"Amber", L"Birch", L"Cedar", L"Delta", L"Ember", L"Flint", L"Grove", L"Heath"};
const wchar_t* const kSubfolders[] = {L"one", L"two", L"three"};

void MakeTree(const std::wstring& tree) {
  CreateDirectoryW(tree.c_str(), nullptr);
  for (const wchar_t* folder : kFolders) {
    std::wstring path = tree + L"\\" + folder;
    CreateDirectoryW(path.c_str(), nullptr);
    for (const wchar_t* sub : kSubfolders) CreateDirectoryW((path + L"\\" + folder + L" " + sub).c_str(), nullptr);
    for (const wchar_t* file : {L"\\notes.txt", L"\\photo.jpg", L"\\report.doc"}) {
      HANDLE h = CreateFileW((path + file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
  }
}

std::wstring TabsetPath(const std::wstring& tree) { return tree + L"\\soak.xtabs"; }

long long NowMs() {
  FILETIME ft{};
  GetSystemTimeAsFileTime(&ft);
  ULARGE_INTEGER t{{ft.dwLowDateTime, ft.dwHighDateTime}};
  return static_cast<long long>(t.QuadPart / 10000 - 11644473600000LL);
}

HWND FindMain() {
  std::vector<HWND> windows = AllMainWindows();
  return windows.empty() ? nullptr : windows.front();
}

// What the window shows: its tabs left to right, then its title (the selected tab's)
// without the filter's mark: a tab's filter is never stored, so no restart brings it back.
std::wstring StateOf(HWND main) {
  std::wstring state;
  for (const std::wstring& text : TabTexts(main)) state += text + L"|";
  std::wstring title = WindowText(main);
  if (size_t mark = title.find(L" (Filtered)"); mark != std::wstring::npos) title.erase(mark, 11);
  return state + L"#" + title;
}

bool Send(HWND main, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(main, msg, wp, lp, SMTO_NORMAL, 5000, &result) != 0;
}

void SendAtom(HWND main, UINT msg, const std::wstring& path) {
  ATOM atom = GlobalAddAtomW(path.c_str());
  if (!Send(main, msg, atom, 0)) GlobalDeleteAtom(atom);
}

// Types into a dialog of the program that a command brought up, then presses Enter; the
// question whether to replace a file, when it comes, is answered yes.
void AnswerDialog(DWORD pid, const wchar_t* title, const std::wstring& text) {
  HWND dialog = WaitForDialogTitled(pid, title, 5000);
  if (!dialog) return;
  SetForegroundWindow(dialog);
  WaitUntil([&] { return GetForegroundWindow() == dialog; }, 3000);
  if (!text.empty()) TypeText(text);
  PressKey(VK_RETURN);
  WaitUntil([&] {
    for (HWND w : TopLevelWindowsOf(pid, L"#32770"))
      if (IsWindowVisible(w) && Contains(ChildTexts(w), L"&Yes")) {
        SendMessageW(w, WM_COMMAND, IDYES, 0);
        return true;
      }
    return !IsWindow(dialog) || !IsWindowVisible(dialog);
  }, 5000);
}

// One of the things a user does, picked by the generator.
void Act(HWND main, std::mt19937& random, const std::wstring& tree, int& favourites) {
  DWORD pid = ProcessOf(main);
  auto folder = [&] {
    std::wstring path = tree + L"\\" + kFolders[random() % std::size(kFolders)];
    if (random() % 2) {
      std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
      path += L"\\" + name + L" " + kSubfolders[random() % std::size(kSubfolders)];
    }
    return path;
  };
  switch (random() % 12) {
    case 0:
    case 1: SendAtom(main, QM_OPENTABATOM, folder()); break;
    case 2:
    case 3: SendAtom(main, QM_NAVIGATEATOM, folder()); break;
    case 4: Send(main, QM_GOUP, 0, 0); break;
    case 5:
      if (TabTexts(main).size() > 1) PostMessageW(main, WM_COMMAND, kCmdCloseTab, 0);
      break;
    case 6:
      if (Foreground(main)) PressKey(VK_TAB, true);
      break;
    case 7:
      if (Foreground(main)) PressKey(VK_LEFT, false, false, true);
      break;
    case 8:
      PostMessageW(main, WM_COMMAND, kCmdAddThisFolder, 0);
      AnswerDialog(pid, L"Add Favorite", L"soak " + std::to_wstring(++favourites));
      break;
    case 9:
      if (Foreground(main)) PressKey(VK_F12);
      AnswerDialog(pid, L"Save Tabset", TabsetPath(tree));
      break;
    case 10:
      PostMessageW(main, WM_COMMAND, kCmdOptions, 0);
      AnswerDialog(pid, L"Options", L"");
      break;
    case 11:
      if (random() % 2) {
        PostMessageW(main, WM_COMMAND, kCmdCustomFilter, 0);
        AnswerDialog(pid, L"Custom Filter", L"*.txt");
      } else {
        PostMessageW(main, WM_COMMAND, kCmdClearFilter, 0);
      }
      break;
  }
}

int ActMode(unsigned seed, const std::wstring& log, const std::wstring& tree) {
  MakeTree(tree);
  std::mt19937 random(seed);
  HWND main = nullptr;
  WaitUntil([&] { return (main = FindMain()) != nullptr; });
  if (!main) return 1;
  FILE* out = _wfopen(log.c_str(), L"ab");
  if (!out) return 1;
  std::wstring last;
  int favourites = static_cast<int>(seed % 100000) * 100;
  auto record = [&] {
    if (!IsWindow(main)) return false;
    std::wstring state = StateOf(main);
    if (state != last && IsWindow(main)) {
      std::fprintf(out, "%lld\t%s\n", NowMs(), ToUtf8(ToU16(state)).c_str());
      std::fflush(out);
      last = state;
    }
    return true;
  };
  while (IsWindow(main)) {
    Act(main, random, tree, favourites);
    // What the action changed, once the window has taken it.
    InputTaken(main, 3000);
    if (!record()) break;
    for (int i = 0; i < 3 && record(); ++i) Sleep(random() % 120);
  }
  std::fclose(out);
  return 0;
}

struct LogLine {
  long long ms;
  std::wstring state;
};

std::vector<LogLine> ReadLog(const std::wstring& log) {
  std::vector<LogLine> lines;
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(log);
  if (!bytes) return lines;
  std::string text(bytes->begin(), bytes->end());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    std::string line = text.substr(start, end - start);
    size_t tab = line.find('\t');
    if (tab != std::string::npos) lines.push_back({std::atoll(line.substr(0, tab).c_str()), ToWide(FromUtf8(line.substr(tab + 1)))});
    start = end + 1;
  }
  return lines;
}

int CheckMode(const std::wstring& log, long long killed, const std::wstring& tree) {
  int mismatches = 0;
  auto mismatch = [&](const std::string& what) {
    std::printf("mismatch: %s\n", what.c_str());
    ++mismatches;
  };
  // The window comes back with its tabs; it has settled once two looks agree.
  HWND main = nullptr;
  std::wstring state;
  bool settled = WaitUntil([&] {
    main = FindMain();
    if (!main || TabTexts(main).empty() || !InputTaken(main, 3000)) return false;
    std::wstring first = StateOf(main);
    Sleep(300);
    state = StateOf(main);
    return state == first && state.find(L"|#") != std::wstring::npos;
  }, 30000);
  if (!settled) {
    mismatch("no window came back");
    return 1;
  }
  std::vector<LogLine> lines = ReadLog(log);
  // Accepted: what it showed 1.5 s before the kill, or anything it showed after that.
  size_t from = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].ms <= killed - 1500) from = i;
  bool found = lines.empty();
  for (size_t i = from; i < lines.size(); ++i) found = found || lines[i].state == state;
  if (!found) {
    std::string shown;
    for (size_t i = from; i < lines.size(); ++i)
      shown += " [" + std::to_string(lines[i].ms - killed) + " ms] " + ToUtf8(ToU16(lines[i].state));
    mismatch("tabs " + ToUtf8(ToU16(state)) + " are none of those shown from 1.5 s before the kill:" + shown);
  }

  Win32Registry registry;
  // Favourites: every value a folder's text or a group that decodes whole.
  if (auto key = registry.OpenKey(kFavouritesKey)) {
    for (const std::u16string& name : key->ValueNames()) {
      std::optional<RegistryValue> value = key->Read(name);
      if (!value) continue;
      if (value->kind == ValueKind::String) {
        if (value->text.empty()) mismatch("favourite " + ToUtf8(name) + " is empty");
      } else if (value->kind == ValueKind::Binary) {
        FolderGroup group = DecodeFolderGroup(value->bytes);
        if (group.truncated || group.skippedRecords) mismatch("favourite group " + ToUtf8(name) + " is cut");
      } else {
        mismatch("favourite " + ToUtf8(name) + " is of another type");
      }
    }
  }
  // The history: numbered from 0 without a gap, every entry a text.
  if (auto key = registry.OpenKey(kHistoryKey)) {
    std::vector<std::u16string> names = key->ValueNames();
    for (size_t i = 0; i < names.size(); ++i) {
      std::optional<std::u16string> entry = key->ReadString(ToU16(std::to_wstring(i)));
      if (!entry || entry->empty()) mismatch("history entry " + std::to_string(i) + " of " + std::to_string(names.size()) + " is missing");
    }
  }
  // The saved tabset: whole, and nothing left beside it.
  if (std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(TabsetPath(tree))) {
    std::optional<TabsetContents> contents = DecodeTabset(*bytes);
    if (!contents || contents->truncated || contents->skippedEntries || contents->entries.empty())
      mismatch("the saved tabset is not whole");
  }
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW((tree + L"\\~*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    mismatch("a file is left beside the tabset: " + ToUtf8(ToU16(data.cFileName)));
    FindClose(find);
  }
  // The records a restart reads: each live record and the exit session readable whole.
  for (const std::u16string& name : LiveRecordNames(registry)) {
    std::optional<SessionRecord> record = ReadSession(registry, LiveRecordPath(name), WithBounds::kYes);
    if (record && !record->folders.empty())
      for (const std::u16string& folder : record->folders)
        if (folder.empty()) mismatch("live record " + ToUtf8(name) + " has a tab without a folder");
  }
  if (registry.OpenKey(kExitSessionKey) && !ReadExitSession(registry)) mismatch("the exit session cannot be read");
  return mismatches ? 1 : 0;
}

HWND SearchEditOf(HWND main) {
  HWND found = nullptr;
  EnumChildWindows(
      main,
      [](HWND child, LPARAM lp) -> BOOL {
        if (ClassOf(child) != L"TQelAeroEdit" || GetDlgCtrlID(child) != static_cast<int>(SearchBox::kEditId)) return TRUE;
        *reinterpret_cast<HWND*>(lp) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

struct Usage {
  DWORD handles = 0, gdi = 0, user = 0;
  SIZE_T privateBytes = 0;
  // Wine reports none of the above for another process: scripts/soak.sh answers with
  // what Linux knows of the program's process (its private memory, its open files and its
  // threads), through two files in TREE's folder.
  std::string linux;
};

std::string AskLinux(const std::wstring& tree) {
  std::wstring folder = tree.substr(0, tree.find_last_of(L'\\') + 1);
  std::wstring request = folder + L"measure.request", answer = folder + L"measure.answer";
  DeleteFileW(answer.c_str());
  HANDLE file = CreateFileW(request.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  CloseHandle(file);
  std::optional<std::vector<uint8_t>> bytes;
  WaitUntil([&] { return (bytes = ReadWholeFile(answer)).has_value() && !bytes->empty() && bytes->back() == '\n'; }, 10000);
  DeleteFileW(answer.c_str());
  return bytes ? std::string(bytes->begin(), bytes->end() - 1) : std::string();
}

Usage UsageOf(HANDLE process, const std::wstring& tree) {
  Usage usage;
  usage.linux = AskLinux(tree);
  if (!GetProcessHandleCount(process, &usage.handles)) std::fprintf(stderr, "no handle count: %lu\n", GetLastError());
  usage.gdi = GetGuiResources(process, GR_GDIOBJECTS);
  usage.user = GetGuiResources(process, GR_USEROBJECTS);
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters)))
    usage.privateBytes = counters.PrivateUsage;
  else
    std::fprintf(stderr, "no memory counters: %lu\n", GetLastError());
  return usage;
}

int LeaksMode(const std::wstring& tree, int scale) {
  MakeTree(tree);
  RunningProgram program(Quoted(tree));
  HWND main = program.WaitForMainWindow();
  if (!main) {
    std::fprintf(stderr, "the program showed no window\n");
    return 1;
  }
  WaitUntil([&] { return WaitForBarButton(main, L"F&avorites", 1000) != nullptr; });
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.id());
  if (!process) std::fprintf(stderr, "the program's process cannot be opened: %lu\n", GetLastError());
  DWORD pid = program.id();
  auto folder = [&](int i) { return tree + L"\\" + kFolders[i % std::size(kFolders)]; };
  auto openClose = [&](int i) {
    SendAtom(main, QM_OPENTABATOM, folder(i));
    WaitUntil([&] { return TabTexts(main).size() == 2; }, 5000);
    PostMessageW(main, WM_COMMAND, kCmdCloseTab, 0);
    WaitUntil([&] { return TabTexts(main).size() == 1; }, 5000);
  };
  auto navigate = [&](int i) {
    SendAtom(main, QM_NAVIGATEATOM, folder(i));
    WaitForTitle(main, Title(kFolders[i % std::size(kFolders)]), 5000);
  };
  auto options = [&] {
    PostMessageW(main, WM_COMMAND, kCmdOptions, 0);
    HWND dialog = WaitForDialogTitled(pid, L"Options", 5000);
    if (dialog) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    WaitUntil([&] { return !IsWindow(dialog); }, 5000);
  };
  int menusShown = 0;
  auto menus = [&](int i) {
    HWND button = i % 2 ? WaitForBarButton(main, L"F&avorites", 5000) : ShownBarButton(main, L"tree");
    if (!button) return;
    RECT r{};
    GetClientRect(button, &r);
    Foreground(main);
    ClickWindow(button, i % 2 ? 5 : r.right - 5, 5);
    if (WaitUntil([&] { return ShownMenuWindow(pid) != nullptr; }, 5000)) ++menusShown;
    PressKey(VK_ESCAPE);
    WaitUntil([&] { return ShownMenuWindow(pid) == nullptr; }, 5000);
  };
  // The search box's words set and Enter given to it as messages: the keyboard's focus
  // cannot be relied on across a thousand repetitions here.
  auto search = [&](int i) {
    navigate(0);
    PostMessageW(main, WM_COMMAND, kCmdToggleSearch, 0);
    HWND edit = nullptr;
    WaitUntil([&] { return (edit = SearchEditOf(main)) != nullptr && IsWindowVisible(edit); }, 5000);
    if (!edit) return;
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(i % 2 ? L"notes" : L"report"));
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    WaitUntil([&] { return WindowText(main).find(L"Search Results") != std::wstring::npos; }, 5000);
  };
  auto round = [&](int scale) {
    auto phase = [&](const char* what, int count, const std::function<void(int)>& step) {
      ULONGLONG start = GetTickCount64();
      for (int i = 0; i < count; ++i) step(i);
      std::fprintf(stderr, "%5d %-28s %6llu ms, %zu tabs\n", count, what, GetTickCount64() - start, TabTexts(main).size());
    };
    phase("tab open/close cycles", 5 * scale, openClose);
    phase("navigations", 5 * scale, navigate);
    phase("options dialogs", scale, [&](int) { options(); });
    phase("menu and crumb drop-downs", scale, menus);
    phase("searches", scale, search);
    navigate(0);
    InputTaken(main);
  };
  // A first round fills what the program keeps by design (icons, the shell's caches). The
  // crumb drop-downs are the arrow menus of the crumb of TREE, which every folder visited is in.
  round(4);
  Usage before = UsageOf(process, tree);
  round(scale);
  Usage after = UsageOf(process, tree);
  std::printf("menus and drop-downs shown: %d\n", menusShown);
  std::printf("                 before      after     growth\n");
  std::printf("handles     %10lu %10lu %10ld\n", before.handles, after.handles, long(after.handles) - long(before.handles));
  std::printf("GDI objects %10lu %10lu %10ld\n", before.gdi, after.gdi, long(after.gdi) - long(before.gdi));
  std::printf("USER objects%10lu %10lu %10ld\n", before.user, after.user, long(after.user) - long(before.user));
  std::printf("private KB  %10zu %10zu %10lld\n", before.privateBytes / 1024, after.privateBytes / 1024,
              (static_cast<long long>(after.privateBytes) - static_cast<long long>(before.privateBytes)) / 1024);
  std::printf("as Linux sees the process (private KB, open files, threads): before %s, after %s\n",
              before.linux.c_str(), after.linux.c_str());
  long long linuxGrowth = 0;
  int objectsGrowth = 0;
  {
    long long b1 = 0, a1 = 0;
    int b2 = 0, a2 = 0, b3 = 0, a3 = 0;
    if (std::sscanf(before.linux.c_str(), "%lld %d %d", &b1, &b2, &b3) == 3 &&
        std::sscanf(after.linux.c_str(), "%lld %d %d", &a1, &a2, &a3) == 3) {
      linuxGrowth = (a1 - b1) * 1024;
      objectsGrowth = (a2 - b2) + (a3 - b3);
    }
  }
  bool ok = linuxGrowth <= (1 << 20) && objectsGrowth <= 50 && long(after.handles) - long(before.handles) <= 50 && long(after.gdi) - long(before.gdi) <= 50 &&
            long(after.user) - long(before.user) <= 50 &&
            static_cast<long long>(after.privateBytes) - static_cast<long long>(before.privateBytes) <= (1 << 20);
  std::printf("%s\n", ok ? "within the bounds (1 MB, 50 objects)" : "beyond the bounds (1 MB, 50 objects)");
  CloseHandle(process);
  PostMessageW(main, WM_CLOSE, 0, 0);
  program.WaitForExit();
  return ok ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == L"act") return ActMode(static_cast<unsigned>(std::wcstoul(args[1].c_str(), nullptr, 10)), args[2], args[3]);
  if (args.size() == 4 && args[0] == L"check") return CheckMode(args[1], std::wcstoll(args[2].c_str(), nullptr, 10), args[3]);
  if ((args.size() == 2 || args.size() == 3) && args[0] == L"leaks")
    return LeaksMode(args[1], args.size() == 3 ? std::max(1, _wtoi(args[2].c_str())) : 100);
  std::fprintf(stderr, "usage: qel_soak.exe act SEED LOG TREE | check LOG KILLED TREE | leaks TREE\n");
  return 2;
}
