// The main window's view filter commands: the custom filter dialog, the filters built
// from the selection, clearing a filter from the View menu or a tab's menu, and the
// filtered mark the tab and the title carry.
#include <windows.h>

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "app/RequestRules.h"
#include "host/CustomFilterDialog.h"
#include "settings/Win32Registry.h"
#include "shell/Helpers.h"
#include "win/Text.h"

namespace qel {

void TEHostClientWin::ApplyFilter(TExplorerHost* host, const std::u16string& text, bool hide) {
  if (!host) return;
  host->SetFilter(text, hide);
  if (host == ActiveHost()) UpdateTitle(host);
}

void TEHostClientWin::HostFilterChanged(TExplorerHost& host) {
  if (TQelAeroTab* tab = tabStrip_.TabAt(tabs_.IndexOf(host.Tag))) tab->SetFiltered(host.IsFiltered());
}

void TEHostClientWin::CustomFilter1Click() {
  TExplorerHost* host = ActiveHost();
  if (!host) return;
  // The dialog's loop handles other requests meanwhile: the tab is looked up again after.
  int tabId = host->Tag;
  Win32Registry registry;
  TCustomFilterDlg dialog(registry);
  if (host->IsFiltered())
    dialog.Prefill(host->State().FFilter, host->State().FFilterHide);
  else
    dialog.Prefill(host->SelectionPattern(), false);
  if (!dialog.ShowModal(hwnd(), App().interfaceFont.get())) return;
  ApplyFilter(HostOf(tabId), dialog.Result(), dialog.HideMatches());
}

void TEHostClientWin::FilterShowSelection1Click() {
  if (TExplorerHost* host = ActiveHost()) ApplyFilter(host, host->SelectionPattern(), false);
}

void TEHostClientWin::FilterHideSelection1Click() {
  if (TExplorerHost* host = ActiveHost()) ApplyFilter(host, host->SelectionPattern(), true);
}

void TEHostClientWin::ClearFilter1Click() { ApplyFilter(ActiveHost(), u"", false); }

void TEHostClientWin::ClearFilter3Click() { ApplyFilter(HostOfTab(TabFromMenuTag()), u"", false); }

TExplorerHost* TEHostClientWin::ShowInActiveTab(LPCITEMIDLIST folder, const std::wstring& selectName) {
  if (TExplorerHost* host = ActiveHost()) {
    host->State().FSelectName = ToU16(selectName);
    host->BrowseTo(folder, 0, NavigationOrigin::kProgram);
    return host;
  }
  return OpenTab(folder, selectName, 0);
}

void TEHostClientWin::OpenFilteredFile(const std::wstring& file) {
  unique_pidl folder = PidlFromPath(ToWide(FilteredFileFolder(ToU16(file))));
  if (!folder) return;
  ApplyFilter(ShowInActiveTab(folder.get(), file), ExtensionPattern(ToU16(file)), false);
}

void TEHostClientWin::OpenFilteredFolder(const std::wstring& folderPath, const std::u16string& pattern) {
  unique_pidl folder = PidlFromPath(folderPath);
  if (!folder) return;
  ApplyFilter(ShowInActiveTab(folder.get(), L""), pattern, false);
}

}  // namespace qel
