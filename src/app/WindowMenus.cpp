#include "app/WindowMenus.h"

#include "app/AppContext.h"
#include "app/CommandTable.h"
#include "app/ViewMenus.h"
#include "chrome/TabSetModel.h"
#include "host/EditMenuRules.h"
#include "host/ViewCommands.h"
#include "host/ExplorerHost.h"

namespace qel {

void WindowMenus::CreateHandles() {
  for (unique_hmenu* menu : {&tabs_, &tab_, &help_, &edit_, &view_, &hidden_}) menu->reset(CreatePopupMenu());
}

void WindowMenus::BuildItems() {
  MenuSystem system{App().isWin7OrLater, App().isWin8OrLater};
  BuildMenu(tabs_.get(), MenuId::kTabs, system);
  for (int i = 0; i < GetMenuItemCount(tabs_.get()) && !recentlyClosed_; ++i) recentlyClosed_ = GetSubMenu(tabs_.get(), i);
  BuildMenu(tab_.get(), MenuId::kTab, system);
  BuildMenu(help_.get(), MenuId::kHelp, system);
  BuildMenu(edit_.get(), MenuId::kEdit, system);
  viewModeItems_ = BuildViewMenu(view_.get(), system);
  BuildHiddenMenu(hidden_.get(), system);
}

bool WindowMenus::OnInitMenuPopup(HMENU menu) {
  if (!menu) return false;
  if (menu == edit_.get()) {
    EditMenuOpens();
  } else if (menu == view_.get()) {
    ViewMenuOpens();
  } else if (menu == tab_.get()) {
    TabMenuOpens();
  } else {
    return false;
  }
  return true;
}

void WindowMenus::EditMenuOpens() {
  ApplyEditMenuState(edit_.get(), ComputeEditMenuState(ReadEditMenuInput(site_.ActiveHost(), App().englishUI)));
}

void WindowMenus::ViewMenuOpens() {
  TExplorerHost* host = site_.ActiveHost();
  if (!host) return;
  const TabSetModel& tabs = site_.Tabs();
  int index = tabs.SelectedIndex();
  ViewMenuState state;
  state.viewMode = host->ViewMode();
  state.previousTab = index > 0;
  state.nextTab = index >= 0 && index < tabs.Count() - 1;
  state.previewPane = host->State().FPreviewPane;
  state.detailsPane = host->State().FDetailsPane;
  state.hasSelection = host->SelectionCount() > 0;
  state.filtered = host->IsFiltered();
  UpdateViewMenu(view_.get(), viewModeItems_, state, {App().isWin7OrLater, App().isWin8OrLater});
}

void WindowMenus::TabMenuOpens() {
  const TabState* state = site_.MenuTabState();
  UpdateTabMenuPaneItems(tab_.get(), state && state->FPreviewPane, state && state->FDetailsPane);
  UpdateTabMenuFilterItem(tab_.get(), state && !state->FFilter.empty());
}

}  // namespace qel
