#pragma once
// The main window's Edit and View menus, the pane items of its tab menu and the hidden
// shortcut menu: how they are built and how they change when they open. The window owns
// the menus; these functions only fill and update them. Win32 menus have no hidden
// items: an item that hides is taken out and put back in its place. GUI thread only.
#include <windows.h>

#include "app/CommandTable.h"
#include "host/EditMenuRules.h"

namespace qel {

// Which Windows the menus are built for: the Content view exists from Windows 7; the
// preview pane is the browser's own from Windows 7, the details pane can be asked for
// from Windows 8.
struct MenuSystem {
  bool win7OrLater = false;
  bool win8OrLater = false;
};

// The rows of menu `id` from the command table, each caption with its shortcut's text:
// separators, submenus, and radio groups with their first item checked.
void BuildMenu(HMENU menu, MenuId id, MenuSystem system);

// "&Undo" ... "&Invert Selection", with separators, each with its shortcut text.
void BuildEditMenu(HMENU menu);
// Enables, captions, hides and shows the Edit menu's items as `state` says; what the
// state leaves open stays as it was.
void ApplyEditMenuState(HMENU menu, const EditMenuState& state);

// The view modes as a radio group (Auto checked), Refresh, Previous and Next Tab, the
// "&Go" submenu and the pane items. Returns the number of view mode items on top.
int BuildViewMenu(HMENU menu, MenuSystem system);

struct ViewMenuState {
  // The active tab's view mode code.
  int viewMode = -1;
  bool previousTab = false;
  bool nextTab = false;
  bool previewPane = false;
  bool detailsPane = false;
  // "Filter &Show Selection" and "Filter &Hide Selection" need a selection, "&Clear
  // Filter" a filtered tab.
  bool hasSelection = false;
  bool filtered = false;
};
// A view mode the menu does not list leaves the check where it was; without the Content
// view its mode checks Icons.
void UpdateViewMenu(HMENU menu, int viewModeItems, const ViewMenuState& state, MenuSystem system);

// The view mode code of a view mode command (kCmdViewAuto ... kCmdViewContent).
int ViewModeOfCommand(unsigned command);

void UpdateTabMenuPaneItems(HMENU menu, bool previewPane, bool detailsPane);
// The tab menu's "&Clear Filter", with the separator before it, only for a filtered tab.
void UpdateTabMenuFilterItem(HMENU menu, bool filtered);

// One item per shortcut of the keyboard map's hidden menu; its Content twin is disabled
// before Windows 7.
void BuildHiddenMenu(HMENU menu, MenuSystem system);
// The hidden item of `command` exists and is enabled.
bool HiddenItemEnabled(HMENU menu, unsigned command);

}  // namespace qel
