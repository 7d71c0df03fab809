// The shell-verb installer, Quandri.exe, beside QelExplorer.exe: "/qelereg" adds the
// "Open in Qel Explorer" verb to folders and to a folder's background, "/qeleunreg" takes
// it away. It writes below HKEY_CLASSES_ROOT, so it asks for administrator rights; it
// shows nothing and answers by its exit code alone.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "app/VerbInstallerRules.h"
#include "settings/Win32Registry.h"
#include "shell/Files.h"
#include "win/Text.h"

namespace {
enum ExitCode : int { kDone = 0, kFailed = 1, kWrongCommandLine = 2 };
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args) return kFailed;
  qel::VerbInstallerAction action =
      count == 2 ? qel::ParseVerbInstallerSwitch(qel::ToU16(args[1])) : qel::VerbInstallerAction::Invalid;
  LocalFree(args);
  if (action == qel::VerbInstallerAction::Invalid) return kWrongCommandLine;

  qel::Win32Registry classes(HKEY_CLASSES_ROOT);
  bool done = action == qel::VerbInstallerAction::Register
                  ? qel::RegisterShellVerbs(classes, qel::ToU16(qel::ExecutableFolder() + L"QelExplorer.exe"))
                  : qel::UnregisterShellVerbs(classes);
  // Open shell windows read the verbs again.
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  return done ? kDone : kFailed;
}
