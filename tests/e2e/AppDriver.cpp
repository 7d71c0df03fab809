/*
 * Launches the program under test as a separate process and drives it from outside through window
 * handles, posted clicks, synthesized keys and registry values. Windows are looked up afresh by
 * class, process and visibility, and the waiting functions repeat such a lookup through WaitUntil
 * until it holds or the time runs out. Keys reach whichever window is in the foreground, so
 * Foreground comes before PressKey and the typing functions, while clicks are posted to a given
 * window. Both end in Settle, which lets the receiving thread catch up before the next step.
 * RemoteRecord serves control messages whose pointers must be valid in the other process.
 */
#include "AppDriver.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>

#include "shell/Files.h"

namespace qel::test {

std::wstring ProgramPath() { return ExecutableFolder() + L"QelExplorer.exe"; }

std::wstring StandInProgramPath() {
  std::wstring relative = ExecutableFolder() + L"..\\standin\\QelExplorer.exe";
  wchar_t full[MAX_PATH] = {};
  DWORD length = GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
  // With too small a buffer GetFullPathNameW returns the size it needs, not the length written, so
  // a result of MAX_PATH or more means `full` holds no path. Then, as on failure (0), the
  // unresolved path with its ".." is returned.
  return length > 0 && length < MAX_PATH ? std::wstring(full, length) : relative;
}

std::vector<HWND> TopLevelWindowsOf(DWORD processId, const wchar_t* className) {
  struct Search {
    DWORD pid;
    const wchar_t* cls;
    std::vector<HWND> found;
  } search{processId, className, {}};
  // EnumWindows takes a plain function pointer, so the lambda captures nothing and reaches
  // `search` through the LPARAM. EnumWindows returns only after the last callback, so the local
  // outlives every use.
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        // A null class matches any window of the process. Visibility is not tested here; callers
        // that need a shown window check it themselves.
        if (pid == s->pid && (!s->cls || ClassOf(hwnd) == s->cls)) s->found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring WindowText(HWND hwnd) {
  // A message box's text can be longer than any fixed buffer.
  std::wstring text(std::max(GetWindowTextLengthW(hwnd), 511) + 1, L'\0');
  // GetWindowTextW returns the characters copied without the terminator, so the resize cuts off
  // the unused rest. A reported length of 0 still gets a buffer of 512, one of 600 gets 601; a
  // failed call leaves an empty string.
  text.resize(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size())));
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

// Removes the parent of the key that SetProgramString and SetProgramDword write to, so values a
// test needs must be set after this call.
void ClearProgramRegistry() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel"); }

std::vector<HWND> AllMainWindows() {
  std::vector<HWND> found;
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        if (ClassOf(hwnd) == L"TEHostClientWin" && IsWindowVisible(hwnd))
          reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

DWORD ProcessOf(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  return pid;
}

void KillProcess(DWORD pid) {
  // SYNCHRONIZE is needed for the wait below: TerminateProcess only starts the ending, and without
  // the wait the caller could still find the process's windows. A process that has already gone
  // cannot be opened and is passed over.
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
  if (!process) return;
  TerminateProcess(process, 3);
  WaitForSingleObject(process, 10000);
  CloseHandle(process);
}

// A stand-in main window of the test's own (a running window a second start finds) is
// never taken for the program.
void EndEveryProgram() {
  EnumWindows(
      [](HWND hwnd, LPARAM) -> BOOL {
        // Hidden main windows count here too, unlike in AllMainWindows.
        if (ClassOf(hwnd) == L"TEHostClientWin" && ProcessOf(hwnd) != GetCurrentProcessId()) KillProcess(ProcessOf(hwnd));
        return TRUE;
      },
      0);
}

// Knows only a process id and holds no handle, so unlike RunningProgram::WaitForDialog it does not
// stop early when the process ends: it then waits out the whole timeout and returns null.
HWND WaitForDialogTitled(DWORD pid, const std::wstring& title, DWORD timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND w : TopLevelWindowsOf(pid, L"#32770"))
          if (IsWindowVisible(w) && WindowText(w) == title) found = w;
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

RunningProgram::RunningProgram(const std::wstring& arguments, const std::wstring& program) {
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into the command line, hence the string's own mutable buffer. With no
  // application name given, the program is taken from the first token, and the quotes keep a path
  // with spaces in one piece.
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    // The process handle is kept until the destructor: it keeps the exit code readable after the
    // process ends and its id from being reused. If the start fails it stays null, and Running()
    // is false from the outset.
    process_ = pi.hProcess;
    processId_ = pi.dwProcessId;
  }
}

RunningProgram::~RunningProgram() {
  if (!process_) return;
  if (Running()) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
}

// A wait of zero milliseconds is a poll: the handle is signalled once the process has ended, so a
// timeout means it still runs.
bool RunningProgram::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

HWND RunningProgram::WaitForMainWindow(DWORD timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND w : TopLevelWindowsOf(processId_, L"TEHostClientWin"))
          if (IsWindowVisible(w)) found = w;
        // Also ends the wait when the process is gone, so a program that exits during its start
        // gives null at once instead of using up the timeout.
        return found != nullptr || !Running();
      },
      timeoutMs);
  return found;
}

