#pragma once
// Starts the real QelExplorer.exe and drives it as another program would: finds its
// windows, sends messages, waits for it to end. Waits poll with a timeout; nothing
// sleeps for a fixed time and hopes.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../support/Input.h"
#include "../support/Text.h"
#include "../support/Wait.h"

namespace qel::test {

// The program in the build's program folder, beside the real companion files.
std::wstring ProgramPath();
// A copy of the program in the tests' stand-in folder, beside the stand-in About program
// and keyboard-hook library, for the tests that read what those record.
std::wstring StandInProgramPath();

// Top-level windows of a process, optionally of one class.
std::vector<HWND> TopLevelWindowsOf(DWORD processId, const wchar_t* className = nullptr);
std::wstring WindowText(HWND hwnd);
std::wstring ClassOf(HWND hwnd);

// Deletes HKCU\Software\Qel\Vantrel (the program's settings and the reuse switch).
void ClearProgramRegistry();

// Visible main windows of every process.
std::vector<HWND> AllMainWindows();
DWORD ProcessOf(HWND hwnd);
// Ends a process from outside, as a crash or the task manager would: no closing.
void KillProcess(DWORD pid);
// Ends every other process that shows a main window: the ones the test started and the
// ones the program started for further windows.
void EndEveryProgram();
// A visible dialog (#32770) of a process with this caption, once shown.
HWND WaitForDialogTitled(DWORD pid, const std::wstring& title, DWORD timeoutMs = kWaitTimeoutMs);

class RunningProgram {
 public:
  explicit RunningProgram(const std::wstring& arguments = L"", const std::wstring& program = ProgramPath());
  ~RunningProgram();  // ends the process if it still runs
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD id() const { return processId_; }
  // The main window of class "TEHostClientWin", once shown.
  HWND WaitForMainWindow(DWORD timeoutMs = kWaitTimeoutMs);
  // A dialog (#32770) of this process, once shown.
  HWND WaitForDialog(DWORD timeoutMs = kWaitTimeoutMs);
  // Exit code once ended, or STILL_ACTIVE after the timeout.
  DWORD WaitForExit(DWORD timeoutMs = kWaitTimeoutMs);
  bool Running() const;

 private:
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
};

}  // namespace qel::test

namespace qel::test {

// The tab windows (class "TQelAeroTab") of a main window, left to right, and their texts.
std::vector<HWND> TabWindows(HWND main);
std::vector<std::wstring> TabTexts(HWND main);
// Waits until the tab texts equal `expected`; false after the timeout.
bool WaitForTabTexts(HWND main, const std::vector<std::wstring>& expected, DWORD timeoutMs = kWaitTimeoutMs);
bool WaitForTitle(HWND main, const std::wstring& expected, DWORD timeoutMs = kWaitTimeoutMs);

// Keyboard input as a user types it, into the foreground window's focused control.
// Foreground brings `main` in front as a user's click would; false when it did not come.
bool Foreground(HWND main);
// Lets a window that just came to the front take the focus events that follow (Foreground
// does it), before keys are sent to it.
void LetFocusArrive(HWND window);
void PressKey(WORD key, bool ctrl = false, bool shift = false, bool alt = false);
void TypeText(const std::wstring& text);
// Each character as its own input, as an on-screen keyboard or an input method sends it:
// no Shift of its own for Wine to drop when it syncs the keyboard with the X server's.
void TypeCharacters(const std::wstring& text);

// Mouse buttons on a window's client point, as posted by the system.
void ClickWindow(HWND hwnd, int x = 5, int y = 5);
void MiddleClickWindow(HWND hwnd, int x = 5, int y = 5);

// One key pressed or released through the system's input queue, as SendMouse does for
// the mouse.
void SendKey(WORD key, bool up);
// A message round trip through the window's queue, which waits at most 3 s for it. The
// thread answers it before the input and the posted messages waiting for it.
void RoundTrip(HWND window);
// Waits until the thread behind `window` has taken every message, key and mouse event
// queued for it before the call: a thread is handed a repaint only once nothing else
// waits for it, so the repaint of the window's top-level window asked for here comes
// after them. False after the timeout, or when that window is hidden (it never repaints).
bool InputTaken(HWND window, DWORD timeoutMs = kWaitTimeoutMs);
// A round trip that tells whether the window's thread runs and takes messages.
bool Answers(HWND main, DWORD timeoutMs = 10000);

// The requests other programs of the suite send the main window, by their numbers.
inline constexpr UINT QM_GETSHELLVIEW = 0x0422;
inline constexpr UINT QM_GETFOLDERPATHATOM = 0x0423;
inline constexpr UINT QM_NAVIGATEPTR = 0x09DD;
inline constexpr UINT QM_NAVIGATEATOM = 0x09DE;
inline constexpr UINT QM_OPENTABATOM = 0x09DF;
inline constexpr UINT QM_GOUP = 0x09E0;

// The main window's title while it shows this folder.
std::wstring Title(const std::wstring& folderName);
// A command-line argument as the shell's verb writes it: the path between double quotes,
// whatever it ends with (a drive root ends with a backslash: "C:\").
std::wstring Quoted(const std::wstring& path);

// The windows of a class right below `parent`, or anywhere below it.
std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* className);
std::vector<HWND> DescendantsOfClass(HWND parent, const wchar_t* className);
// The first window below `parent` of this class and text, or none. (FindDescendant, which
// the program uses too, finds one by class or control id.)
HWND DescendantWithText(HWND parent, const wchar_t* className, const std::wstring& text);
// The shown bar button (a crumb or a button of the button bar) whose window text is `text`,
// or none; a button without a caption has its hint as its text.
HWND ShownBarButton(HWND main, const std::wstring& text);
// The same, waited for: a new window's button bar has the buttons' windows only once its
// first folder has painted (it draws them until then).
HWND WaitForBarButton(HWND main, const std::wstring& text, DWORD timeoutMs = kWaitTimeoutMs);
// The texts of all windows below `parent`.
std::vector<std::wstring> ChildTexts(HWND parent);
bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text);
// Texts joined by "|", for failure messages.
std::wstring Joined(const std::vector<std::wstring>& texts);
// An edit's text lives in the edit, not in its window caption: ask it.
std::wstring EditText(HWND edit);

