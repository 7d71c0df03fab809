// What a window is asked to open: its own command line, and a folder handed over by a
// second process (WM_COPYDATA). A folder that a tab already shows brings that tab forward.
#include <shlobj.h>

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "app/RequestRules.h"
#include "shell/Helpers.h"
#include "shell/PathText.h"
#include "win/Text.h"

namespace qel {
namespace {

std::wstring ResolveShortcut(const std::wstring& location) {
  if (EqualsIgnoringAsciiCase(ExtractFileExt(ToU16(location)), u".lnk")) return ShortcutTargetPath(location);
  return location;
}

}  // namespace

void TEHostClientWin::ApplyFileRule(LPITEMIDLIST pidl, std::wstring& selectName) {
  selectName.clear();
  if (pidl && IsFileItem(pidl, selectName)) ParentPidl(pidl);
}

unique_pidl TEHostClientWin::ParseWithFileRule(const std::wstring& location, std::wstring& selectName) {
  unique_pidl pidl = PidlFromPath(location);
  ApplyFileRule(pidl.get(), selectName);
  return pidl;
}

bool TEHostClientWin::HandleCommandLine() {
  std::vector<std::u16string> args;
  for (const auto& a : args_) args.push_back(ToU16(a));
  std::wstring first = args_.empty() ? std::wstring() : ResolveShortcut(args_[0]);
  switch (ClassifyCommandLine(args, ToU16(first))) {
    case CommandLineRule::Dde: return true;
    case CommandLineRule::Location: {
      std::wstring selectName;
      unique_pidl folder = ParseWithFileRule(first, selectName);
      if (!folder) return false;
      if (TExplorerHost* host = ActiveHost()) {
        host->State().FSelectName = ToU16(selectName);
        host->BrowseTo(folder.get(), 0, NavigationOrigin::kProgram);
      } else {
        OpenTab(folder.get(), selectName, 0);
      }
      return false;
    }
    // Tabsets, logon sessions and filtered opens join here with their features; until
    // then such a command line opens the default tabs.
    default: return false;
  }
}

TQelAeroTab* TEHostClientWin::FindTabShowingFolder(const std::wstring& location) {
  std::wstring selectName;
  unique_pidl folder = ParseWithFileRule(location, selectName);
  if (!folder) return nullptr;
  std::u16string wanted = ComparableFolderName(ToU16(PathOrParsingName(folder.get())));
  // From the least recently shown host to the most recently shown one.
  const std::vector<int>& shown = tabs_.ShownOrder();
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    TExplorerHost* host = HostOf(*it);
    if (!host || !host->FolderPidl()) continue;
    if (ComparableFolderName(ToU16(PathOrParsingName(host->FolderPidl()))) == wanted)
      return tabStrip_.TabAt(tabs_.IndexOf(*it));
  }
  return nullptr;
}

LRESULT TEHostClientWin::OnCopyData(const COPYDATASTRUCT* data) {
  if (!data) return 0;
  std::string ansi = CopyDataText(static_cast<const char*>(data->lpData), data->cbData);
  CopyDataRequest request = SplitCopyData(static_cast<uint32_t>(data->dwData), ToU16(AnsiToWide(ansi)));
  std::wstring location = ResolveShortcut(ToWide(request.location));
  ProcessPendingMessages();
  if (PathExists(location) || IsExistingFolder(location) || (!location.empty() && location[0] == L':')) {
    if (TQelAeroTab* tab = FindTabShowingFolder(location)) {
      tab->SetSelected(true);
      ShowSelectedTab();
    } else {
      std::wstring selectName;
      if (unique_pidl folder = ParseWithFileRule(location, selectName)) {
        App().externalNavigation = true;
        OpenTab(folder.get(), selectName, 0);
        ProcessPendingMessages();
      }
    }
    // A filtered open's pattern is applied here once view filters exist.
  }
  SetForegroundWindow(hwnd());
  return 1;
}

}  // namespace qel
