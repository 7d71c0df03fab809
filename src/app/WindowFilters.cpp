#include <windows.h>

#include "app/AppContext.h"
#include "app/WindowFilters.h"
#include "app/RequestRules.h"
#include "host/CustomFilterDialog.h"
#include "settings/Win32Registry.h"
#include "shell/Pidls.h"
#include "win/Text.h"

namespace qel {

void WindowFilters::Apply(TExplorerHost* host, const std::u16string& text, bool hide) {
  if (!host) return;
  host->SetFilter(text, hide);
  if (host == tabs_.ActiveHost()) site_.FollowActiveTab(host);
}

void WindowFilters::CustomFilter1Click() {
  TExplorerHost* host = tabs_.ActiveHost();
  if (!host) return;
  // The dialog's loop handles other requests meanwhile: the tab is looked up again after.
  int tabId = host->Tag;
  Win32Registry registry;
  TCustomFilterDlg dialog(registry);
  if (host->IsFiltered())
    dialog.Prefill(host->State().FFilter, host->State().FFilterHide);
  else
    dialog.Prefill(host->SelectionPattern(), false);
  if (!dialog.ShowModal(site_.Window(), App().interfaceFont.get())) return;
  Apply(tabs_.HostOf(tabId), dialog.Result(), dialog.HideMatches());
}

void WindowFilters::FilterSelection(bool hide) {
  if (TExplorerHost* host = tabs_.ActiveHost()) Apply(host, host->SelectionPattern(), hide);
}

TExplorerHost* WindowFilters::ShowInActiveTab(LPCITEMIDLIST folder, const std::wstring& selectName) {
  if (TExplorerHost* host = tabs_.ActiveHost()) {
    host->State().FSelectName = ToU16(selectName);
    host->BrowseTo(folder, 0, NavigationOrigin::kProgram);
    return host;
  }
  return tabs_.OpenTab(folder, selectName, 0);
}

void WindowFilters::OpenFilteredFile(const std::wstring& file) {
  unique_pidl folder = PidlFromPath(ToWide(FilteredFileFolder(ToU16(file))));
  if (!folder) return;
  Apply(ShowInActiveTab(folder.get(), file), ExtensionPattern(ToU16(file)), false);
}

void WindowFilters::OpenFilteredFolder(const std::wstring& folderPath, const std::u16string& pattern) {
  unique_pidl folder = PidlFromPath(folderPath);
  if (!folder) return;
  Apply(ShowInActiveTab(folder.get(), L""), pattern, false);
}

}  // namespace qel
