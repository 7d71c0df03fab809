// The About box, Morvane.exe beside QelExplorer.exe: the program's About command starts it
// with "/about". It names the program with the version of the QelExplorer.exe beside it
// (its own version when that is missing: both come from the same build).
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <optional>
#include <string>

#include "app/AboutIds.h"
#include "app/AboutText.h"
#include "shell/Files.h"
#include "win/Text.h"

namespace {

enum ExitCode : int { kDone = 0, kWrongCommandLine = 2 };

std::optional<std::u16string> VersionLineOf(const std::wstring& file) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::string data(size, '\0');
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return std::nullopt;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
      length < sizeof(*info))
    return std::nullopt;
  return qel::AboutVersionLine(HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                               HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
}

std::u16string VersionLine() {
  if (auto line = VersionLineOf(qel::ExecutableFolder() + L"QelExplorer.exe")) return *line;
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return VersionLineOf(self).value_or(u"");
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextW(dialog, QEL_ABOUT_NAME, qel::ToWide(qel::kAboutProgramName).c_str());
      SetDlgItemTextW(dialog, QEL_ABOUT_VERSION, qel::ToWide(VersionLine()).c_str());
      SetDlgItemTextW(dialog, QEL_ABOUT_DESCRIPTION, qel::ToWide(qel::kAboutDescription).c_str());
      // Started from another program's window, the box comes to the front.
      SetForegroundWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wp));
        return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  bool about = args && (count == 1 || (count == 2 && _wcsicmp(args[1], L"/about") == 0));
  if (args) LocalFree(args);
  if (!about) return kWrongCommandLine;
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  DialogBoxParamW(instance, MAKEINTRESOURCEW(QEL_ABOUT_DIALOG), nullptr, AboutProc, 0);
  return kDone;
}
