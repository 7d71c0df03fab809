#pragma once
// How the program edits the shell's context menus of a tab's view when they open: which of
// its own items go where, decided from the captions of the shell's menu. Folder-like items
// are known by "E&xplore" or the shell's own "Op&en in new window"; the background menu by
// "P&roperties". Captions are English: a menu in another language is left alone. Wine's
// shell writes some captions without the "&" or with it elsewhere ("Properties"): an
// anchor is still found when only the "&" differs, the exact caption first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// The ids of the program's items in the shell's menus.
inline constexpr unsigned kCmOpenInNewTab = 0x200A;
inline constexpr unsigned kCmAddToFavorites = 0x200B;
inline constexpr unsigned kCmCloseTab = 0x200C;
inline constexpr unsigned kCmOpenInNewWindow = 0x200D;
constexpr bool IsContextMenuCommand(unsigned id) { return id >= kCmOpenInNewTab && id <= kCmOpenInNewWindow; }

// The bytes of the "CMState" setting, each 1 = the item is offered.
enum CmOption : size_t { kCmOptionNewTab = 0, kCmOptionNewWindow = 1, kCmOptionCloseTab = 2, kCmOptionFavorites = 3 };

// The program's own shell verb on folders, which never shows inside its own windows.
inline constexpr std::u16string_view kOwnShellVerbCaption = u"Open in Qel E&xplorer";

std::u16string_view OpenInNewTabCaption(bool win7OrLater);
std::u16string_view CloseTabCaption(bool win7OrLater);
inline constexpr std::u16string_view kAddToFavoritesCaption = u"&Add to Favorites...";
inline constexpr std::u16string_view kOpenInNewWindowCaption = u"Op&en in New Window";

struct ContextMenuInput {
  // The menu's item captions in order; separators and pictures have an empty caption.
  std::vector<std::u16string> captions;
  bool englishUI = true;
  bool win7OrLater = true;
  // The menu belongs to the navigation tree.
  bool overTree = false;
  int selectionCount = 0;
  int tabCount = 1;
  std::array<uint8_t, 4> options{1, 1, 1, 1};
};

struct ContextMenuInsertion {
  size_t position;  // in the menu as it stands when this insertion is made
  unsigned id;
  std::u16string caption;
};

struct ContextMenuPlan {
  // Position of the program's own verb, deleted first; the other positions count without it.
  std::optional<size_t> deleteOwnVerb;
  // Made one after the other.
  std::vector<ContextMenuInsertion> insertions;
  // The shell's own "Op&en in new window" (position after the insertions) runs the
  // program's new-window command.
  std::optional<size_t> takeOverNewWindow;
  // The menu was edited: the last menu item id is cleared.
  bool clearLastId = false;
};

ContextMenuPlan PlanContextMenu(const ContextMenuInput& input);

// The captions as they stand once `plan` is applied (new-window take-over not shown).
std::vector<std::u16string> ApplyContextMenuPlan(std::vector<std::u16string> captions, const ContextMenuPlan& plan);

}  // namespace qel
