// The keyboard-hook library, Orlimb.dll beside QelExplorer.exe. The main window loads it on
// 64-bit Windows and calls StartHook on a thread of its own that does nothing else, so that
// the hook always answers within the system's time limit; while the hook runs, Win+E shows
// Computer in the most recently active Qel Explorer window instead of the system's file
// manager: in a new tab, or in the tab that already shows it. A process without a window of
// its own hands Win+E to that window too, or starts one.
#include <windows.h>

#include <cstdint>

#include "app/KeyboardHookRules.h"

namespace {

// The record the program reads: the first word is non-zero exactly while the hook runs.
// The program clears the first two words before StartHook; the rest is ours.
struct HookRecord {
  volatile uint32_t running;
  uint32_t reserved;
  HHOOK hook;
  HWND helper;  // receives the chord from the hook, to act outside the hook's call
};
HookRecord g_record = {};
HINSTANCE g_instance = nullptr;
qel::WinEChord g_chord;

constexpr UINT kChordMessage = WM_APP + 1;
constexpr wchar_t kHelperClass[] = L"QelKeyboardHookHelper";
// Keys we send ourselves carry this mark and pass the hook untouched.
constexpr ULONG_PTR kOwnInputMark = 0x51454C4B;
// An unassigned key, pressed while Win is still down: the system then sees Win used with a
// key and does not open the Start menu when Win is released after a swallowed E.
constexpr WORD kMaskKey = 0xE8;
constexpr char kComputer[] = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

// The command line that starts the program from this library's folder on Computer; false
// when it does not fit. Built without the C++ library, whose code would more than double
// the library's image in the memory of the process that loads it.
bool StartLine(wchar_t (&line)[2 * MAX_PATH]) {
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(g_instance, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  while (length > 0 && path[length - 1] != L'\\') --length;
  path[length] = L'\0';
  lstrcpyW(line, L"\"");
  lstrcatW(line, path);
  lstrcatW(line, L"QelExplorer.exe\" ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
  return true;
}

void MaskWinRelease() {
  INPUT keys[2] = {};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = kMaskKey;
    key.ki.dwExtraInfo = kOwnInputMark;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

// Every window's process runs a hook, and the one set last is asked first: whichever
// hook sees the chord, the window above the others (the most recently active one, as
// qelctl chooses it) shows Computer.
void OpenComputer() {
  HWND window = FindWindowW(L"TEHostClientWin", nullptr);
  if (window) {
    // The request a second start of the program hands over: a plain open of a location,
    // in the ANSI code page and without a terminating zero.
    COPYDATASTRUCT request{0, static_cast<DWORD>(sizeof(kComputer) - 1), const_cast<char*>(kComputer)};
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&request), SMTO_ABORTIFHUNG, 5000, nullptr);
    SetForegroundWindow(window);
    return;
  }
  wchar_t line[2 * MAX_PATH] = {};
  if (!StartLine(line)) return;
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}

DWORD WINAPI OpenComputerThread(void*) {
  OpenComputer();
  return 0;
}

// The hand-over waits for the window, whose thread may be busy for seconds: it runs on a
// thread of its own, never on the hook's.
LRESULT CALLBACK HelperProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == kChordMessage) {
    MaskWinRelease();
    if (HANDLE thread = CreateThread(nullptr, 64 * 1024, OpenComputerThread, nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr))
      CloseHandle(thread);
    else
      OpenComputer();
    return 0;
  }
  return DefWindowProcW(window, message, wp, lp);
}

// Called on the thread that started the hook, between its messages: it only decides and
// posts, so that keys are never held up.
LRESULT CALLBACK KeyboardProc(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    if (key->dwExtraInfo != kOwnInputMark) {
      bool down = wp == WM_KEYDOWN || wp == WM_SYSKEYDOWN;
      switch (g_chord.OnKey(key->vkCode, down)) {
        case qel::HookKeyAction::Pass: break;
        case qel::HookKeyAction::SwallowAndOpen: PostMessageW(g_record.helper, kChordMessage, 0, 0); return 1;
        case qel::HookKeyAction::Swallow: return 1;
      }
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

void Unhook() {
  if (g_record.hook) UnhookWindowsHookEx(g_record.hook);
  if (g_record.helper) DestroyWindow(g_record.helper);
  g_record.hook = nullptr;
  g_record.helper = nullptr;
  g_record.running = 0;
}

}  // namespace

extern "C" {

__declspec(dllexport) void* WINAPI GetHookRecPointer() { return &g_record; }

__declspec(dllexport) void WINAPI StartHook() {
  if (g_record.hook) {
    g_record.running = 1;
    return;
  }
  WNDCLASSW helperClass{};
  helperClass.lpfnWndProc = HelperProc;
  helperClass.hInstance = g_instance;
  helperClass.lpszClassName = kHelperClass;
  RegisterClassW(&helperClass);  // fails harmlessly when registered by an earlier start
  g_record.helper = CreateWindowExW(0, kHelperClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, g_instance, nullptr);
  g_chord = qel::WinEChord{};
  if (g_record.helper) g_record.hook = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardProc, g_instance, 0);
  if (!g_record.hook) {
    Unhook();
    return;
  }
  g_record.running = 1;
}

__declspec(dllexport) void WINAPI StopHook() { Unhook(); }

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_instance = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
