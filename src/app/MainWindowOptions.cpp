// The "&Tabs" menu's option commands: the program's options dialog, which shows what is
// stored (another window may have changed it) and whose OK reaches the window and the
// registry at once, and the shell's own folder options.
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <mutex>

#include "app/AppContext.h"
#include "app/Commands.h"
#include "app/MainWindow.h"
#include "app/NavigationAids.h"
#include "app/ReuseRunningWindow.h"
#include "app/VerbInstallerRules.h"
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

constexpr DWORD kHistoryLockWaitMs = 5000;

// The shell verb's command keys below `classes`: those "Quandri.exe" creates and removes
// below HKEY_CLASSES_ROOT, or those the per-user installer writes below the user's classes.
// The program only reads them.
bool VerbKeysExistBelow(HKEY root, const std::wstring& classes) {
  for (const ShellVerbPlace& place : kShellVerbPlaces) {
    std::wstring path = classes + ToWide(place.key) + L"\\command";
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
  }
  return true;
}

// Windows shows the user's classes through HKEY_CLASSES_ROOT; Wine does not, so they are
// asked for as well.
bool VerbKeysExist() {
  return VerbKeysExistBelow(HKEY_CLASSES_ROOT, L"") || VerbKeysExistBelow(HKEY_CURRENT_USER, L"Software\\Classes\\");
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
// The dialog opens on the settings as stored, but for what this window changed itself;
// the window follows them whether the dialog ends with OK or Cancel.
void TEHostClientWin::Options1Click() {
  const Settings before = AppSettings();
  const bool glassBefore = aero_.GlassEnabled();
  settings_.ReadStored();
  settings_.ResolveStartFolder();
  TOptionsDlg::Input input;
  input.choices = ChoicesFromSettings(AppSettings(), aero_.GlassEnabled(), aero_.Active(), App().isWin7OrLater);
  input.startFolder = App().startFolder.get();
  input.startFolderText = App().startFolder ? std::wstring() : ToWide(App().unparsedStartFolder);
  if (!App().startFolder && App().unparsedStartFolder.empty()) input.startFolderText = L"Computer";
  input.advanced = VerbKeysExist();
  input.reuseAnswerKept = ReuseAnswerKept();
  input.win7OrLater = App().isWin7OrLater;
  input.buttonImages = chrome_.ButtonImages();
  input.font = App().interfaceFont.get();
  TOptionsDlg dialog(input);
  bool accepted = dialog.ShowModal(hwnd());
  if (accepted) {
    bool glass = aero_.GlassEnabled();
    ApplyChoices(dialog.Choices(), App().isWin7OrLater, AppSettings(), glass);
    aero_.SetGlassEnabled(glass);
  }
  FollowSettings(before, glassBefore);
  if (!accepted) return;
  {
    // The stored history loses the entries beyond the new size at once; an update of
    // another window's visit is let finish first.
    std::unique_lock claim(HistoryUpdateLock(), std::defer_lock);
    (void)claim.try_lock_for(std::chrono::milliseconds(kHistoryLockWaitMs));
    Win32Registry registry;
    TrimHistory(registry, AppSettings().maxHistory);
  }
  if (dialog.FolderChosen()) {
    App().startFolder = dialog.TakeFolder();
    App().unparsedStartFolder.clear();
    settings_.StartFolderChosen();
  }
  if (dialog.Advanced() != input.advanced) RunVerbInstaller(hwnd(), dialog.Advanced());
  if (dialog.AskReuseAgain()) ForgetReuseAnswer();
  settings_.SaveChanged();
}

void TEHostClientWin::FollowSettings(const Settings& before, bool glassBefore) {
  const Settings& now = AppSettings();
  if (now.breadcrumbIcons != before.breadcrumbIcons) navigation_.RebuildBreadcrumb(ActiveHost());
  if (now.tabIcons != before.tabIcons) tabs_.Strip().SetShowIcons(now.tabIcons);
  if (now.tabCloseButtons != before.tabCloseButtons) tabs_.Strip().SetShowCloseButtons(now.tabCloseButtons);
  if (aero_.GlassEnabled() != glassBefore) chrome_.ApplyGlass(aero_.GlassOn());
  chrome_.ApplyToolbarState();
  if (now.useQelEIcon != before.useQelEIcon) UpdateTitle(ActiveHost());
  if (now.theme != before.theme) FollowLook();
}

}  // namespace qel
