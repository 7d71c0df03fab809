/*
 * Compares the command table with two hand-written lists, one of shortcut keys with their handlers
 * and one of menu items with caption, key and handler. The rows come from CommandTable itself or,
 * for one menu on a given system, from MenuRows; keys are compared as the text ShortcutText makes
 * of them. The other tests tie rows to each other: a visible item may not run another handler than
 * the hidden item with its key, and rows sharing a nonzero id must share the handler. A key added
 * to the hidden menu therefore needs a row in kDocumentedKeys as well.
 */
#include "../../support/Text.h"
#include "app/CommandTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Commands.h"

namespace qel {
namespace {

using test::Narrow;

// The key must be spelled just as ShortcutText writes it, modifier order included: "Alt+Shift+P"
// would never match the row for "Shift+Alt+P".
struct KeyRow {
  std::u16string_view key;
  std::u16string_view handler;
};

// The window's shortcut table as the program's documentation gives it, key by key. The
// keys of the features still to come join with them.
constexpr KeyRow kDocumentedKeys[] = {
    {u"Ctrl+0", u"Auto1Click"},       {u"Ctrl+1", u"Auto1Click"},         {u"Ctrl+2", u"Auto1Click"},
    {u"Ctrl+3", u"Auto1Click"},       {u"Ctrl+4", u"Auto1Click"},         {u"Ctrl+5", u"Auto1Click"},
    {u"Ctrl+T", u"NewTab1Click"},     {u"Ctrl+W", u"CloseTab1Click"},     {u"Ctrl+Tab", u"NextTab1Click"},
    {u"Ctrl+Shift+Tab", u"PreviousTab1Click"},                            {u"Alt+P", u"PreviewPane1Click"},
    {u"Shift+Alt+P", u"DetailsPane1Click"},                               {u"Alt+Left", u"Back1Click"},
    {u"Alt+Right", u"Forward1Click"}, {u"Alt+Up", u"Up1Click"},           {u"Ctrl+Backspace", u"Up1Click"},
    {u"F2", u"Rename1Click"},         {u"Ctrl+Y", u"redo1Click"},         {u"F5", u"Refresh1Click"},
    {u"Alt+Enter", u"properties1Click"},                                  {u"Ctrl+A", u"SelectAll1Click"},
    {u"Ctrl+I", u"InvertSelection1Click"},                                {u"F4", u"LocationBar1Click"},
    {u"F11", u"OpenTabset1Click"},
    {u"F12", u"SaveTabset1Click"},    {u"Ctrl+F12", u"SaveActiveTab1Click"},
    {u"F3", u"togglesearch1Click"},
    {u"Ins", u"CustomFilter1Click"},  {u"Shift+Ins", u"FilterShowSelection1Click"},
    {u"Alt+Ins", u"FilterHideSelection1Click"},                           {u"Ctrl+Ins", u"ClearFilter1Click"},
};

// The check runs in both directions: the loop finds documented keys that the menu lacks or holds
// twice, and the size comparison after it finds menu rows that are not documented.
TEST(CommandTable, TheHiddenMenuHoldsExactlyTheDocumentedKeys) {
  std::vector<const CommandRow*> hidden = MenuRows(MenuId::kHidden, {});
  for (const KeyRow& documented : kDocumentedKeys) {
    int found = 0;
    for (const CommandRow* row : hidden) {
      if (ShortcutText(row->shortcut) != documented.key) continue;
      ++found;
      EXPECT_EQ(Narrow(row->handler), Narrow(documented.handler)) << Narrow(documented.key);
    }
    // Zero means the key is missing from the menu, two means that two items claim it. The
    // expectation does not end the test, so one run reports all the wrong keys.
    EXPECT_EQ(found, 1) << Narrow(documented.key);
  }
  // An extra hidden row with an undocumented key passes the loop unnoticed, since the loop starts
  // from the documented keys; only the count gives it away.
  EXPECT_EQ(hidden.size(), std::size(kDocumentedKeys));
}

// Only keys found in both places are compared. Undo2 shows Ctrl+Z, which the hidden menu does not
// hold, so it passes without a comparison; SearchBar1 shows F3 and must name togglesearch1Click
// like the hidden row.
TEST(CommandTable, AVisibleItemWithAHiddenItemsKeyRunsTheSameHandler) {
  for (const CommandRow& visible : CommandTable()) {
    // A zero key marks an item without a shortcut. Two such items could compare equal below though
    // they share no key.
    if (visible.menu == MenuId::kHidden || !visible.shortcut.key) continue;
    for (const CommandRow* hidden : MenuRows(MenuId::kHidden, {}))
      if (hidden->shortcut == visible.shortcut) {
        EXPECT_EQ(Narrow(hidden->handler), Narrow(visible.handler)) << Narrow(visible.component);
      }
  }
}

// An empty key stands for an item without a shortcut. The handler is a column of its own because
// it need not follow the component's name: NewTab2 runs NewTab1Click.
struct MenuItemRow {
  std::u16string_view component;
  MenuId menu;
  std::u16string_view caption;
  std::u16string_view key;
  std::u16string_view handler;
};

// The tab menus and the Edit menu as the forms give them.
constexpr MenuItemRow kDocumentedItems[] = {
    {u"NewTab1", MenuId::kTabs, u"New &Tab", u"Ctrl+T", u"NewTab1Click"},
    {u"DuplicateTab1", MenuId::kTabs, u"&Duplicate Tab", u"", u"DuplicateTab1Click"},
    {u"CloseTab1", MenuId::kTabs, u"&Close Tab", u"Ctrl+W", u"CloseTab1Click"},
    {u"UndoCloseTab1", MenuId::kTabs, u"&Undo Close Tab", u"", u"UndoCloseTab1Click"},
    {u"CloseOtherTabs1", MenuId::kTabs, u"Close Ot&her Tabs", u"", u"CloseOtherTabs1Click"},
    {u"CloseAllTabs1", MenuId::kTabs, u"Close &All Tabs", u"", u"CloseAllTabs1Click"},
    {u"OpenTabset1", MenuId::kTabs, u"&Open Tabset...", u"F11", u"OpenTabset1Click"},
    {u"SaveTabset1", MenuId::kTabs, u"&Save Tabset...", u"F12", u"SaveTabset1Click"},
    {u"SaveActiveTab1", MenuId::kTabs, u"Sa&ve Active Tab...", u"Ctrl+F12", u"SaveActiveTab1Click"},
    {u"FolderOptions1", MenuId::kTabs, u"&Folder Options", u"", u"FolderOptions1Click"},
    {u"Options1", MenuId::kTabs, u"Optio&ns", u"", u"Options1Click"},
    {u"ExitandSaveSession1", MenuId::kTabs, u"&Exit and Save Session", u"", u"ExitandSaveSession1Click"},
    {u"CloseTab2", MenuId::kTab, u"&Close Tab", u"", u"CloseTab2Click"},
    {u"NewTab2", MenuId::kTab, u"&New Tab", u"", u"NewTab1Click"},
    {u"DuplicateTab2", MenuId::kTab, u"&Duplicate Tab", u"", u"DuplicateTab2Click"},
    {u"CloseOtherTabs2", MenuId::kTab, u"Close Ot&her Tabs", u"", u"CloseOtherTabs2Click"},
    {u"PreviousTab1", MenuId::kView, u"Pre&vious Tab", u"Ctrl+Shift+Tab", u"PreviousTab1Click"},
    {u"NextTab1", MenuId::kView, u"&Next Tab", u"Ctrl+Tab", u"NextTab1Click"},
    {u"SearchBar1", MenuId::kGo, u"&Search Bar", u"F3", u"togglesearch1Click"},
    {u"Undo2", MenuId::kEdit, u"&Undo", u"Ctrl+Z", u"Undo1Click"},
    {u"Cut2", MenuId::kEdit, u"Cu&t", u"Ctrl+X", u"Cut1Click"},
    {u"Properties2", MenuId::kEdit, u"P&roperties", u"Alt+Enter", u"properties1Click"},
    {u"FolderProperties1", MenuId::kEdit, u"&Folder Properties", u"Shift+Alt+Enter", u"FolderProperties1Click"},
    {u"CustomFilter1", MenuId::kView, u"Custom &Filter...", u"Ins", u"CustomFilter1Click"},
    {u"FilterShowSelection1", MenuId::kView, u"Filter &Show Selection", u"Shift+Ins", u"FilterShowSelection1Click"},
    {u"FilterHideSelection1", MenuId::kView, u"Filter &Hide Selection", u"Alt+Ins", u"FilterHideSelection1Click"},
    {u"ClearFilter1", MenuId::kView, u"&Clear Filter", u"Ctrl+Ins", u"ClearFilter1Click"},
    {u"ClearFilter3", MenuId::kTab, u"&Clear Filter", u"", u"ClearFilter3Click"},
};

TEST(CommandTable, DocumentedMenuItemsHaveTheirCaptionKeyAndHandler) {
  for (const MenuItemRow& documented : kDocumentedItems) {
    // The pointer is used after the search loop, so CommandTable must hand out rows that stay
    // alive between calls. The loop runs to the end; if two rows had the same component, the last
    // one would be checked.
    const CommandRow* found = nullptr;
    for (const CommandRow& row : CommandTable())
      if (row.component == documented.component) found = &row;
    // An assertion, because the lines below dereference the pointer. A missing component ends the
    // whole test, and the items after it are not checked in that run.
    ASSERT_TRUE(found) << Narrow(documented.component);
    EXPECT_EQ(found->menu, documented.menu) << Narrow(documented.component);
    EXPECT_EQ(Narrow(found->caption), Narrow(documented.caption));
    // A row without a key is compared as empty text, so ShortcutText is never asked to name key 0.
    EXPECT_EQ(Narrow(found->shortcut.key ? ShortcutText(found->shortcut) : u""), Narrow(documented.key));
    EXPECT_EQ(Narrow(found->handler), Narrow(documented.handler));
  }
}

TEST(CommandTable, MenusFollowTheSystemAndCaptionsCarryTheirKeys) {
  // Flattens a menu to one line, with " | " between rows and "-" for a separator, so a single
  // comparison covers the captions, their order and the place of the separators.
  auto captions = [](MenuId menu, CommandSystem system) {
    std::string text;
    for (const CommandRow* row : MenuRows(menu, system)) {
      if (!text.empty()) text += " | ";
      text += row->kind == RowKind::kSeparator ? std::string("-") : Narrow(row->caption);
    }
    return text;
  };
  // The line is cut where items come and go with the system. The later pieces begin with " | ", so
  // an optional item fits between two of them without a doubled or missing divider.
  const std::string modes = "&Auto | &Icons | &List | &Details | &Tiles";
  const std::string middle = " | - | &Refresh | Pre&vious Tab | &Next Tab | &Go";
  const std::string filters =
      " | - | Custom &Filter... | Filter &Show Selection | Filter &Hide Selection | &Clear Filter";
  // With both flags off the menu has the preview pane but no content view.
  EXPECT_EQ(captions(MenuId::kView, {false, false}), modes + middle + " | - | &Preview Pane" + filters);
  // The first flag alone adds the content view and takes the preview pane away together with its
  // separator, so that two separators never stand side by side.
  EXPECT_EQ(captions(MenuId::kView, {true, false}), modes + " | C&ontent" + middle + filters);
  // With both flags on, the details pane takes the place the preview pane has when both are off.
  EXPECT_EQ(captions(MenuId::kView, {true, true}), modes + " | C&ontent" + middle + " | - | D&etails Pane" + filters);
  // In a Windows menu the text after a tab character is set in a column of its own, which is how
  // the key gets its place beside the caption.
  EXPECT_EQ(Narrow(CaptionWithShortcut(u"New &Tab", ShortcutOf(kCmdNewTab))), "New &Tab\tCtrl+T");
  // A command without a shortcut must get its caption back with no tab at the end.
  EXPECT_EQ(Narrow(CaptionWithShortcut(u"&Duplicate Tab", ShortcutOf(kCmdDuplicateTab))), "&Duplicate Tab");
  // Every command id belongs to one command: rows sharing an id share the handler.
  for (const CommandRow& a : CommandTable())
    for (const CommandRow& b : CommandTable())
      if (a.id != 0 && a.id == b.id) {
        // Rows with id 0 are exempt. The id is printed because two handler names alone would not
        // tell which command the rows disagree about.
        EXPECT_EQ(Narrow(a.handler), Narrow(b.handler)) << a.id;
      }
}

}  // namespace
}  // namespace qel
