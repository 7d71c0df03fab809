// Menu items found by their caption.
#include <windows.h>

#include <gtest/gtest.h>

#include "shell/Menus.h"
#include "win/Handles.h"

namespace qel {
namespace {

// Checks lookups of menu items by caption, exact or by prefix, against one popup menu built afresh
// for each test. The captions are chosen to collide: two start with "&Undo" and two with "&Copy",
// so the results show which item wins. One test pins the position found, the other the enabled
// state and the text handed back. Positions start at zero and count the separator, so the items
// with ids 1 to 4 sit at 0, 2, 3 and 4.
class MenuByCaption : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_.reset(CreatePopupMenu());
    ASSERT_TRUE(menu_);
    AppendMenuW(menu_.get(), MF_STRING, 1, L"&Undo");
    AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu_.get(), MF_STRING | MF_GRAYED, 2, L"&Undo Rename\tCtrl+Z");
    AppendMenuW(menu_.get(), MF_STRING, 3, L"&Copy\tCtrl+C");
    AppendMenuW(menu_.get(), MF_STRING, 4, L"&Copy");
  }
  HMENU menu() const { return menu_.get(); }

 private:
  unique_hmenu menu_;
};

TEST_F(MenuByCaption, PositionsExactAndByPrefix) {
  struct Row {
    const wchar_t* caption;
    bool prefix;
    int position;
  } rows[] = {
      {L"&Undo", false, 0},
      {L"&Undo ", true, 2},  // the action's item, not the bare "&Undo"
      {L"&Undo", true, 0},
      {L"&Copy", false, 4},
      {L"&Copy", true, 3},
      {L"&undo", false, -1},  // case counts
      {L"Undo", true, -1},    // and so does the ampersand
      {L"&Undo Rename\tCtrl+Z and more", true, -1},
      {L"", false, -1},  // the separator's empty text is never matched
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MenuItemPosition(menu(), row.caption, row.prefix), row.position) << row.caption << " " << row.prefix;
    EXPECT_EQ(MenuHasItem(menu(), row.caption, row.prefix), row.position >= 0) << row.caption;
  }
  EXPECT_EQ(MenuItemPosition(nullptr, L"&Undo", false), -1);
}

TEST_F(MenuByCaption, EnabledIsDecidedByTheFirstMatch) {
  std::wstring text = L"untouched";
  // The trailing space passes over the bare "&Undo" at 0, so the grayed item at 2 decides; its
  // text comes back cut at the tab.
  EXPECT_FALSE(MenuItemEnabled(menu(), L"&Undo ", true, &text));
  EXPECT_EQ(text, L"&Undo Rename");

  text = L"untouched";
  EXPECT_TRUE(MenuItemEnabled(menu(), L"&Copy", true, &text));
  EXPECT_EQ(text, L"&Copy");

  text = L"untouched";
  EXPECT_TRUE(MenuItemEnabled(menu(), L"&Undo", false, &text));
  EXPECT_EQ(text, L"untouched");  // only a prefix lookup reports the text
  EXPECT_FALSE(MenuItemEnabled(menu(), L"&Paste", false, nullptr));
}

}  // namespace
}  // namespace qel
