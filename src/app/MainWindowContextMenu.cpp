// The program's items in the shell's context menus of the tabs' views: the hooks are set
// when the window is created, and a clicked item runs from ContextTimer, after the shell's
// menu has closed.
#include <windows.h>

#include <utility>

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "settings/Settings.h"
#include "shell/Helpers.h"

namespace qel {

void TEHostClientWin::SetUpContextMenuHooks() {
  contextMenuHooks_ = std::make_unique<ContextMenuHooks>(static_cast<ContextMenuSite&>(*this));
  contextMenuHooks_->Claim();
}

ContextMenuInput TEHostClientWin::ContextMenuState() {
  ContextMenuInput input;
  input.englishUI = App().englishUI;
  input.win7OrLater = App().isWin7OrLater;
  TExplorerHost* host = ActiveHost();
  input.selectionCount = host ? host->SelectionCount() : 0;
  input.tabCount = tabs_.Count();
  input.options = AppSettings().cmState;
  return input;
}

void TEHostClientWin::StartContextCommand(unsigned id) {
  contextTimerTag_ = id;
  SetTimer(hwnd(), TimerId(WindowTimer::kContext), 50, nullptr);
}

void TEHostClientWin::ContextTimerTimer() {
  KillTimer(hwnd(), TimerId(WindowTimer::kContext));
  unsigned id = std::exchange(contextTimerTag_, 0u);
  TExplorerHost* host = ActiveHost();
  switch (id) {
    case kCmOpenInNewTab:
      if (!host) return;
      if (unique_pidl folder = host->GetSelectedFolder(true)) OpenTab(folder.get(), L"", 0);
      return;
    case kCmAddToFavorites: {
      if (!host) return;
      unique_pidl folder = host->GetSelectedFolder(true);
      favourites_.AddFolder(folder ? folder.get() : host->FolderPidl());
      return;
    }
    case kCmCloseTab:
      windowTabs_.CloseSelectedTab();
      return;
    case kCmOpenInNewWindow:
      if (!host) return;
      if (unique_pidl folder = host->GetSelectedFolder(true))
        requests_.OpenInNewWindow(PathOrParsingName(folder.get()));
      return;
    default:
      return;
  }
}

}  // namespace qel