HWND RunningProgram::WaitForDialog(DWORD timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND w : TopLevelWindowsOf(processId_, L"#32770"))
          if (IsWindowVisible(w)) found = w;
        return found != nullptr || !Running();
      },
      timeoutMs);
  return found;
}

DWORD RunningProgram::WaitForExit(DWORD timeoutMs) {
  DWORD code = STILL_ACTIVE;
  WaitUntil([&] { return !Running(); }, timeoutMs);
  // If there is no process to ask, the call fails and `code` keeps STILL_ACTIVE, the same answer
  // as after a timeout.
  GetExitCodeProcess(process_, &code);
  return code;
}

}  // namespace qel::test

#include <algorithm>
#include <shellapi.h>

namespace qel::test {

std::vector<HWND> TabWindows(HWND main) {
  std::vector<HWND> tabs;
  EnumChildWindows(
      main,
      [](HWND child, LPARAM lp) -> BOOL {
        if (ClassOf(child) == L"TQelAeroTab" && IsWindowVisible(child))
          reinterpret_cast<std::vector<HWND>*>(lp)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tabs));
  // Enumeration follows the stacking order of the windows, not their place on the screen, so the
  // tabs are sorted by their left edge. WaitForTabTexts compares in this order.
  std::sort(tabs.begin(), tabs.end(), [](HWND a, HWND b) {
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.left < rb.left;
  });
  return tabs;
}

std::vector<std::wstring> TabTexts(HWND main) {
  std::vector<std::wstring> texts;
  for (HWND tab : TabWindows(main)) texts.push_back(WindowText(tab));
  return texts;
}

bool WaitForTabTexts(HWND main, const std::vector<std::wstring>& expected, DWORD timeoutMs) {
  return WaitUntil([&] { return TabTexts(main) == expected; }, timeoutMs);
}

bool WaitForTitle(HWND main, const std::wstring& expected, DWORD timeoutMs) {
  return WaitUntil([&] { return WindowText(main) == expected; }, timeoutMs);
}

// Asked again until it holds: under Wine a request can be lost to a window of another
// program that activates itself at the same moment (one just started, say).
bool Foreground(HWND main) {
  ULONGLONG lastAsked = 0;
  const bool front = WaitUntil([&] {
    if (GetForegroundWindow() == main) return true;
    // With `lastAsked` at 0 the first pass asks straight away; later passes ask again at most
    // every 250 ms, while the check for success runs on every pass.
    if (GetTickCount64() - lastAsked >= 250) {
      lastAsked = GetTickCount64();
      SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      SetForegroundWindow(main);
    }
    return GetForegroundWindow() == main;
  });
  if (front) LetFocusArrive(main);
  return front;
}

// Under Wine the system's focus reaches the window's thread a moment after the window
// became the foreground one, through the X server; taking it, the thread drops the
// modifier keys the X server does not hold down (a Shift sent meanwhile) and closes a menu
// opened meanwhile. Each round trip has the thread take what has arrived by then.
void LetFocusArrive(HWND window) {
  for (int trip = 0; trip < 3; ++trip) RoundTrip(window);
}

void SendKey(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(input));
}

