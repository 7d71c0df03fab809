/*
 * Reads the menus as the user would: a menu is turned into one line of text and compared whole, so
 * a moved, added or renamed row fails the test. The commands behind some rows are then looked up
 * by id to check which handler they name.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/CommandTable.h"
#include "app/Commands.h"
#include "app/KeyboardMap.h"

namespace qel {
namespace {

std::string Captions(MenuId menu) {
  std::string text;
  for (const CommandRow* row : MenuRows(menu, {true, false})) {
    if (!text.empty()) text += " | ";
    std::u16string caption = row->kind == RowKind::kSeparator ? u"-" : CaptionWithShortcut(row->caption, row->shortcut);
    // Each UTF-16 unit is narrowed to one char, which keeps ASCII captions intact; other captions
    // would need a real conversion here.
    text += std::string(caption.begin(), caption.end());
  }
  return text;
}

TEST(NavigationCommands, TheGoMenuEndsWithTheSearchBarOnF3AndTheAddressBarOnF4) {
  EXPECT_EQ(Captions(MenuId::kGo),
            "&Back\tAlt+Left | &Forward\tAlt+Right | &Up\tAlt+Up | - | &Search Bar\tF3 | &Address Bar\tF4");
  // F4 toggles the address box wherever the focus is, the box itself included.
  EXPECT_EQ(HiddenShortcutCommand({vk::kF4, 0}), kCmdAddressBar);
  const CommandRow* row = FindCommand(kCmdAddressBar);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->handler, CommandHandler::kAddressBar);
}

TEST(NavigationCommands, TheHistoryMenuBeginsWithItsThreeFixedItems) {
  EXPECT_EQ(Captions(MenuId::kHistory), "Clear History | Show Paths | -");
  EXPECT_EQ(FindCommand(kCmdClearHistory)->handler, CommandHandler::kClearHistory);
  EXPECT_EQ(FindCommand(kCmdShowFullPaths)->handler, CommandHandler::kShowFullPaths);
}

}  // namespace
}  // namespace qel
