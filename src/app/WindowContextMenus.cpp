#include <windows.h>

#include <utility>

#include "app/AppContext.h"
#include "app/WindowContextMenus.h"
#include "app/WindowIds.h"
#include "settings/Settings.h"
#include "shell/Pidls.h"

namespace qel {

void WindowContextMenus::SetUp() {
  hooks_ = std::make_unique<ContextMenuHooks>(static_cast<ContextMenuSite&>(*this));
  hooks_->Claim();
}

ContextMenuInput WindowContextMenus::ContextMenuState() {
  ContextMenuInput input;
  input.englishUI = App().englishUI;
  input.win7OrLater = App().isWin7OrLater;
  TExplorerHost* host = tabs_.ActiveHost();
  input.selectionCount = host ? host->SelectionCount() : 0;
  input.tabCount = tabs_.Set().Count();
  input.options = AppSettings().cmState;
  return input;
}

void WindowContextMenus::StartContextCommand(unsigned id) {
  clickedItem_ = id;
  SetTimer(site_.Window(), TimerId(WindowTimer::kContext), 50, nullptr);
}

void WindowContextMenus::RunClickedItem() {
  KillTimer(site_.Window(), TimerId(WindowTimer::kContext));
  unsigned id = std::exchange(clickedItem_, 0u);
  TExplorerHost* host = tabs_.ActiveHost();
  switch (id) {
    case kCmOpenInNewTab:
      if (!host) return;
      if (unique_pidl folder = host->GetSelectedFolder(true)) tabs_.OpenTab(folder.get(), L"", 0);
      return;
    case kCmAddToFavorites: {
      if (!host) return;
      unique_pidl folder = host->GetSelectedFolder(true);
      site_.AddToFavourites(folder ? folder.get() : host->FolderPidl());
      return;
    }
    case kCmCloseTab:
      tabs_.CloseSelectedTab();
      return;
    case kCmOpenInNewWindow:
      if (!host) return;
      if (unique_pidl folder = host->GetSelectedFolder(true))
        site_.OpenInNewWindow(PathOrParsingName(folder.get()));
      return;
    default:
      return;
  }
}

}  // namespace qel