void RoundTrip(HWND window) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 3000, &answer);
}

bool Answers(HWND main, DWORD timeoutMs) {
  DWORD_PTR result = 0;
  // SMTO_ABORTIFHUNG gives up before the timeout if the system already regards the thread as hung.
  // Zero means no answer, whatever the window procedure itself returned in `result`.
  return SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

bool InputTaken(HWND window, DWORD timeoutMs) {
  HWND top = GetAncestor(window, GA_ROOT);
  // A minimized window is not repainted either, so waiting for it could only time out.
  if (!top || !IsWindowVisible(top) || IsIconic(top)) return false;
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE);
  // The update region empties when the thread handles the repaint. The FALSE keeps this query from
  // erasing the background, and a window destroyed meanwhile counts as having taken its input.
  return WaitUntil([&] { return !IsWindow(top) || !GetUpdateRect(top, nullptr, FALSE); }, timeoutMs);
}

namespace {
// Lets the program's thread behind `target` take the `queued` messages sent to it (posted
// clicks, typed keys) before the next step, so that a later click cannot overtake earlier
// keys: posted messages are taken before input. A message sent to the thread is answered
// at the start of one of its message retrievals, so after queued + 1 round trips (WM_NULL)
// every message queued before has been taken off its queue in order. Each trip has a
// deadline: a thread that does not answer in time ends the wait.
void Settle(HWND target, int queued) {
  if (!target) return;
  DWORD pid = 0;
  GetWindowThreadProcessId(target, &pid);
  // A message to a window of the calling thread goes straight to its window procedure and tells
  // nothing about the queue, so windows of the test's own process are not waited for.
  if (pid == GetCurrentProcessId()) return;
  // The `<=` makes the extra trip: two posted clicks' messages (`queued` 2) take three round
  // trips.
  for (int trip = 0; trip <= queued; ++trip) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_NORMAL, 3000, &answer)) return;
  }
}
}  // namespace

void PressKey(WORD key, bool ctrl, bool shift, bool alt) {
  // Each key counts twice, down and up. Ctrl+Shift+T makes 2 * (1 + 1 + 1) = 6 events; doubled
  // below for the characters they may add, that is 12 messages and so 13 round trips in Settle.
  const int events = 2 * (1 + int{ctrl} + int{shift} + int{alt});
  if (ctrl) SendKey(VK_CONTROL, false);
  if (shift) SendKey(VK_SHIFT, false);
  if (alt) SendKey(VK_MENU, false);
  SendKey(key, false);
  SendKey(key, true);
  // Modifiers are released in the reverse order of pressing, after the key itself, so the key's
  // press and release both happen while they are held.
  if (alt) SendKey(VK_MENU, true);
  if (shift) SendKey(VK_SHIFT, true);
  if (ctrl) SendKey(VK_CONTROL, true);
  // Keys go to the foreground window's thread; each may add the character it makes.
  Settle(GetForegroundWindow(), 2 * events);
}

void TypeCharacters(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
      key.type = INPUT_KEYBOARD;
      // With KEYEVENTF_UNICODE the scan code field carries the UTF-16 unit and the virtual key
      // must be 0, as the zeroed array leaves it. The result does not depend on the keyboard
      // layout.
      key.ki.wScan = c;
      key.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    Settle(GetForegroundWindow(), 2);
  }
}

