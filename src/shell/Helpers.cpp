#include "shell/Helpers.h"

#include <htmlhelp.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <vector>

#include "win/Text.h"

namespace qel {

using Microsoft::WRL::ComPtr;

WindowsVersion GetWindowsVersion() {
  OSVERSIONINFOW info{sizeof(info)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&info)) return {};
#pragma GCC diagnostic pop
  return {info.dwMajorVersion, info.dwMinorVersion};
}

bool IsWin7OrLater(WindowsVersion v) { return v.major == 6 && v.minor > 0; }
bool IsWin8OrLater(WindowsVersion v) { return v.major == 6 && v.minor > 1; }
bool IsWin7OrLater() { return IsWin7OrLater(GetWindowsVersion()); }
bool IsWin8OrLater() { return IsWin8OrLater(GetWindowsVersion()); }

bool IsWow64() {
  using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto fn = kernel ? reinterpret_cast<IsWow64ProcessFn>(
                         reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")))
                   : nullptr;
  BOOL wow64 = FALSE;
  return fn && fn(GetCurrentProcess(), &wow64) && wow64;
}

void RunCommandLine(const std::wstring& commandLine) {
  std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back(L'\0');
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS,
                     nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}

unique_pidl PidlFromPath(const std::wstring& text) {
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop))) return {};
  std::wstring mutableText = text;
  unique_pidl pidl;
  if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, mutableText.data(), nullptr, pidl.put(), nullptr))) return {};
  return pidl;
}

std::wstring ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

void ShowHelpTopic(const std::wstring& topic) {
  std::wstring target = ExecutableFolder() + L"Vantrel.chm::/" + topic + L".htm";
  HtmlHelpW(GetDesktopWindow(), target.c_str(), HH_DISPLAY_TOPIC, 0);
}

}  // namespace qel
