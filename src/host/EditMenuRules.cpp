/*
 * Works out the Edit menu's state from a snapshot of the shell's context menu, without touching a
 * window. ComputeEditMenuState goes through a constant table and, for each row that fits the
 * current selection, looks its caption up among the shell's items; the other rows are disabled
 * without a lookup. The results are indexed by EditItem, so table, enum and state array must keep
 * the same order. A separate helper picks a free name for a new folder.
 */
#include "host/EditMenuRules.h"

#include <cassert>
#include <string>

#include "shell/PathText.h"

namespace qel {
namespace {

constexpr std::u16string_view kPropertiesCaption = u"P&roperties";

// After the caption the columns are needsSelection, captionFromShell and hiddenWhenDisabled. A row
// out of the enum's order would trip the assert in EditMenuRowOf.
constexpr std::array<EditMenuRow, kEditItemCount> kRows = {{
    {EditItem::Cut, u"Cu&t", true, false, false},
    {EditItem::Copy, u"&Copy", true, false, false},
    {EditItem::Paste, u"&Paste", false, false, false},
    {EditItem::PasteShortcut, u"Paste &Shortcut", false, false, false},
    {EditItem::Delete, u"&Delete", true, false, false},
    {EditItem::Undo, u"&Undo", false, true, false},
    {EditItem::Redo, u"&Redo", false, true, true},
    {EditItem::Properties, u"P&roperties", true, false, false},
}};

bool Matches(std::u16string_view text, std::u16string_view caption, bool prefix) {
  // A text shorter than the caption is compared whole and so never matches as a prefix.
  return prefix ? text.substr(0, caption.size()) == caption : text == caption;
}

// A row the rules look up in the shell's menu: enabled by its item, captioned by it when
// the row takes its caption from the shell.
EditItemState LookedUp(const EditMenuRow& row, const std::vector<ShellMenuItem>& menu) {
  EditItemState state;
  std::optional<size_t> found = FindShellMenuItem(menu, row.caption, row.captionFromShell);
  state.enabled = found && menu[*found].enabled;
  // The shell's caption is taken even from a greyed item; the row's own caption stands in only
  // when no item was found.
  if (row.captionFromShell)
    state.caption = found ? TextBeforeTab(menu[*found].caption) : std::u16string(row.caption);
  return state;
}

// A row that does not apply: disabled, with its own caption.
EditItemState Disabled(const EditMenuRow& row) {
  EditItemState state;
  state.enabled = false;
  // Puts the plain caption back, since one left unset would keep an earlier text such as "&Undo
  // Rename".
  if (row.captionFromShell) state.caption = std::u16string(row.caption);
  return state;
}

}  // namespace

std::span<const EditMenuRow> EditMenuStateTable() { return kRows; }

const EditMenuRow& EditMenuRowOf(EditItem item) {
  const EditMenuRow& row = kRows[static_cast<size_t>(item)];
  assert(row.item == item);
  return row;
}

std::u16string WithoutAccelerator(std::u16string_view caption) {
  std::u16string text;
  text.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    // A lone mark is dropped, also at the very end, and a pair is consumed together: "Cu&t" gives
    // "Cut", "A && B" gives "A & B".
    if (caption[i] != u'&') {
      text += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
      text += u'&';
      ++i;
    }
  }
  return text;
}

std::optional<size_t> FindShellMenuItem(const std::vector<ShellMenuItem>& menu, std::u16string_view caption,
                                        bool prefix) {
  // An empty caption would match every item as a prefix.
  if (caption.empty()) return std::nullopt;
  for (size_t i = 0; i < menu.size(); ++i)
    if (!menu[i].caption.empty() && Matches(menu[i].caption, caption, prefix)) return i;
  // The second pass starts only after the whole menu failed the first, so an exact match further
  // down wins over a loose one above it. Here "Cu&t" finds "C&ut", as both become "Cut".
  std::u16string plain = WithoutAccelerator(caption);
  for (size_t i = 0; i < menu.size(); ++i)
    if (!menu[i].caption.empty() && Matches(WithoutAccelerator(menu[i].caption), plain, prefix)) return i;
  return std::nullopt;
}

bool ShellMenuHasEnabledItem(const std::vector<ShellMenuItem>& menu, std::u16string_view caption, bool prefix) {
  std::optional<size_t> found = FindShellMenuItem(menu, caption, prefix);
  return found && menu[*found].enabled;
}

EditMenuState ComputeEditMenuState(const EditMenuInput& input) {
  EditMenuState state;
  if (!input.menuQueried || !input.englishUI) {
    // The captions cannot be trusted: everything stays usable.
    for (EditItemState& row : state.rows) row.enabled = true;
  } else {
    for (const EditMenuRow& row : kRows) {
      EditItemState& out = state.rows[static_cast<size_t>(row.item)];
      // The two flags must be equal: with a selection, Paste (needsSelection false) is disabled
      // even if the selection's menu offers it.
      out = row.needsSelection == input.isSelection ? LookedUp(row, input.shellMenu) : Disabled(row);
      // Set for every row, so that a Redo hidden at one opening is shown again once it is enabled.
      out.visible = out.enabled || !row.hiddenWhenDisabled;
    }
    if (!input.isSelection)
      state.folderPropertiesEnabled = ShellMenuHasEnabledItem(input.shellMenu, kPropertiesCaption, false);
  }
  state.renameEnabled = input.canRename;
  // With a selection the menu at hand is that of the selected items, whose Properties entry says
  // nothing about the folder, so the answer comes from the input instead.
  if (input.menuQueried && input.isSelection)
    state.folderPropertiesEnabled = input.englishUI ? input.hasFolderProperties : true;
  return state;
}

std::u16string UniqueNewFolderName(std::u16string_view base, const std::function<bool(std::u16string_view)>& taken) {
  if (!taken(base)) return std::u16string(base);
  // Numbers start at 2 because the bare name counts as the first: with "New Folder" and "New
  // Folder (2)" taken, the result is "New Folder (3)". The last number tried is 9999, after which
  // the caller gets an empty name and must handle it.
  for (int n = 2; n < 10000; ++n) {
    std::u16string name(base);
    name += u" (";
    for (char c : std::to_string(n)) name += static_cast<char16_t>(c);
    name += u')';
    if (!taken(name)) return name;
  }
  return {};
}

}  // namespace qel
