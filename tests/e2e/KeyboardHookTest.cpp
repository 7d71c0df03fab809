// The keyboard-hook library beside the program: the program starts it, and Win+E then
// shows Computer in the window (a new tab, or the tab showing it) instead of the system's
// file manager. Its record says whether the hook runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "shell/Files.h"
#include "shell/Pidls.h"

namespace qel::test {
namespace {

constexpr wchar_t kComputer[] = L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

void SendKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
  for (auto [key, up] : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof(input));
  }
}

void PressWinE() { SendKeys({{VK_LWIN, false}, {'E', false}, {'E', true}, {VK_LWIN, true}}); }

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class KeyboardHook : public ProgramTest {
 protected:
  KeyboardHook() : ProgramTest(L"Root", {L"Hooked", L"Elsewhere"}, StartFolder::kProgramDefault) {}
};

TEST_F(KeyboardHook, WinEOpensComputerInANewTabAndThenSelectsIt) {
  HWND main = StartOn(Folder(L"Hooked"), L"Hooked");
  ASSERT_NE(main, nullptr);
  // Pressed as soon as the window shows its folder whole: the crumbs come right after the
  // first view paints (a tab's caption is there, unseen, before anything paints).
  ASSERT_NE(WaitForBarButton(main, L"Hooked"), nullptr);
  std::wstring computer = DisplayNameOf(PidlFromPath(kComputer).get());
  ASSERT_FALSE(computer.empty());
  Foreground(main);
  PressWinE();
  EXPECT_TRUE(WaitForTabTexts(main, {L"Hooked", computer}));
  EXPECT_TRUE(WaitUntil([&] { return WindowText(main).find(computer) != std::wstring::npos; }));
  // Back on the first tab, Win+E (the right Win key) selects the Computer tab again.
  ClickWindow(TabWindows(main)[0]);
  ASSERT_TRUE(WaitUntil([&] { return WindowText(main).find(L"Hooked") != std::wstring::npos; }));
  Foreground(main);
  SendKeys({{VK_RWIN, false}, {'E', false}, {'E', true}, {VK_RWIN, true}});
  EXPECT_TRUE(WaitUntil([&] { return WindowText(main).find(computer) != std::wstring::npos; }));
  EXPECT_EQ(TabTexts(main).size(), 2u);
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program_->WaitForExit(), 0u);
}

// Each window's process runs the hook, and the one started last is asked first: Win+E
// still goes to the window in front.
// The window's thread busy for longer than the system waits on a low-level hook (the
// test holds it, as making a browser for a slow folder would): the hook runs on a thread of
// its own, so Win+E still reaches the window once it answers again, and keeps working.
TEST_F(KeyboardHook, WinEStillWorksAfterTheWindowsThreadWasBusy) {
  HWND main = StartOn(Folder(L"Hooked"), L"Hooked");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(WaitForBarButton(main, L"Hooked"), nullptr);
  const std::wstring computer = DisplayNameOf(PidlFromPath(kComputer).get());
  Foreground(main);
  HANDLE gui = OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(main, nullptr));
  ASSERT_NE(gui, nullptr);
  ASSERT_NE(SuspendThread(gui), static_cast<DWORD>(-1));
  PressWinE();
  Pause(2000, "the window's thread stays busy past the system's low-level hook timeout");
  ResumeThread(gui);
  CloseHandle(gui);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Hooked", computer}));
  // The hook is still there: the next Win+E, from the first tab, selects Computer again.
  ClickWindow(TabWindows(main)[0]);
  ASSERT_TRUE(WaitUntil([&] { return WindowText(main).find(L"Hooked") != std::wstring::npos; }));
  Foreground(main);
  PressWinE();
  EXPECT_TRUE(WaitUntil([&] { return WindowText(main).find(computer) != std::wstring::npos; }));
  EXPECT_EQ(TabTexts(main).size(), 2u);
}

TEST_F(KeyboardHook, WinEGoesToTheMostRecentlyActiveWindow) {
  HWND first = StartOn(Folder(L"Hooked"), L"Hooked");
  ASSERT_NE(first, nullptr);
  std::optional<RunningProgram> later;
  HWND second = StartOn(later, Folder(L"Elsewhere"), L"Elsewhere", L"/force");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(WaitForBarButton(first, L"Hooked"), nullptr);
  ASSERT_NE(WaitForBarButton(second, L"Elsewhere"), nullptr);
  std::wstring computer = DisplayNameOf(PidlFromPath(kComputer).get());
  ASSERT_TRUE(Foreground(first));
  PressWinE();
  EXPECT_TRUE(WaitForTabTexts(first, {L"Hooked", computer}));
  ASSERT_TRUE(Answers(second));
  EXPECT_EQ(TabTexts(second), std::vector<std::wstring>{L"Elsewhere"});
}

// A process without a Qel Explorer window of its own that runs the hook hands Win+E to the
// running window; its record's first word says whether the hook runs.
TEST_F(KeyboardHook, TheRecordSaysWhetherTheHookRunsAndAnotherProcessHandsWinEToTheWindow) {
  HWND main = StartOn(Folder(L"Elsewhere"), L"Elsewhere");
  ASSERT_NE(main, nullptr);

  HMODULE library = LoadLibraryW((ExecutableFolder() + L"Orlimb.dll").c_str());
  ASSERT_NE(library, nullptr);
  auto getRecord = Export<void*(WINAPI*)()>(library, "GetHookRecPointer");
  auto start = Export<void(WINAPI*)()>(library, "StartHook");
  auto stop = Export<void(WINAPI*)()>(library, "StopHook");
  ASSERT_TRUE(getRecord && start && stop);
  auto* record = static_cast<volatile uint32_t*>(getRecord());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record[0], 0u);
  record[1] = 0;
  start();
  EXPECT_NE(record[0], 0u);

  Foreground(main);
  PressWinE();
  // This thread runs the hook: the waits pump its messages.
  std::wstring computer = DisplayNameOf(PidlFromPath(kComputer).get());
  EXPECT_TRUE(WaitForTabTexts(main, {L"Elsewhere", computer}));

  stop();
  EXPECT_EQ(record[0], 0u);
  start();  // starts again after a stop
  EXPECT_NE(record[0], 0u);
  stop();
  EXPECT_EQ(record[0], 0u);
  FreeLibrary(library);
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program_->WaitForExit(), 0u);
}

}  // namespace
}  // namespace qel::test
