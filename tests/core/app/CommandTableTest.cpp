#include "../../support/Text.h"
#include "app/CommandTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Commands.h"

namespace qel {
namespace {

using test::Narrow;

struct KeyRow {
  std::u16string_view key;
  CommandHandler handler;
};

// The window's shortcut table as the program's documentation gives it, key by key. The
// keys of the features still to come join with them.
constexpr KeyRow kDocumentedKeys[] = {
    {u"Ctrl+0", CommandHandler::kViewMode},       {u"Ctrl+1", CommandHandler::kViewMode},         {u"Ctrl+2", CommandHandler::kViewMode},
    {u"Ctrl+3", CommandHandler::kViewMode},       {u"Ctrl+4", CommandHandler::kViewMode},         {u"Ctrl+5", CommandHandler::kViewMode},
    {u"Ctrl+T", CommandHandler::kNewTab},     {u"Ctrl+W", CommandHandler::kCloseTab},     {u"Ctrl+Tab", CommandHandler::kNextTab},
    {u"Ctrl+Shift+T", CommandHandler::kUndoCloseTab},  {u"Ctrl+Shift+A", CommandHandler::kSearchTabs},
    {u"Ctrl+Shift+Tab", CommandHandler::kPreviousTab},                            {u"Alt+P", CommandHandler::kPreviewPane},
    {u"Shift+Alt+P", CommandHandler::kDetailsPane},                               {u"Alt+Left", CommandHandler::kBack},
    {u"Alt+Right", CommandHandler::kForward}, {u"Alt+Up", CommandHandler::kUp},           {u"Ctrl+Backspace", CommandHandler::kUp},
    {u"F2", CommandHandler::kRename},         {u"Ctrl+Y", CommandHandler::kRedo},         {u"F5", CommandHandler::kRefresh},
    {u"Alt+Enter", CommandHandler::kProperties},                                  {u"Ctrl+A", CommandHandler::kSelectAll},
    {u"Ctrl+I", CommandHandler::kInvertSelection},
    {u"Ctrl+Shift+N", CommandHandler::kNewFolder},                                {u"F4", CommandHandler::kAddressBar},
    {u"Alt+D", CommandHandler::kFocusAddressBar},                                 {u"Ctrl+L", CommandHandler::kFocusAddressBar},
    {u"F11", CommandHandler::kOpenTabset},
    {u"F12", CommandHandler::kSaveTabset},    {u"Ctrl+F12", CommandHandler::kSaveActiveTab},
    {u"F3", CommandHandler::kToggleSearch},
    {u"Ctrl+E", CommandHandler::kFocusSearch},    {u"Ctrl+F", CommandHandler::kFocusSearch},
    {u"Ins", CommandHandler::kCustomFilter},  {u"Shift+Ins", CommandHandler::kFilterShowSelection},
    {u"Alt+Ins", CommandHandler::kFilterHideSelection},                           {u"Ctrl+Ins", CommandHandler::kClearFilter},
};

TEST(CommandTable, TheHiddenMenuHoldsExactlyTheDocumentedKeys) {
  std::vector<const CommandRow*> hidden = MenuRows(MenuId::kHidden, {});
  for (const KeyRow& documented : kDocumentedKeys) {
    int found = 0;
    for (const CommandRow* row : hidden) {
      if (ShortcutText(row->shortcut) != documented.key) continue;
      ++found;
      EXPECT_EQ(row->handler, documented.handler) << Narrow(documented.key);
    }
    EXPECT_EQ(found, 1) << Narrow(documented.key);
  }
  EXPECT_EQ(hidden.size(), std::size(kDocumentedKeys));
}

TEST(CommandTable, AVisibleItemWithAHiddenItemsKeyRunsTheSameHandler) {
  for (const CommandRow& visible : CommandTable()) {
    if (visible.menu == MenuId::kHidden || !visible.shortcut.key) continue;
    for (const CommandRow* hidden : MenuRows(MenuId::kHidden, {}))
      if (hidden->shortcut == visible.shortcut) {
        EXPECT_EQ(hidden->handler, visible.handler) << Narrow(visible.component);
      }
  }
}

struct MenuItemRow {
  std::u16string_view component;
  MenuId menu;
  std::u16string_view caption;
  std::u16string_view key;
  CommandHandler handler;
};

// The tab menus and the Edit menu as the forms give them.
constexpr MenuItemRow kDocumentedItems[] = {
    {u"NewTab1", MenuId::kTabs, u"New &Tab", u"Ctrl+T", CommandHandler::kNewTab},
    {u"DuplicateTab1", MenuId::kTabs, u"&Duplicate Tab", u"", CommandHandler::kDuplicateTab},
    {u"CloseTab1", MenuId::kTabs, u"&Close Tab", u"Ctrl+W", CommandHandler::kCloseTab},
    {u"UndoCloseTab1", MenuId::kTabs, u"&Undo Close Tab", u"Ctrl+Shift+T", CommandHandler::kUndoCloseTab},
    {u"CloseOtherTabs1", MenuId::kTabs, u"Close Ot&her Tabs", u"", CommandHandler::kCloseOtherTabs},
    {u"CloseTabsRight1", MenuId::kTabs, u"Close Tabs to the &Right", u"", CommandHandler::kCloseTabsRight},
    {u"CloseTabsLeft1", MenuId::kTabs, u"Close Tabs to the &Left", u"", CommandHandler::kCloseTabsLeft},
    {u"SearchTabs1", MenuId::kTabs, u"Search Ta&bs...", u"Ctrl+Shift+A", CommandHandler::kSearchTabs},
    {u"CloseAllTabs1", MenuId::kTabs, u"Close &All Tabs", u"", CommandHandler::kCloseAllTabs},
    {u"OpenTabset1", MenuId::kTabs, u"&Open Tabset...", u"F11", CommandHandler::kOpenTabset},
    {u"SaveTabset1", MenuId::kTabs, u"&Save Tabset...", u"F12", CommandHandler::kSaveTabset},
    {u"SaveActiveTab1", MenuId::kTabs, u"Sa&ve Active Tab...", u"Ctrl+F12", CommandHandler::kSaveActiveTab},
    {u"FolderOptions1", MenuId::kTabs, u"&Folder Options", u"", CommandHandler::kFolderOptions},
    {u"Options1", MenuId::kTabs, u"Optio&ns", u"", CommandHandler::kOptions},
    {u"ExitandSaveSession1", MenuId::kTabs, u"&Exit and Save Session", u"", CommandHandler::kExitAndSaveSession},
    {u"CloseTab2", MenuId::kTab, u"&Close Tab", u"", CommandHandler::kCloseMenuTab},
    {u"NewTab2", MenuId::kTab, u"&New Tab", u"", CommandHandler::kNewTab},
    {u"DuplicateTab2", MenuId::kTab, u"&Duplicate Tab", u"", CommandHandler::kDuplicateMenuTab},
    {u"CloseOtherTabs2", MenuId::kTab, u"Close Ot&her Tabs", u"", CommandHandler::kCloseOtherTabsThanMenuTab},
    {u"CloseTabsRight2", MenuId::kTab, u"Close Tabs to the &Right", u"", CommandHandler::kCloseTabsRightOfMenuTab},
    {u"CloseTabsLeft2", MenuId::kTab, u"Close Tabs to the &Left", u"", CommandHandler::kCloseTabsLeftOfMenuTab},
    {u"LockTab2", MenuId::kTab, u"Loc&k Tab", u"", CommandHandler::kLockMenuTab},
    {u"LockAddress2", MenuId::kTab, u"Lock &Address", u"", CommandHandler::kLockMenuTabAddress},
    {u"RenameTab2", MenuId::kTab, u"Rena&me Tab...", u"", CommandHandler::kRenameMenuTab},
    {u"PreviousTab1", MenuId::kView, u"Pre&vious Tab", u"Ctrl+Shift+Tab", CommandHandler::kPreviousTab},
    {u"NextTab1", MenuId::kView, u"&Next Tab", u"Ctrl+Tab", CommandHandler::kNextTab},
    {u"SearchBar1", MenuId::kGo, u"&Search Bar", u"F3", CommandHandler::kToggleSearch},
    {u"Undo2", MenuId::kEdit, u"&Undo", u"Ctrl+Z", CommandHandler::kUndo},
    {u"Cut2", MenuId::kEdit, u"Cu&t", u"Ctrl+X", CommandHandler::kCut},
    {u"Properties2", MenuId::kEdit, u"P&roperties", u"Alt+Enter", CommandHandler::kProperties},
    {u"FolderProperties1", MenuId::kEdit, u"&Folder Properties", u"Shift+Alt+Enter", CommandHandler::kFolderProperties},
    {u"CustomFilter1", MenuId::kView, u"Custom &Filter...", u"Ins", CommandHandler::kCustomFilter},
    {u"FilterShowSelection1", MenuId::kView, u"Filter &Show Selection", u"Shift+Ins", CommandHandler::kFilterShowSelection},
    {u"FilterHideSelection1", MenuId::kView, u"Filter &Hide Selection", u"Alt+Ins", CommandHandler::kFilterHideSelection},
    {u"ClearFilter1", MenuId::kView, u"&Clear Filter", u"Ctrl+Ins", CommandHandler::kClearFilter},
    {u"ClearFilter3", MenuId::kTab, u"&Clear Filter", u"", CommandHandler::kClearMenuTabFilter},
    {u"NewFolder1", MenuId::kEdit, u"New &Folder", u"Ctrl+Shift+N", CommandHandler::kNewFolder},
};

TEST(CommandTable, DocumentedMenuItemsHaveTheirCaptionKeyAndHandler) {
  for (const MenuItemRow& documented : kDocumentedItems) {
    const CommandRow* found = nullptr;
    for (const CommandRow& row : CommandTable())
      if (row.component == documented.component) found = &row;
    ASSERT_TRUE(found) << Narrow(documented.component);
    EXPECT_EQ(found->menu, documented.menu) << Narrow(documented.component);
    EXPECT_EQ(Narrow(found->caption), Narrow(documented.caption));
    EXPECT_EQ(Narrow(found->shortcut.key ? ShortcutText(found->shortcut) : u""), Narrow(documented.key));
    EXPECT_EQ(found->handler, documented.handler);
  }
}

TEST(CommandTable, MenusFollowTheSystemAndCaptionsCarryTheirKeys) {
  auto captions = [](MenuId menu, CommandSystem system) {
    std::string text;
    for (const CommandRow* row : MenuRows(menu, system)) {
      if (!text.empty()) text += " | ";
      text += row->kind == RowKind::kSeparator ? std::string("-") : Narrow(row->caption);
    }
    return text;
  };
  const std::string modes = "&Auto | &Icons | &List | &Details | &Tiles";
  const std::string middle = " | - | &Refresh | Pre&vious Tab | &Next Tab | &Go";
  const std::string filters =
      " | - | Custom &Filter... | Filter &Show Selection | Filter &Hide Selection | &Clear Filter";
  EXPECT_EQ(captions(MenuId::kView, {false, false}), modes + middle + " | - | &Preview Pane" + filters);
  EXPECT_EQ(captions(MenuId::kView, {true, false}), modes + " | C&ontent" + middle + filters);
  EXPECT_EQ(captions(MenuId::kView, {true, true}), modes + " | C&ontent" + middle + " | - | D&etails Pane" + filters);
  EXPECT_EQ(Narrow(CaptionWithShortcut(u"New &Tab", ShortcutOf(kCmdNewTab))), "New &Tab\tCtrl+T");
  EXPECT_EQ(Narrow(CaptionWithShortcut(u"&Duplicate Tab", ShortcutOf(kCmdDuplicateTab))), "&Duplicate Tab");
  // Every command id belongs to one command: rows sharing an id share the handler.
  for (const CommandRow& a : CommandTable())
    for (const CommandRow& b : CommandTable())
      if (a.id != 0 && a.id == b.id) {
        EXPECT_EQ(a.handler, b.handler) << a.id;
      }
}

TEST(CommandTable, EveryCommandRowRunsAHandlerAndOnlyCommandsDo) {
  for (const CommandRow& row : CommandTable()) {
    bool command = row.kind == RowKind::kCommand || row.kind == RowKind::kRadio;
    EXPECT_EQ(row.handler != CommandHandler::kNone, command) << Narrow(row.component) << " " << row.id;
    EXPECT_EQ(row.id != 0, command) << Narrow(row.component);
  }
}

}  // namespace
}  // namespace qel