void TypeText(const std::wstring& text) {
  for (wchar_t c : text) {
    SHORT vk = VkKeyScanW(c);
    // VkKeyScanW gives the virtual key in the low byte and the modifiers in the high byte, bit 0
    // being Shift: on a US layout "A" is 0x0141, so key 0x41 with Shift. Only Shift is passed on,
    // so the text must consist of characters the current layout makes with a plain or shifted key.
    PressKey(LOBYTE(vk), false, (HIBYTE(vk) & 1) != 0);
  }
}

void ClickWindow(HWND hwnd, int x, int y) {
  // Posted straight to the window, the click needs neither the foreground nor the real mouse
  // pointer, which stays where it is. On release the wParam is 0 because the button is no longer
  // held.
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Settle(hwnd, 2);
}

void MiddleClickWindow(HWND hwnd, int x, int y) {
  PostMessageW(hwnd, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(x, y));
  PostMessageW(hwnd, WM_MBUTTONUP, 0, MAKELPARAM(x, y));
  Settle(hwnd, 2);
}

HWND VisibleFolderView(HWND main) {
  HWND found = nullptr;
  EnumChildWindows(
      main,
      [](HWND child, LPARAM lp) -> BOOL {
        if (ClassOf(child) == L"SysListView32" && IsWindowVisible(child)) {
          *reinterpret_cast<HWND*>(lp) = child;
          // Returning FALSE stops the enumeration, so the first visible list view is the answer.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void OpenItemInView(HWND main, const std::wstring& prefix, bool ctrl) {
  Foreground(main);
  HWND view = nullptr;
  WaitUntil([&] { return (view = VisibleFolderView(main)) != nullptr; });
  if (!view) return;
  // A click on the view's empty lower right gives it the focus without selecting.
  RECT client{};
  GetClientRect(view, &client);
  // In a client area of 600 by 400 this clicks at (595, 395). The focus has to be in the view
  // before the typing: the list's own search by typed letters then selects the item that Enter
  // opens.
  ClickWindow(view, client.right - 5, client.bottom - 5);
  TypeText(prefix);
  PressKey(VK_RETURN, ctrl);
}

int ShownItemCount(HWND main) {
  HWND view = VisibleFolderView(main);
  // The count travels in the message's return value, with no pointer involved, so no RemoteRecord
  // is needed. An empty folder gives 0, which -1 keeps apart from a missing view.
  return view ? static_cast<int>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0)) : -1;
}

DWORD ViewStyle(HWND list) { return static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE)) & LVS_TYPEMASK; }

std::wstring Title(const std::wstring& folderName) { return folderName + L" - Qel Explorer"; }

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

namespace {
// The windows below `parent` of a class; with `directOnly` only its own children.
std::vector<HWND> OfClassBelow(HWND parent, const wchar_t* className, bool directOnly) {
  struct Search {
    HWND parent;
    const wchar_t* className;
    bool directOnly;
    std::vector<HWND> found;
  } search{parent, className, directOnly, {}};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM lp) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(lp);
        // EnumChildWindows goes down through every level, so direct children are picked out by
        // comparing their parent.
        if ((!s.directOnly || GetParent(child) == s.parent) && ClassOf(child) == s.className) s.found.push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}
}  // namespace

std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* className) {
  return OfClassBelow(parent, className, true);
}

std::vector<HWND> DescendantsOfClass(HWND parent, const wchar_t* className) {
  return OfClassBelow(parent, className, false);
}

HWND DescendantWithText(HWND parent, const wchar_t* className, const std::wstring& text) {
  for (HWND w : DescendantsOfClass(parent, className))
    if (WindowText(w) == text) return w;
  return nullptr;
}

HWND ShownBarButton(HWND main, const std::wstring& text) {
  for (HWND w : DescendantsOfClass(main, L"TQelComboButton"))
    if (IsWindowVisible(w) && WindowText(w) == text) return w;
  return nullptr;
}

