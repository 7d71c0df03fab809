// The "&Tabs" menu's option commands: the program's options dialog, whose OK reaches the
// window at once (the registry follows when the window closes), and the shell's own
// folder options.
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <mutex>

#include "app/AppContext.h"
#include "app/Commands.h"
#include "app/MainWindow.h"
#include "app/NavigationAids.h"
#include "navigation/HistoryList.h"
#include "navigation/HistoryThread.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsRules.h"
#include "settings/Settings.h"
#include "settings/Win32Registry.h"
#include "shell/Files.h"
#include "win/Text.h"

namespace qel {
namespace {

// The shell verb keys "Quandri.exe" creates and removes; the program only reads them.
constexpr const wchar_t* kVerbKeys[] = {L"Folder\\shell\\qelexplorer\\command",
                                        L"Directory\\Background\\shell\\qelexplorer\\command"};
constexpr DWORD kHistoryLockWaitMs = 5000;

bool VerbKeysExist() {
  for (const wchar_t* path : kVerbKeys) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
  }
  return true;
}

// Runs the shell-verb installer with administrator rights and does not wait for it. A
// missing installer is reported; false then.
bool RunVerbInstaller(HWND owner, bool install) {
  std::wstring installer = ExecutableFolder() + L"Quandri.exe";
  if (!FileExists(installer)) {
    MessageBoxW(owner, L"A required file, Quandri.exe, was not found.      ", L"File Not Found",
                MB_OK | MB_ICONWARNING);
    return false;
  }
  ShellExecuteW(owner, L"runas", installer.c_str(), install ? L"/qelereg" : L"/qeleunreg", nullptr, SW_HIDE);
  return true;
}

}  // namespace

void TEHostClientWin::FolderOptions1Click() {
  ShellExecuteW(hwnd(), L"open", L"control", L"folders", nullptr, SW_SHOWNORMAL);
}

// Everything the user chose applies on OK only, the Advanced option and the window icon
// included, as the Advanced page promises ("when you click OK"); Cancel leaves all as it
// was. A missing verb installer is reported and skipped; the other choices still apply.
void TEHostClientWin::Options1Click() {
  settings_.ResolveStartFolder();
  TOptionsDlg::Input input;
  input.choices = ChoicesFromSettings(AppSettings(), aero_.GlassEnabled(), aero_.Active(), App().isWin7OrLater);
  input.startFolder = App().startFolder.get();
  input.startFolderText = App().startFolder ? std::wstring() : ToWide(App().unparsedStartFolder);
  if (!App().startFolder && App().unparsedStartFolder.empty()) input.startFolderText = L"Computer";
  input.advanced = VerbKeysExist();
  input.win7OrLater = App().isWin7OrLater;
  input.buttonImages = chrome_.ButtonImages();
  input.font = App().interfaceFont.get();
  TOptionsDlg dialog(input);
  if (!dialog.ShowModal(hwnd())) return;

  bool glass = aero_.GlassEnabled();
  OptionsEffects effects = ApplyChoices(dialog.Choices(), App().isWin7OrLater, AppSettings(), glass);
  if (effects.breadcrumbIcons) navigation_.RebuildBreadcrumb(ActiveHost());
  if (effects.tabIcons) tabs_.Strip().SetShowIcons(AppSettings().tabIcons);
  if (effects.tabCloseButtons) tabs_.Strip().SetShowCloseButtons(AppSettings().tabCloseButtons);
  if (effects.glass) {
    aero_.SetGlassEnabled(glass);
    chrome_.ApplyGlass(aero_.GlassOn());
  }
  {
    // The stored history loses the entries beyond the new size at once; an update of
    // another window's visit is let finish first.
    std::unique_lock claim(HistoryUpdateLock(), std::defer_lock);
    (void)claim.try_lock_for(std::chrono::milliseconds(kHistoryLockWaitMs));
    Win32Registry registry;
    TrimHistory(registry, AppSettings().maxHistory);
  }
  chrome_.ApplyToolbarState();
  if (dialog.FolderChosen()) {
    App().startFolder = dialog.TakeFolder();
    App().unparsedStartFolder.clear();
  }
  if (dialog.Advanced() != input.advanced) RunVerbInstaller(hwnd(), dialog.Advanced());
  if (effects.windowIcon) UpdateTitle(ActiveHost());
}

}  // namespace qel
