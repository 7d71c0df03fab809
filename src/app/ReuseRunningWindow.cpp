#include "app/ReuseRunningWindow.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "app/RequestRules.h"
#include "app/ReuseRules.h"
#include "shell/Platform.h"
#include "win/Handles.h"
#include "win/TaskDialog.h"
#include "win/Window.h"
#include "win/Text.h"

namespace qel {
namespace {

constexpr wchar_t kDisabledKey[] = L"Software\\Qel\\Vantrel\\Disabled";

ReuseSwitch ReadReuseSwitch() {
  ReuseSwitch s;
  unique_hkey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kDisabledKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return s;
  s.keyExists = true;
  DWORD type = 0, value = 0, size = sizeof(value);
  if (RegQueryValueExW(key.get(), L"QeleReuse", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
          ERROR_SUCCESS &&
      type == REG_DWORD && size == sizeof(value))
    s.qeleReuse = value;
  return s;
}

constexpr wchar_t kProgramKey[] = L"Software\\Qel\\Vantrel\\QelExplorer";

std::optional<uint32_t> ReadStoredReuseValue() {
  DWORD value = 0, size = sizeof(value);
  if (RegGetValueW(HKEY_CURRENT_USER, kProgramKey, reinterpret_cast<const wchar_t*>(kStoredReuseValue),
                   RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

void StoreReuseValue(uint32_t value) {
  DWORD data = value;
  RegSetKeyValueW(HKEY_CURRENT_USER, kProgramKey, reinterpret_cast<const wchar_t*>(kStoredReuseValue), REG_DWORD,
                  &data, sizeof(data));
}

// The question means something only while `running` does: once it has gone, the question
// closes and this process opens its own window.
ReuseChoice AskUser(HWND running) {
  QuestionExtras extras;
  extras.verification = L"&Don't ask again";
  extras.stillMeant = [running] { return IsWindow(running) != FALSE; };
  extras.closedId = kReuseNoButton;
  QuestionAnswer answer = AskWithCommandLinks(nullptr, L"Use Existing Window?",
                                              L"Do you want to open this item in the current Qel Explorer window?\r\n",
                                              DialogIcon::Question,
                                              {{kReuseYesButton, L"&Yes, use the existing window"},
                                               {kReuseNoButton, L"&No, open a new window"},
                                               {kReuseCancelButton, L"&Cancel"}},
                                              kReuseYesButton, extras);
  ReuseChoice choice = ReuseChoiceFromButton(answer.id);
  // A question closed because its window went away was not answered.
  bool answered = IsWindow(running) != FALSE;
  if (std::optional<uint32_t> keep = ReuseValueToStore(choice, answer.verified && answered)) StoreReuseValue(*keep);
  return choice;
}

std::vector<std::u16string> PortableArguments(const std::vector<std::wstring>& args) {
  std::vector<std::u16string> portable;
  for (const auto& a : args) portable.push_back(ToU16(a));
  return portable;
}

}  // namespace

StartLock::StartLock() { mutex_ = CreateMutexW(nullptr, FALSE, L"Local\\QelExplorer.Start"); }

void StartLock::Acquire() {
  if (!mutex_ || held_) return;
  // A start takes well under this even on a loaded machine, a question included only
  // while nobody answers it.
  constexpr DWORD kLongestStartMs = 60000;
  DWORD result = WaitForSingleObject(mutex_, kLongestStartMs);
  held_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

void StartLock::Release() {
  if (held_) ReleaseMutex(mutex_);
  held_ = false;
  if (mutex_) CloseHandle(mutex_);
  mutex_ = nullptr;
}

bool CheckWindowsVersion() { return GetWindowsVersion().major >= 6; }

void ShowVersionRefusal() {
  MessageBoxW(nullptr, L"Sorry, Qel Explorer requires Windows Vista or later.      ", kApplicationTitle,
              MB_OK | MB_ICONWARNING);
}

bool ReuseAnswerKept() { return StoredReuseChoice(ReadStoredReuseValue()).has_value(); }

void ForgetReuseAnswer() {
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kProgramKey, reinterpret_cast<const wchar_t*>(kStoredReuseValue));
}

bool AsksForCommandLineHelp(const std::vector<std::wstring>& args) {
  return AsksForCommandLineHelp(PortableArguments(args));
}

void ShowCommandLineHelp() {
  MessageBoxW(nullptr, ToWide(CommandLineUsage()).c_str(), kApplicationTitle, MB_OK | MB_ICONINFORMATION);
}

std::vector<std::wstring> WithoutForceSwitch(const std::vector<std::wstring>& args) {
  std::vector<std::wstring> kept;
  for (const auto& a : WithoutForceSwitch(PortableArguments(args))) kept.push_back(ToWide(a));
  return kept;
}

std::vector<std::wstring> CommandLineArguments() {
  std::vector<std::u16string> split;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return {};
  for (int i = 1; i < count; ++i) split.push_back(ToU16(argv[i]));
  LocalFree(argv);
  // The shell quotes a drive root as "C:\", which the split above turns into C:".
  std::vector<std::wstring> args;
  for (const auto& a : RepairQuotedPathArguments(std::move(split))) args.push_back(ToWide(a));
  return args;
}

bool TryReuseRunningWindow(const std::vector<std::wstring>& args, StartLock& lock) {
  if (!QualifiesForReuse(PortableArguments(args))) return false;
  lock.Acquire();
  // Without a running window there is nothing to ask about (and the switch, read from the
  // registry, is not needed on the way to this process's own window).
  HWND running = FindWindowW(kMainWindowClass, nullptr);
  if (!running) return false;
  if (!ReuseEnabled(ReadReuseSwitch())) return false;

  // The running window reads the text in the ANSI code page. A name that code page
  // cannot carry would reach it as another folder, so such an argument is not offered:
  // this process opens its own window instead.
  std::string ansi;
  if (!WideToAnsi(args[0], ansi)) return false;

  std::optional<ReuseChoice> stored = StoredReuseChoice(ReadStoredReuseValue());
  switch (stored ? *stored : AskUser(running)) {
    case ReuseChoice::OpenNewWindow: return false;
    case ReuseChoice::Cancel: return true;
    case ReuseChoice::HandOver: break;
  }

  // The question may stay open for long: the window may have closed meanwhile. Then the
  // folder goes to another running window, or, with none left, this process opens it.
  if (!IsWindow(running)) running = FindWindowW(kMainWindowClass, nullptr);
  if (!running) return false;
  if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
  COPYDATASTRUCT data{};
  data.dwData = 0;
  data.cbData = static_cast<DWORD>(ansi.size());
  data.lpData = ansi.data();
  LRESULT taken = SendMessageW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  // A window that went away during the hand-over answered nothing.
  if (!taken && !IsWindow(running)) return false;
  ProcessPendingMessages();
  return true;
}

}  // namespace qel