// The menu window (#32768) a process shows, or none.
HWND ShownMenuWindow(DWORD processId);
// The text of a tooltip of another process: its window text, which a tooltip answers
// with the tip it shows; else the tool's text read through the process's memory.
std::wstring TooltipText(HWND tip);
// The item texts of another process's list view, in its order.
std::vector<std::wstring> ListViewTexts(HWND list);
// Whether one of the process's visible tooltips shows `text`.
bool TooltipShows(DWORD processId, const std::wstring& text);

// The shell folder view (SysListView32) that is visible inside the main window.
HWND VisibleFolderView(HWND main);
// The items the visible folder view lists, or -1 without a view.
int ShownItemCount(HWND main);
// The folder view's LVS_ view style (icons, list, details...).
DWORD ViewStyle(HWND list);
// Focuses the visible folder view and types `prefix`, then Enter: the item whose name
// begins with it is opened, as a user would do it.
void OpenItemInView(HWND main, const std::wstring& prefix, bool ctrl = false);

// The program's settings key below the current user.
inline constexpr char16_t kProgramKeyPath[] = u"Software\\Qel\\Vantrel\\QelExplorer";
// A "ViewRect" value as the program stores it: four little-endian 32-bit integers.
std::vector<uint8_t> BoundsBytes(int32_t left, int32_t top, int32_t width, int32_t height);
std::vector<uint8_t> BoundsBytes(const RECT& bounds);
RECT WindowRectOf(HWND hwnd);
// The colour the screen shows at a point of a window (0xRRGGBB), the point in the window's
// own coordinates from its top left corner.
uint32_t ScreenColourAt(HWND hwnd, int x, int y);

// Writes a REG_SZ/REG_DWORD under the program's settings key.
void SetProgramString(const wchar_t* name, const std::wstring& value);
void SetProgramDword(const wchar_t* name, DWORD value);

// A folder of the test's own under the temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::wstring& name);
  ~ScratchFolder();
  const std::wstring& path() const { return path_; }
  std::wstring Make(const std::wstring& relative) const;  // creates a subfolder, returns its path

 private:
  std::wstring path_;
};

// While it lives, Wine loads the HTML Help library found beside QelExplorer.exe instead of
// its own (Windows looks there first anyway): a test puts the stand-in library, which
// writes the help path it is asked for, beside a copy of the program.
struct NativeHtmlHelpForTheProgram {
  static constexpr const wchar_t* kKey = L"Software\\Wine\\AppDefaults\\QelExplorer.exe\\DllOverrides";
  NativeHtmlHelpForTheProgram() {
    RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"hhctrl.ocx", REG_SZ, L"native", sizeof(L"native"));
  }
  ~NativeHtmlHelpForTheProgram() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"hhctrl.ocx"); }
  NativeHtmlHelpForTheProgram(const NativeHtmlHelpForTheProgram&) = delete;
  NativeHtmlHelpForTheProgram& operator=(const NativeHtmlHelpForTheProgram&) = delete;
};

}  // namespace qel::test