HWND WaitForBarButton(HWND main, const std::wstring& text, DWORD timeoutMs) {
  HWND found = nullptr;
  WaitUntil([&] { return (found = ShownBarButton(main, text)) != nullptr; }, timeoutMs);
  // The menus behind the buttons are filled right after: the program is ready for the
  // click once it waits for input.
  DWORD processId = 0;
  GetWindowThreadProcessId(main, &processId);
  if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId)) {
    // This wait has `timeoutMs` to itself after the first one used its own, so the whole call can
    // take up to about twice that time.
    WaitForInputIdle(process, timeoutMs);
    CloseHandle(process);
  }
  return found;
}

std::vector<std::wstring> ChildTexts(HWND parent) {
  std::vector<std::wstring> texts;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM lp) -> BOOL {
        reinterpret_cast<std::vector<std::wstring>*>(lp)->push_back(WindowText(child));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

std::wstring Joined(const std::vector<std::wstring>& texts) {
  std::wstring joined;
  for (const std::wstring& t : texts) joined += (joined.empty() ? L"" : L"|") + t;
  return joined;
}

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
  for (const std::wstring& t : texts)
    if (t == text) return true;
  return false;
}

std::wstring EditText(HWND edit) {
  wchar_t buffer[1024] = {};
  DWORD_PTR result = 0;
  // The system carries WM_GETTEXT's buffer between processes itself, so a local one will do. The
  // 1024 includes the terminator: longer texts are cut to 1023 characters, and an edit that does
  // not answer gives an empty string.
  SendMessageTimeoutW(edit, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, &result);
  return buffer;
}

HWND ShownMenuWindow(DWORD processId) {
  for (HWND w : TopLevelWindowsOf(processId, L"#32768"))
    if (IsWindowVisible(w)) return w;
  return nullptr;
}

