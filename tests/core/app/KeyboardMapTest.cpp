#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../../support/Text.h"
#include "app/Commands.h"
#include "app/KeyboardMap.h"

namespace qel {
namespace {

using test::Narrow;

TEST(KeyboardMap, HiddenMenuTakesTheWholeShortcutTable) {
  struct Row {
    KeyChord chord;
    unsigned command;
  };
  const Row rows[] = {
      {{'0', kCtrl}, kCmdViewAuto},          {{'1', kCtrl}, kCmdViewIcons},
      {{'2', kCtrl}, kCmdViewList},          {{'3', kCtrl}, kCmdViewDetails},
      {{'4', kCtrl}, kCmdViewTiles},         {{'5', kCtrl}, kCmdViewContent},
      {{'T', kCtrl}, kCmdNewTab},            {{'W', kCtrl}, kCmdCloseTab},
      {{'T', kCtrl | kShift}, kCmdUndoCloseTab}, {{'A', kCtrl | kShift}, kCmdSearchTabs},
      {{vk::kTab, kCtrl}, kCmdNextTab},      {{vk::kTab, kCtrl | kShift}, kCmdPreviousTab},
      {{'P', kAlt}, kCmdPreviewPane},        {{'P', kShift | kAlt}, kCmdDetailsPane},
      {{vk::kLeft, kAlt}, kCmdBack},         {{vk::kRight, kAlt}, kCmdForward},
      {{vk::kUp, kAlt}, kCmdUp},             {{vk::kBack, kCtrl}, kCmdUp},
      {{vk::kF2, 0}, kCmdRename},            {{'Y', kCtrl}, kCmdRedo},
      {{vk::kF5, 0}, kCmdRefresh},           {{vk::kReturn, kAlt}, kCmdProperties},
      {{'A', kCtrl}, kCmdSelectAll},         {{'I', kCtrl}, kCmdInvertSelection},
      {{'N', kCtrl | kShift}, kCmdNewFolder},
      {{vk::kF4, 0}, kCmdAddressBar},
      {{'D', kAlt}, kCmdFocusAddressBar},    {{'L', kCtrl}, kCmdFocusAddressBar},
      {{vk::kF11, 0}, kCmdOpenTabset},       {{vk::kF12, 0}, kCmdSaveTabset},
      {{vk::kF12, kCtrl}, kCmdSaveActiveTab},
      {{vk::kF3, 0}, kCmdToggleSearch},
      {{'E', kCtrl}, kCmdFocusSearch},       {{'F', kCtrl}, kCmdFocusSearch},
      {{vk::kInsert, 0}, kCmdCustomFilter},  {{vk::kInsert, kShift}, kCmdFilterShowSelection},
      {{vk::kInsert, kAlt}, kCmdFilterHideSelection},                 {{vk::kInsert, kCtrl}, kCmdClearFilter},
  };
  for (const Row& row : rows)
    EXPECT_EQ(HiddenShortcutCommand(row.chord), row.command) << Narrow(ShortcutText(row.chord));
  EXPECT_EQ(HiddenShortcuts().size(), std::size(rows));
  // No two items share a key.
  std::set<std::pair<uint16_t, uint8_t>> keys;
  for (const HiddenShortcut& item : HiddenShortcuts())
    EXPECT_TRUE(keys.insert({item.chord.key, item.chord.modifiers}).second) << Narrow(item.caption);
}

TEST(KeyboardMap, KeysWithOtherModifiersAreNotTheHiddenMenus) {
  for (KeyChord chord : {KeyChord{'A', 0}, KeyChord{'A', kAlt | kShift}, KeyChord{vk::kLeft, 0},
                         KeyChord{vk::kBack, 0}, KeyChord{'C', kCtrl}, KeyChord{vk::kF2, kShift},
                         KeyChord{vk::kReturn, kShift | kAlt}, KeyChord{'P', kCtrl | kAlt}})
    EXPECT_EQ(HiddenShortcutCommand(chord), std::nullopt) << Narrow(ShortcutText(chord));
}

TEST(KeyboardMap, ShortcutTextsReadAsTheMenusShowThem) {
  // Modifiers are bits, so the order in which they are combined is lost. The text has a fixed
  // order of its own: Ctrl before Shift, and Shift before Alt.
  EXPECT_EQ(ShortcutText({vk::kTab, kCtrl | kShift}), u"Ctrl+Shift+Tab");
  EXPECT_EQ(ShortcutText({vk::kReturn, kShift | kAlt}), u"Shift+Alt+Enter");
  EXPECT_EQ(ShortcutText({vk::kDelete, 0}), u"Del");
  EXPECT_EQ(ShortcutText({vk::kF2, 0}), u"F2");
  EXPECT_EQ(ShortcutText({vk::kF12, kCtrl}), u"Ctrl+F12");
  EXPECT_EQ(ShortcutText({'3', kCtrl}), u"Ctrl+3");
  EXPECT_EQ(ShortcutText({vk::kBack, kCtrl}), u"Ctrl+Backspace");
  EXPECT_EQ(ShortcutText({vk::kLeft, kAlt}), u"Alt+Left");
}

using A = ShortcutAction;
// The contexts differ from this one in a single field each, so a changed decision can be traced to
// that field.
constexpr ShortcutContext kView{false, FocusPlace::Elsewhere};
constexpr ShortcutContext kRenaming{true, FocusPlace::Elsewhere};
constexpr ShortcutContext kAddress{false, FocusPlace::AddressBox};
constexpr ShortcutContext kSearch{false, FocusPlace::SearchBox};
constexpr ShortcutContext kTextBox{false, FocusPlace::OtherTextBox};

TEST(KeyboardMap, EditingKeysGoToTheViewOnlyWhenNoTextIsBeingEdited) {
  struct Row {
    KeyChord chord;
    ShortcutAction action;
  };
  // Backspace goes back both alone and with Shift. With Ctrl it is a hidden menu key and means up,
  // which is why it is not among these rows.
  const Row rows[] = {
      {{'C', kCtrl}, A::Copy},     {{'X', kCtrl}, A::Cut},        {{'V', kCtrl}, A::Paste},
      {{'Z', kCtrl}, A::Undo},     {{vk::kBack, 0}, A::Back},    {{vk::kDelete, 0}, A::Delete},
      {{vk::kBack, kShift}, A::Back},
  };
  for (const Row& row : rows) {
    std::string key = Narrow(ShortcutText(row.chord));
    // True as the second value means that the key is used up and does not reach the focused
    // control as well.
    EXPECT_EQ(DecideShortcut(row.chord, kView), (ShortcutDecision{row.action, true})) << key;
    // A name being edited, the address box, the search box or another edit box keeps the key.
    for (const ShortcutContext& busy : {kRenaming, kAddress, kSearch, kTextBox})
      EXPECT_EQ(DecideShortcut(row.chord, busy), ShortcutDecision{}) << key;
  }
  // Only Ctrl itself makes a clipboard key.
  for (KeyChord chord : {KeyChord{'C', 0}, KeyChord{'C', kCtrl | kShift}, KeyChord{'V', kCtrl | kAlt}})
    EXPECT_EQ(DecideShortcut(chord, kView), ShortcutDecision{}) << Narrow(ShortcutText(chord));
}

// One chord, Ctrl+Enter, gives three actions depending on the focus. Unlike the editing keys it is
// not held back by a rename: kRenaming gets the same decision as kView.
TEST(KeyboardMap, EnterOpensInANewTabByWhereTheFocusIs) {
  EXPECT_EQ(DecideShortcut({vk::kReturn, kCtrl}, kView), (ShortcutDecision{A::OpenInNewTab, true}));
  EXPECT_EQ(DecideShortcut({vk::kReturn, kCtrl}, kRenaming), (ShortcutDecision{A::OpenInNewTab, true}));
  EXPECT_EQ(DecideShortcut({vk::kReturn, kCtrl}, kAddress), (ShortcutDecision{A::OpenAddressInNewTab, true}));
  EXPECT_EQ(DecideShortcut({vk::kReturn, kCtrl}, kSearch), (ShortcutDecision{A::RunSearchInNewTab, true}));
  EXPECT_EQ(DecideShortcut({vk::kReturn, kShift | kAlt}, kRenaming), (ShortcutDecision{A::FolderProperties, true}));
  EXPECT_EQ(DecideShortcut({vk::kReturn, kAlt}, kView), (ShortcutDecision{A::Properties, true}));
  // Plain Enter and the other combinations belong to the focused control.
  for (uint8_t mods : {uint8_t{0}, uint8_t{kShift}, uint8_t{kCtrl | kShift}, uint8_t{kCtrl | kShift | kAlt}})
    EXPECT_EQ(DecideShortcut({vk::kReturn, mods}, kView), ShortcutDecision{}) << int{mods};
}

TEST(KeyboardMap, ArrowsAreForwardedAndHelpAndEscLetTheKeyGoOn) {
  // The decision is the same for 4 arrows, 4 modifier states and 3 contexts, 48 combinations.
  // Alt+Left is among them although HiddenShortcutCommand maps it to kCmdBack, so a caller that
  // uses both gets a result that depends on which it asks first.
  for (uint16_t key : {vk::kLeft, vk::kUp, vk::kRight, vk::kDown})
    for (uint8_t mods : {uint8_t{0}, uint8_t{kShift}, uint8_t{kCtrl}, uint8_t{kAlt}})
      for (const ShortcutContext& context : {kView, kRenaming, kAddress})
        EXPECT_EQ(DecideShortcut({key, mods}, context), (ShortcutDecision{A::ForwardToFocus, true}));
  // False as the second value lets the key travel on after the action, so the focused control
  // still sees it.
  EXPECT_EQ(DecideShortcut({vk::kF1, kShift}, kAddress), (ShortcutDecision{A::HelpTopics, false}));
  EXPECT_EQ(DecideShortcut({vk::kEscape, 0}, kView), (ShortcutDecision{A::HideUnderlines, false}));
  // During a rename Esc brings no action at all, not even hiding the underlines.
  EXPECT_EQ(DecideShortcut({vk::kEscape, 0}, kRenaming), ShortcutDecision{});
  EXPECT_EQ(DecideShortcut({'Q', 0}, kView), ShortcutDecision{});
}

}  // namespace
}  // namespace qel
