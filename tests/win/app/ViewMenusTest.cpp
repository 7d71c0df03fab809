// The Edit, View, tab-pane and hidden menus as real Win32 menus: what they hold when
// built for each Windows, and what opening them changes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/KeyboardMap.h"
#include "app/ViewMenus.h"
#include "win/Handles.h"

namespace qel {
namespace {

// The first flag is win7OrLater, which adds the Content mode. The panes follow from both: Vista
// has the preview pane, Windows 7 none, Windows 8 the details pane.
constexpr MenuSystem kVista{false, false};
constexpr MenuSystem kWindows7{true, false};
constexpr MenuSystem kWindows8{true, true};

// A menu as one readable string: captions in order, "-" for separators, then a mark:
// "*" checked, "~" greyed; a submenu lists its items in brackets.
std::wstring Describe(HMENU menu) {
  std::wstring text;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // Caption and info start afresh for each item, because GetMenuItemInfoW overwrites them, `cch`
    // included.
    wchar_t caption[128] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = caption;
    // Counted in characters with the terminator: a caption over 127 characters would be cut.
    info.cch = 128;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    if (!text.empty()) text += L" | ";
    if (info.fType & MFT_SEPARATOR) {
      text += L"-";
      // A separator has no caption, mark or submenu to add.
      continue;
    }
    text += caption;
    if (info.fState & MFS_CHECKED) text += L"*";
    // MFS_GRAYED and MFS_DISABLED are the same bits, so "~" stands for a disabled item as well.
    if (info.fState & MFS_GRAYED) text += L"~";
    // Recurses with the same rules, giving for instance "&Go [&Back\tAlt+Left | ...]".
    if (info.hSubMenu) text += L" [" + Describe(info.hSubMenu) + L"]";
  }
  return text;
}

unique_hmenu NewMenu() { return unique_hmenu(CreatePopupMenu()); }

// Sets just two flags; the others are enabled by default, as the last step of the edit menu test
// shows. It carries no captions for Undo and Redo.
EditMenuState AllEnabled() {
  EditMenuState state;
  state.renameEnabled = true;
  state.folderPropertiesEnabled = true;
  return state;
}

TEST(ViewMenus, TheEditMenuListsItsItemsWithTheirShortcuts) {
  unique_hmenu menu = NewMenu();
  BuildEditMenu(menu.get());
  EXPECT_EQ(Describe(menu.get()),
            L"&Undo\tCtrl+Z | &Redo\tCtrl+Y | - | Cu&t\tCtrl+X | &Copy\tCtrl+C | &Paste\tCtrl+V | Paste &Shortcut | - | "
            L"&Delete\tDel | Rena&me\tF2 | P&roperties\tAlt+Enter | &Folder Properties\tShift+Alt+Enter | - | "
            L"Select &All\tCtrl+A | &Invert Selection\tCtrl+I"
            L" | - | New &Folder\tCtrl+Shift+N");
}

TEST(ViewMenus, OpeningTheEditMenuGreysHidesAndRenamesItsItems) {
  unique_hmenu menu = NewMenu();
  BuildEditMenu(menu.get());

  // A file selected under Wine: only the selection's rows, Redo hidden.
  EditMenuState selected = ComputeEditMenuState(
      {true, true, {{u"C&ut", true}, {u"&Copy", true}, {u"&Delete", true}, {u"&Properties", true}}, true, false, true});
  ApplyEditMenuState(menu.get(), selected);
  EXPECT_EQ(Describe(menu.get()),
            L"&Undo\tCtrl+Z~ | - | Cu&t\tCtrl+X | &Copy\tCtrl+C | &Paste\tCtrl+V~ | Paste &Shortcut~ | - | "
            L"&Delete\tDel | Rena&me\tF2~ | P&roperties\tAlt+Enter | &Folder Properties\tShift+Alt+Enter | - | "
            L"Select &All\tCtrl+A | &Invert Selection\tCtrl+I"
            L" | - | New &Folder\tCtrl+Shift+N");

  // Nothing selected on Windows after a rename and a delete undone: Undo and Redo name
  // the actions, and Redo comes back in its place.
  EditMenuState background = ComputeEditMenuState({true,
                                                   false,
                                                   {{u"&Paste", false},
                                                    {u"&Undo Rename\tCtrl+Z", true},
                                                    {u"&Redo Delete\tCtrl+Y", true},
                                                    {u"P&roperties", false}},
                                                   true,
                                                   false,
                                                   false});
  ApplyEditMenuState(menu.get(), background);
  EXPECT_EQ(Describe(menu.get()),
            L"&Undo Rename\tCtrl+Z | &Redo Delete\tCtrl+Y | - | Cu&t\tCtrl+X~ | &Copy\tCtrl+C~ | &Paste\tCtrl+V~ | "
            L"Paste &Shortcut~ | - | &Delete\tDel~ | Rena&me\tF2~ | P&roperties\tAlt+Enter~ | "
            L"&Folder Properties\tShift+Alt+Enter~ | - | Select &All\tCtrl+A | &Invert Selection\tCtrl+I"
            L" | - | New &Folder\tCtrl+Shift+N");

  // Not English: everything enabled, captions and Redo's place left as they were.
  ApplyEditMenuState(menu.get(), AllEnabled());
  EXPECT_EQ(Describe(menu.get()),
            L"&Undo Rename\tCtrl+Z | &Redo Delete\tCtrl+Y | - | Cu&t\tCtrl+X | &Copy\tCtrl+C | &Paste\tCtrl+V | "
            L"Paste &Shortcut | - | &Delete\tDel | Rena&me\tF2 | P&roperties\tAlt+Enter | "
            L"&Folder Properties\tShift+Alt+Enter | - | Select &All\tCtrl+A | &Invert Selection\tCtrl+I"
            L" | - | New &Folder\tCtrl+Shift+N");
}

TEST(ViewMenus, TheViewMenuHasTheModesAndPanesOfEachWindows) {
  // `modeItems` is the number of view modes at the top of the menu, which BuildViewMenu returns
  // and UpdateViewMenu needs back; `expected` is the part for the panes.
  struct Case {
    MenuSystem system;
    int modeItems;
    const wchar_t* expected;
  };
  const wchar_t* common =
      L"- | &Refresh\tF5 | Pre&vious Tab\tCtrl+Shift+Tab | &Next Tab\tCtrl+Tab | "
      L"&Go [&Back\tAlt+Left | &Forward\tAlt+Right | &Up\tAlt+Up | - | &Search Bar\tF3 | &Address Bar\tF4]";
  // A freshly built menu already has Auto checked.
  const wchar_t* modes = L"&Auto\tCtrl+0* | &Icons\tCtrl+1 | &List\tCtrl+2 | &Details\tCtrl+3 | &Tiles\tCtrl+4";
  // This part and the panes' part each bring their own leading separator, so Windows 7, without
  // panes, gets no doubled one.
  const wchar_t* filters =
      L" | - | Custom &Filter...\tIns | Filter &Show Selection\tShift+Ins | Filter &Hide Selection\tAlt+Ins | "
      L"&Clear Filter\tCtrl+Ins";
  const Case cases[] = {
      {kVista, 5, L" | - | &Preview Pane\tAlt+P"},
      {kWindows7, 6, L""},
      {kWindows8, 6, L" | - | D&etails Pane\tShift+Alt+P"},
  };
  for (const Case& c : cases) {
    unique_hmenu menu = NewMenu();
    EXPECT_EQ(BuildViewMenu(menu.get(), c.system), c.modeItems);
    // For Vista: five modes, the common part, the preview pane, the filters. From Windows 7 on,
    // Content is put between Tiles and the common part.
    std::wstring expected = std::wstring(modes) + (c.system.win7OrLater ? L" | C&ontent\tCtrl+5" : L"") + L" | " +
                            common + c.expected + filters;
    EXPECT_EQ(Describe(menu.get()), expected) << c.modeItems;
  }
}

TEST(ViewMenus, OpeningTheViewMenuChecksTheTabsModeAndPanes) {
  unique_hmenu menu = NewMenu();
  int modeItems = BuildViewMenu(menu.get(), kVista);
  // One character for each of Vista's five modes, "x" where checked. It cuts the text from the
  // caption to the next " |" and looks at its last character: "&Details\tCtrl+3*" gives "x".
  auto checked = [&] {
    std::wstring all = Describe(menu.get());
    std::wstring marks;
    for (const wchar_t* name : {L"&Auto", L"&Icons", L"&List", L"&Details", L"&Tiles"}) {
      size_t at = all.find(name);
      size_t bar = all.find(L" |", at);
      marks += all.substr(at, bar - at).back() == L'*' ? L'x' : L'.';
    }
    return marks;
  };
  ViewMenuState state;
  // A mode's own number, not its place in the menu: 4 is Details, the fourth item, as
  // ViewModeOfCommand confirms below.
  state.viewMode = 4;
  state.nextTab = true;
  state.previewPane = true;
  UpdateViewMenu(menu.get(), modeItems, state, kVista);
  EXPECT_EQ(checked(), L"...x.");
  std::wstring all = Describe(menu.get());
  EXPECT_NE(all.find(L"Pre&vious Tab\tCtrl+Shift+Tab~"), std::wstring::npos);
  // A bar right after the shortcut means the item has no mark, so it is enabled; Previous Tab,
  // whose flag was not set, ends in "~" instead.
  EXPECT_NE(all.find(L"&Next Tab\tCtrl+Tab |"), std::wstring::npos);
  EXPECT_NE(all.find(L"&Preview Pane\tAlt+P*"), std::wstring::npos);
  // No selection, no filter: only the custom filter is offered.
  EXPECT_NE(all.find(L"Custom &Filter...\tIns |"), std::wstring::npos);
  EXPECT_NE(all.find(L"Filter &Show Selection\tShift+Ins~"), std::wstring::npos);
  EXPECT_NE(all.find(L"Filter &Hide Selection\tAlt+Ins~"), std::wstring::npos);
  // The last item has no bar after it, so its mark is checked at the end of the text.
  EXPECT_TRUE(all.ends_with(L"&Clear Filter\tCtrl+Ins~"));
  state.hasSelection = true;
  state.filtered = true;
  // Updating the same menu again must also take the grey away, since a menu is opened many times.
  UpdateViewMenu(menu.get(), modeItems, state, kVista);
  all = Describe(menu.get());
  EXPECT_NE(all.find(L"Filter &Show Selection\tShift+Ins |"), std::wstring::npos);
  EXPECT_NE(all.find(L"Filter &Hide Selection\tAlt+Ins |"), std::wstring::npos);
  EXPECT_TRUE(all.ends_with(L"&Clear Filter\tCtrl+Ins"));

  state.viewMode = 8;  // Content, which Vista lacks: Icons
  UpdateViewMenu(menu.get(), modeItems, state, kVista);
  EXPECT_EQ(checked(), L".x...");
  // Runs after the step that moved the check to Icons, so a check that stays is told apart from
  // one that falls back to Auto.
  state.viewMode = 7;  // no such item: the check stays
  UpdateViewMenu(menu.get(), modeItems, state, kVista);
  EXPECT_EQ(checked(), L".x...");
  state.viewMode = -1;
  UpdateViewMenu(menu.get(), modeItems, state, kVista);
  EXPECT_EQ(checked(), L"x....");

  // The way back from command to mode. Auto is -1, so a command that is no view mode is answered
  // with 0.
  EXPECT_EQ(ViewModeOfCommand(kCmdViewAuto), -1);
  EXPECT_EQ(ViewModeOfCommand(kCmdViewDetails), 4);
  EXPECT_EQ(ViewModeOfCommand(kCmdViewContent), 8);
  EXPECT_EQ(ViewModeOfCommand(kCmdRefresh), 0);
}

TEST(ViewMenus, TabMenuPaneItemsAndTheHiddenMenu) {
  constexpr wchar_t kTabItems[] =
      L"&Close Tab | - | &New Tab | &Duplicate Tab | Close Ot&her Tabs | Close Tabs to the &Right | "
      L"Close Tabs to the &Left | - | Loc&k Tab | Lock &Address | Rena&me Tab...";
  constexpr wchar_t kClearFilter[] = L" | - | &Clear Filter";
  unique_hmenu tab = NewMenu();
  BuildMenu(tab.get(), MenuId::kTab, kWindows8);
  UpdateTabMenuPaneItems(tab.get(), false, true);
  EXPECT_EQ(Describe(tab.get()), std::wstring(kTabItems) + L" | - | &Details Pane*" + kClearFilter);
  unique_hmenu vistaTab = NewMenu();
  BuildMenu(vistaTab.get(), MenuId::kTab, kVista);
  UpdateTabMenuPaneItems(vistaTab.get(), true, false);
  EXPECT_EQ(Describe(vistaTab.get()), std::wstring(kTabItems) + L" | - | &Preview Pane*" + kClearFilter);
  unique_hmenu win7Tab = NewMenu();
  BuildMenu(win7Tab.get(), MenuId::kTab, kWindows7);
  EXPECT_EQ(Describe(win7Tab.get()), std::wstring(kTabItems) + kClearFilter);
  // "&Clear Filter" only for a filtered tab, as often as the menu opens.
  UpdateTabMenuFilterItem(win7Tab.get(), false);
  EXPECT_EQ(Describe(win7Tab.get()), kTabItems);
  UpdateTabMenuFilterItem(win7Tab.get(), false);
  EXPECT_EQ(Describe(win7Tab.get()), kTabItems);
  UpdateTabMenuFilterItem(win7Tab.get(), true);
  EXPECT_EQ(Describe(win7Tab.get()), std::wstring(kTabItems) + kClearFilter);
  UpdateTabMenuFilterItem(win7Tab.get(), true);
  EXPECT_EQ(Describe(win7Tab.get()), std::wstring(kTabItems) + kClearFilter);
  EXPECT_NE(GetMenuState(win7Tab.get(), kCmdClearFilter3, MF_BYCOMMAND), static_cast<UINT>(-1));

  for (MenuSystem system : {kVista, kWindows7}) {
    unique_hmenu hidden = NewMenu();
    BuildHiddenMenu(hidden.get(), system);
    EXPECT_EQ(GetMenuItemCount(hidden.get()), static_cast<int>(HiddenShortcuts().size()));
    EXPECT_TRUE(HiddenItemEnabled(hidden.get(), kCmdViewDetails));
    EXPECT_EQ(HiddenItemEnabled(hidden.get(), kCmdViewContent), system.win7OrLater);
    EXPECT_FALSE(HiddenItemEnabled(hidden.get(), kCmdExit));
    wchar_t caption[64] = {};
    GetMenuStringW(hidden.get(), kCmdPreviousTab, caption, 64, MF_BYCOMMAND);
    EXPECT_STREQ(caption, L"previous tab\tCtrl+Shift+Tab");
  }
}

}  // namespace
}  // namespace qel