namespace {

// A control's messages carry pointers that only its own process can follow: a record and
// the text after it, in that process's memory.
template <typename Record>
class RemoteRecord {
 public:
  static constexpr size_t kChars = 512;
  explicit RemoteRecord(HWND control) {
    DWORD processId = 0;
    GetWindowThreadProcessId(control, &processId);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_)
      remote_ = static_cast<BYTE*>(
          VirtualAllocEx(process_, nullptr, sizeof(Record) + kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
  }
  ~RemoteRecord() {
    // MEM_RELEASE requires a size of 0 and frees the whole block. It needs the process handle, so
    // that is closed afterwards.
    if (remote_) VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteRecord(const RemoteRecord&) = delete;
  RemoteRecord& operator=(const RemoteRecord&) = delete;

  bool ok() const { return remote_ != nullptr; }
  // An address in the other process, meant only to be passed in a message; following it here would
  // read unrelated memory or crash.
  LPARAM address() const { return reinterpret_cast<LPARAM>(remote_); }
  wchar_t* remoteText() const { return reinterpret_cast<wchar_t*>(remote_ + sizeof(Record)); }
  void Write(const Record& record) { WriteProcessMemory(process_, remote_, &record, sizeof(record), nullptr); }
  std::wstring ReadText() const {
    wchar_t buffer[kChars] = {};
    // Reads one character less than the buffer holds, so the zeroed last one always ends the
    // string: at most 511 characters come back.
    ReadProcessMemory(process_, remoteText(), buffer, sizeof(buffer) - sizeof(wchar_t), nullptr);
    return buffer;
  }

 private:
  HANDLE process_ = nullptr;
  BYTE* remote_ = nullptr;
};

}  // namespace

std::wstring TooltipText(HWND tip) {
  std::wstring text = WindowText(tip);
  if (!text.empty()) return text;
  RemoteRecord<TOOLINFOW> remote(tip);
  if (!remote.ok()) return text;
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.lpszText = remote.remoteText();
  remote.Write(tool);
  // Asks for the first tool, index 0. The tooltip fills the remote record with that tool's window
  // and id, which TTM_GETTEXTW then uses to find its text, so both messages must share the record.
  // A tooltip without tools gives an empty text.
  if (!SendMessageW(tip, TTM_ENUMTOOLSW, 0, remote.address())) return text;
  SendMessageW(tip, TTM_GETTEXTW, RemoteRecord<TOOLINFOW>::kChars, remote.address());
  return remote.ReadText();
}

std::vector<std::wstring> ListViewTexts(HWND list) {
  std::vector<std::wstring> texts;
  RemoteRecord<LVITEMW> remote(list);
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; remote.ok() && i < count; ++i) {
    LVITEMW item{};
    item.pszText = remote.remoteText();
    item.cchTextMax = RemoteRecord<LVITEMW>::kChars;
    // The record is written anew for each item, so nothing the control changed in it carries over.
    // Its zeroed subitem selects the item's own text, the first column in a details view.
    remote.Write(item);
    SendMessageW(list, LVM_GETITEMTEXTW, i, remote.address());
    texts.push_back(remote.ReadText());
  }
  return texts;
}

bool TooltipShows(DWORD processId, const std::wstring& text) {
  for (HWND tip : TopLevelWindowsOf(processId, L"tooltips_class32"))
    if (IsWindowVisible(tip) && TooltipText(tip) == text) return true;
  return false;
}

void SetProgramString(const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\QelExplorer", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                  nullptr);
  // The size of a REG_SZ is in bytes and includes the terminator: "ab" is stored as (2 + 1) * 2 =
  // 6 bytes.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

void SetProgramDword(const wchar_t* name, DWORD value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\QelExplorer", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                  nullptr);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

ScratchFolder::ScratchFolder(const std::wstring& name) {
  // The process id keeps test programs running side by side apart: process 1234 with the name
  // "tabs" gets qel-e2e-1234\tabs. The call below creates the missing folders in between as well.
  path_ = TempFolder() + L"qel-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"\\" + name;
  SHCreateDirectoryExW(nullptr, path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() {
  // Cutting at the last backslash turns ...\qel-e2e-1234\tabs into ...\qel-e2e-1234. That whole
  // folder is deleted, along with any other scratch folder of this process inside it.
  std::wstring root = path_.substr(0, path_.find_last_of(L'\\'));
  // pFrom is a list of paths ended by an empty one, so it needs two terminators: one is appended
  // here, c_str() supplies the other. The flags below suppress prompts and error boxes that would
  // hold up an unattended run.
  std::wstring from = root + L'\0';
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  SHFileOperationW(&op);
}

std::wstring ScratchFolder::Make(const std::wstring& relative) const {
  std::wstring full = path_ + L"\\" + relative;
  SHCreateDirectoryExW(nullptr, full.c_str(), nullptr);
  return full;
}

std::vector<uint8_t> BoundsBytes(int32_t left, int32_t top, int32_t width, int32_t height) {
  std::vector<uint8_t> bytes;
  for (int32_t v : {left, top, width, height})
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
  return bytes;
}

std::vector<uint8_t> BoundsBytes(const RECT& r) {
  // Turns edges into sizes: left 10, top 20, right 110, bottom 70 is stored as 10, 20, 100, 50.
  return BoundsBytes(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

RECT WindowRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

uint32_t ScreenColourAt(HWND hwnd, int x, int y) {
  const RECT r = WindowRectOf(hwnd);
  HDC screen = GetDC(nullptr);
  // Reads the screen itself, so a window lying over the point gives its own colour. Off the screen
  // GetPixel returns CLR_INVALID, which comes out as white, 0xFFFFFF.
  const COLORREF c = GetPixel(screen, r.left + x, r.top + y);
  ReleaseDC(nullptr, screen);
  // A COLORREF has red in its lowest byte, so the channels are put in reverse order: 0x00332211
  // becomes 0x112233.
  return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

}  // namespace qel::test
