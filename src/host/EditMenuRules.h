#pragma once
// Which items of the Edit menu are enabled, shown and how they read, decided from the
// shell's own context menu for the active view. The shell knows whether a verb applies
// (Paste is greyed with nothing to paste, a drive cannot be cut), so the Edit menu
// enables an item only when the shell's menu offers an enabled item of the same caption.
//
// Captions are English: on other systems the shell's captions cannot be matched and
// every item stays enabled. Wine's shell writes some captions with the "&" elsewhere
// ("C&ut", "&Properties", "Paste"); an item is still found when only the "&" differs.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// The rows of the state table, in its order.
enum class EditItem { Cut, Copy, Paste, PasteShortcut, Delete, Undo, Redo, Properties };
inline constexpr size_t kEditItemCount = 8;

struct EditMenuRow {
  EditItem item;
  // The shell caption looked for; also the item's own caption.
  std::u16string_view caption;
  bool needsSelection;
  // Prefix match, and the item takes the shell item's caption (the shell's undo item
  // names the action, "&Undo Rename").
  bool captionFromShell;
  bool hiddenWhenDisabled;
};

// Built once; one row per EditItem, in the enum's order.
std::span<const EditMenuRow> EditMenuStateTable();
const EditMenuRow& EditMenuRowOf(EditItem item);

// One item of a shell menu as the rules see it; separators have an empty caption.
struct ShellMenuItem {
  std::u16string caption;
  bool enabled = true;
};

// The caption with the accelerator marks taken out ("&&" stands for one "&").
std::u16string WithoutAccelerator(std::u16string_view caption);

// The index of the first item whose caption equals `caption` (or, with `prefix`, begins
// with it); when none does, the first that does so once the "&" marks are ignored on
// both sides. None when nothing matches.
std::optional<size_t> FindShellMenuItem(const std::vector<ShellMenuItem>& menu, std::u16string_view caption,
                                        bool prefix);

// An enabled item of that caption exists (same matching).
bool ShellMenuHasEnabledItem(const std::vector<ShellMenuItem>& menu, std::u16string_view caption, bool prefix);

// What the Edit menu's owner knows when the menu opens.
struct EditMenuInput {
  // The shell's context menu of the view could be read: the selection's when
  // `isSelection`, else the background's.
  bool menuQueried = false;
  bool isSelection = false;
  std::vector<ShellMenuItem> shellMenu;
  bool englishUI = true;
  // CanRenameSelection.
  bool canRename = false;
  // HasFolderProperties: the background menu has an enabled "P&roperties". Read only
  // with a selection on an English system.
  bool hasFolderProperties = false;
};

struct EditItemState {
  bool enabled = true;
  // None: left as it was.
  std::optional<bool> visible;
  // The caption to show (without the shortcut text); none: left as it was.
  std::optional<std::u16string> caption;
};

struct EditMenuState {
  std::array<EditItemState, kEditItemCount> rows;
  bool renameEnabled = false;
  // None: left as it was (the shell's menu could not be read, or a non-English system
  // without a selection).
  std::optional<bool> folderPropertiesEnabled;

  const EditItemState& operator[](EditItem item) const { return rows[static_cast<size_t>(item)]; }
};

// The state of the Edit menu when it opens:
// - no shell menu, or not English: the eight table rows are enabled and otherwise left;
// - with a selection: rows that need none are disabled, the others follow the shell's
//   menu; without one: rows that need a selection are disabled, the others follow the
//   shell's menu, and Folder Properties follows the same menu's "P&roperties";
// - Rename follows `canRename`; with a selection Folder Properties follows
//   `hasFolderProperties` (always enabled when not English).
EditMenuState ComputeEditMenuState(const EditMenuInput& input);

// The name a new folder gets where the shell leaves it to the program: `base`, else
// "`base` (2)", "`base` (3)" ... the first that `taken` (which ignores letter case as the
// file system does) does not know. Empty when every number up to a large limit is taken.
std::u16string UniqueNewFolderName(std::u16string_view base, const std::function<bool(std::u16string_view)>& taken);

}  // namespace qel
