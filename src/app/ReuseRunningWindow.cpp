#include "app/ReuseRunningWindow.h"

#include <windows.h>
#include <shellapi.h>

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

ReuseChoice AskUser() {
  int button = AskWithCommandLinks(nullptr, L"Use Existing Window?",
                                   L"Do you want to open this item in the current Qel Explorer window?\r\n",
                                   DialogIcon::Question,
                                   {{kReuseYesButton, L"&Yes, use the existing window"},
                                    {kReuseNoButton, L"&No, open a new window"},
                                    {kReuseCancelButton, L"&Cancel"}},
                                   kReuseYesButton);
  return ReuseChoiceFromButton(button);
}

std::vector<std::u16string> PortableArguments(const std::vector<std::wstring>& args) {
  std::vector<std::u16string> portable;
  for (const auto& a : args) portable.push_back(ToU16(a));
  return portable;
}

}  // namespace

bool CheckWindowsVersion() { return GetWindowsVersion().major >= 6; }

void ShowVersionRefusal() {
  MessageBoxW(nullptr, L"Sorry, Qel Explorer requires Windows Vista or later.      ", kApplicationTitle,
              MB_OK | MB_ICONWARNING);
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

bool TryReuseRunningWindow(const std::vector<std::wstring>& args) {
  if (!QualifiesForReuse(PortableArguments(args))) return false;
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

  switch (AskUser()) {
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
