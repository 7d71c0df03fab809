/*
 * Checks how the items of a shell context menu become the state of the Edit menu's rows. The state
 * tests build a list of shell items, pass it with a few flags to ComputeEditMenuState and compare
 * the rows through Describe, which flattens them to one string. The row table, the caption lookup
 * and the choice of a new folder's name have tests of their own. The sample menus are shared
 * constants, so a test that needs another item works on a copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../support/Text.h"
#include "host/EditMenuRules.h"

namespace qel {
namespace {

using test::Narrow;

// The Edit menu's rows as one readable string: "+" enabled, "-" disabled, "h" hidden,
// in table order, e.g. "Cut+ Copy+ Paste- PasteShortcut- Delete+ Undo- Redo-h Properties+".
std::string Describe(const EditMenuState& state) {
  // Picked by row index, so this list must keep the table's order and hold at least kEditItemCount
  // names; with fewer, the loop would read past its end.
  static const char* const names[] = {"Cut", "Copy", "Paste", "PasteShortcut", "Delete", "Undo", "Redo", "Properties"};
  std::string s;
  for (size_t i = 0; i < kEditItemCount; ++i) {
    if (!s.empty()) s += ' ';
    s += names[i];
    s += state.rows[i].enabled ? '+' : '-';
    // visible is optional, and an unset value does not equal false, so a row left as it was prints
    // no "h". Writing !visible instead would mark the unset rows and miss the hidden ones.
    if (state.rows[i].visible == false) s += 'h';
  }
  return s;
}

// The menus of the shell this program meets: Windows writes the captions as the table
// does; Wine places some "&" elsewhere and has no Undo, Redo or Paste Shortcut.
const std::vector<ShellMenuItem> kWindowsFileMenu = {
    {u"&Open", true}, {u"", true},       {u"Cu&t", true},       {u"&Copy", true},
    {u"", true},      {u"&Delete", true}, {u"Rena&me", true},    {u"P&roperties", true}};
// Both paste items are present but greyed, and there is no Redo, so one menu covers a disabled
// match as well as a missing one.
const std::vector<ShellMenuItem> kWindowsBackground = {
    {u"&Refresh", true},        {u"", true},
    {u"&Paste", false},         {u"Paste &Shortcut", false},
    {u"&Undo Rename\tCtrl+Z", true}, {u"", true},
    {u"P&roperties", true}};
const std::vector<ShellMenuItem> kWineFileMenu = {{u"&Open", true},  {u"", true},          {u"C&ut", true},
                                                  {u"&Copy", true},  {u"Create &Link", true}, {u"&Delete", true},
                                                  {u"", true},       {u"&Properties", true}};
// "Paste as Link" is enabled here to show that it is not taken for Paste Shortcut.
const std::vector<ShellMenuItem> kWineBackground = {{u"Line up Icons", true}, {u"Refresh", true},   {u"", true},
                                                    {u"Paste", true},         {u"Paste as Link", true}, {u"", true},
                                                    {u"Properties", true}};

TEST(EditMenuRules, TheTableListsEightRowsInOrder) {
  auto table = EditMenuStateTable();
  ASSERT_EQ(table.size(), kEditItemCount);
  // A row's position must equal the number of its EditItem. Describe goes by position while the
  // tests below look rows up by item, so a reordered table would make the two disagree.
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(static_cast<size_t>(table[i].item), i);
  EXPECT_EQ(EditMenuRowOf(EditItem::Cut).caption, u"Cu&t");
  EXPECT_TRUE(EditMenuRowOf(EditItem::Undo).captionFromShell);
  EXPECT_TRUE(EditMenuRowOf(EditItem::Redo).hiddenWhenDisabled);
  EXPECT_FALSE(EditMenuRowOf(EditItem::Undo).hiddenWhenDisabled);
}

TEST(EditMenuRules, CaptionsMatchExactlyFirstThenWithTheAmpersandAnywhere) {
  struct Case {
    std::vector<ShellMenuItem> menu;
    const char16_t* caption;
    // When true, the shell's caption needs only to begin with `caption`, as for an undo item that
    // goes on to name its action.
    bool prefix;
    // Index of the expected item in `menu`, or -1 when nothing should match.
    int expected;
  };
  // In the "Save" rows a doubled "&" stands for one real character and a single one is dropped.
  // "Save && Close" therefore reads "Save & Close", while the caption "Save & Close" loses its
  // only "&" and cannot equal it; "Save && Clos&e" reads the same as the item and matches.
  const Case cases[] = {
      {{{u"C&ut", true}, {u"Cu&t", true}}, u"Cu&t", false, 1},  // an exact match wins over an earlier loose one
      {{{u"C&ut", true}}, u"Cu&t", false, 0},
      {{{u"&Properties", true}}, u"P&roperties", false, 0},
      {{{u"Paste", true}}, u"&Paste", false, 0},
      {{{u"Paste as Link", true}}, u"Paste &Shortcut", false, -1},  // other words never match
      {{{u"Paste &Shortcut", true}}, u"&Paste", false, -1},          // exact means whole caption
      {{{u"&Undo Rename\tCtrl+Z", true}}, u"&Undo", true, 0},
      {{{u"Undo Delete", true}}, u"&Undo", true, 0},
      {{{u"&Undone", true}}, u"&Undo ", true, -1},                    // the trailing blank counts
      {{{u"", true}, {u"Properties", true}}, u"P&roperties", false, 1},  // separators are passed over
      {{}, u"&Copy", false, -1},
      {{{u"Save && Close", true}}, u"Save & Close", false, -1},      // "&&" is a literal "&"
      {{{u"Save && Close", true}}, u"Save && Clos&e", false, 0},
  };
  for (const Case& c : cases) {
    std::optional<size_t> found = FindShellMenuItem(c.menu, c.caption, c.prefix);
    EXPECT_EQ(found ? static_cast<int>(*found) : -1, c.expected) << Narrow(c.caption);
  }
  // The single "&" before S and l go, "&&" becomes one "&", and a lone "&" at the very end is
  // dropped too.
  EXPECT_EQ(WithoutAccelerator(u"&Save && C&lose&"), u"Save & Close");
}

TEST(EditMenuRules, WithAFileSelectedTheSelectionRowsFollowTheShellAndTheOthersAreOff) {
  // Wine's "C&ut" and "&Properties" differ from the table's spelling, so equal results for both
  // menus depend on the loose match. Neither menu has a paste or undo item, which is why those
  // rows are off.
  for (const auto* menu : {&kWindowsFileMenu, &kWineFileMenu}) {
    // The flags act as follows: a shell menu exists, something is selected, then after the items,
    // the captions can be matched, rename is possible, and the background's Properties is enabled.
    EditMenuInput input{true, true, *menu, true, true, true};
    EditMenuState state = ComputeEditMenuState(input);
    EXPECT_EQ(Describe(state), "Cut+ Copy+ Paste- PasteShortcut- Delete+ Undo- Redo-h Properties+");
    // Rows that take their caption from the shell fall back to their own when not looked up.
    EXPECT_EQ(state[EditItem::Undo].caption, u"&Undo");
    // Unset because this row's caption does not come from the shell.
    EXPECT_EQ(state[EditItem::Cut].caption, std::nullopt);
    EXPECT_TRUE(state.renameEnabled);
    EXPECT_EQ(state.folderPropertiesEnabled, true);
  }
}

TEST(EditMenuRules, WithNothingSelectedTheBackgroundDecides) {
  EditMenuState windows = ComputeEditMenuState({true, false, kWindowsBackground, true, false, false});
  // The background's own "P&roperties" is enabled, yet the Properties row is off: that row belongs
  // to the selection, and the background item shows up in folderPropertiesEnabled instead.
  EXPECT_EQ(Describe(windows), "Cut- Copy- Paste- PasteShortcut- Delete- Undo+ Redo-h Properties-");
  // The undo item names the action; the shortcut part after the tab is dropped.
  EXPECT_EQ(windows[EditItem::Undo].caption, u"&Undo Rename");
  EXPECT_EQ(windows[EditItem::Redo].caption, u"&Redo");
  EXPECT_EQ(windows.folderPropertiesEnabled, true);
  EXPECT_FALSE(windows.renameEnabled);

  EditMenuState wine = ComputeEditMenuState({true, false, kWineBackground, true, false, false});
  // Paste is on because "Paste" equals "&Paste" once the "&" is ignored; the other rows find no
  // item of their own.
  EXPECT_EQ(Describe(wine), "Cut- Copy- Paste+ PasteShortcut- Delete- Undo- Redo-h Properties-");
  EXPECT_EQ(wine[EditItem::Undo].caption, u"&Undo");
  EXPECT_EQ(wine.folderPropertiesEnabled, true);
}

TEST(EditMenuRules, RedoShowsOnlyWhileTheShellOffersIt) {
  std::vector<ShellMenuItem> menu = kWindowsBackground;
  menu.push_back({u"&Redo Delete\tCtrl+Y", true});
  EditMenuState state = ComputeEditMenuState({true, false, menu, true, false, false});
  EXPECT_EQ(Describe(state), "Cut- Copy- Paste- PasteShortcut- Delete- Undo+ Redo+ Properties-");
  EXPECT_EQ(state[EditItem::Redo].caption, u"&Redo Delete");
  // A greyed Redo must look the same as a missing one, so the row is hidden again while Undo stays
  // on.
  menu.back().enabled = false;
  EXPECT_EQ(Describe(ComputeEditMenuState({true, false, menu, true, false, false})),
            "Cut- Copy- Paste- PasteShortcut- Delete- Undo+ Redo-h Properties-");
}

TEST(EditMenuRules, WithoutTrustworthyCaptionsEverythingIsEnabled) {
  // Not English: the shell's captions are not the table's.
  EditMenuState foreign = ComputeEditMenuState({true, true, {{u"&Kopieren", true}}, false, false, false});
  // When the captions cannot be matched, a failed lookup proves nothing, so no row is greyed on
  // the strength of it.
  EXPECT_EQ(Describe(foreign), "Cut+ Copy+ Paste+ PasteShortcut+ Delete+ Undo+ Redo+ Properties+");
  EXPECT_EQ(foreign[EditItem::Redo].visible, std::nullopt);  // left as it was
  EXPECT_EQ(foreign.folderPropertiesEnabled, true);          // a selection, not English: enabled
  EXPECT_FALSE(foreign.renameEnabled);

  EditMenuState foreignBackground = ComputeEditMenuState({true, false, {}, false, true, false});
  // Without a selection the answer would have to come from the background menu, which cannot be
  // read here, so it stays unset rather than false.
  EXPECT_EQ(foreignBackground.folderPropertiesEnabled, std::nullopt);
  EXPECT_TRUE(foreignBackground.renameEnabled);

  // No shell menu at all (no view).
  EditMenuState none = ComputeEditMenuState({false, false, {}, true, false, false});
  // The captions flag is true this time; the missing menu alone is enough to enable all the rows.
  EXPECT_EQ(Describe(none), "Cut+ Copy+ Paste+ PasteShortcut+ Delete+ Undo+ Redo+ Properties+");
  EXPECT_EQ(none.folderPropertiesEnabled, std::nullopt);
}

TEST(EditMenuRules, FolderPropertiesWithASelectionFollowsTheBackgroundQuery) {
  // The file menu has an enabled "P&roperties", but that is about the selected file. With a
  // selection the last flag decides for the folder, and it is false here.
  EXPECT_EQ(ComputeEditMenuState({true, true, kWindowsFileMenu, true, false, false}).folderPropertiesEnabled, false);
  EXPECT_EQ(ComputeEditMenuState({true, true, kWindowsFileMenu, true, false, true}).folderPropertiesEnabled, true);
  // A greyed background "P&roperties" without a selection.
  EXPECT_EQ(ComputeEditMenuState({true, false, {{u"P&roperties", false}}, true, false, false}).folderPropertiesEnabled,
            false);
}

TEST(EditMenuRules, ANewFolderTakesTheFirstFreeNumberedName) {
  struct Case {
    std::vector<std::u16string> existing;
    std::u16string name;
  };
  // The plain name is tried first, then numbers from 2 upwards, stopping at the first gap: with
  // "New folder" and "New folder (3)" taken, the result is "(2)". Names that only resemble the
  // pattern, such as "New folder 2", block nothing.
  const Case cases[] = {
      {{}, u"New folder"},
      {{u"New folder"}, u"New folder (2)"},
      {{u"NEW FOLDER", u"new folder (2)"}, u"New folder (3)"},  // letter case ignored
      {{u"New folder (2)"}, u"New folder"},
      {{u"New folder", u"New folder (3)"}, u"New folder (2)"},
      {{u"New folder", u"New folder 2", u"New folder(2)"}, u"New folder (2)"},
  };
  for (const Case& c : cases) {
    auto taken = [&](std::u16string_view name) {
      // Sizes are compared first because this form of std::equal takes its length from `e` alone
      // and would read past the end of a shorter `name`.
      for (const std::u16string& e : c.existing)
        if (e.size() == name.size() &&
            std::equal(e.begin(), e.end(), name.begin(), [](char16_t a, char16_t b) {
              // Folds A to Z only, which is enough for the names in these cases.
              auto fold = [](char16_t x) { return x >= u'A' && x <= u'Z' ? static_cast<char16_t>(x + 32) : x; };
              return fold(a) == fold(b);
            }))
          return true;
      return false;
    };
    EXPECT_EQ(UniqueNewFolderName(u"New folder", taken), c.name) << c.existing.size();
  }
  // With every name taken the search must still end, and it reports failure as an empty name,
  // which a caller has to check for.
  EXPECT_EQ(UniqueNewFolderName(u"New folder", [](std::u16string_view) { return true; }), u"");
}

}  // namespace
}  // namespace qel
