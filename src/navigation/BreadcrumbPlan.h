#pragma once
// What the breadcrumb shows for a location and what a crumb's drop-down lists, as data.
// The window asks the shell for names, icons and subfolders and builds its crumbs and
// menu items from these plans; the row's fitting (crumbs next to the root hidden first)
// is the bar's own (ButtonRowModel::FitButtons).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// One level of the location, root first: the desktop, then each prefix of the item ID
// list, ending with the current folder.
struct CrumbLevel {
  std::u16string displayName;
  int imageIndex = -1;  // small system icon, -1 for none
};

struct CrumbPlan {
  std::u16string caption;
  int imageIndex = -1;
  bool dropDownArrow = true;
  // The root crumb opens the address box; every other crumb navigates to its level.
  bool opensAddressBox = false;
  bool operator==(const CrumbPlan&) const = default;
};

// `levels` holds at least the desktop. The root's caption is empty unless the tab is at
// the desktop itself; with `breadcrumbIcons` every crumb shows its own icon, without it
// only the root shows one, the current folder's. Every crumb has an arrow except the
// current folder's when it has no subfolders.
std::vector<CrumbPlan> PlanBreadcrumb(const std::vector<CrumbLevel>& levels, bool currentHasSubfolders,
                                      bool breadcrumbIcons);

// A crumb as the bar shows it: the level it stands for (its item ID list, as bytes) and
// how it looks.
struct ShownCrumb {
  std::string level;
  CrumbPlan plan;
  bool operator==(const ShownCrumb&) const = default;
};

// How many crumbs of the row `before`, from the root, stay as they are when the bar goes
// on to show `after`: those that stand for the same levels and look the same. A step up
// keeps every crumb but the last, a step into a subfolder keeps the whole row (when the
// folder's crumb had its arrow), a sibling keeps the parent's crumbs; a change of the
// root's look (the desktop reached or left, another current icon) keeps none.
size_t KeptCrumbs(const std::vector<ShownCrumb>& before, const std::vector<ShownCrumb>& after);

// A crumb's drop-down, top to bottom.
struct CrumbMenuItem {
  enum class Kind { kHiddenCrumb, kDesktop, kSeparator, kSubfolder };
  Kind kind = Kind::kSubfolder;
  // The crumb's index for kHiddenCrumb; the subfolder's index in the shell's order for kSubfolder.
  int index = -1;
  std::u16string caption;  // every "&" doubled
  bool isDefault = false;  // drawn bold: the next level toward the current folder
};

struct CrumbMenuInput {
  // The pressed crumb stands for the desktop (the root, or the only crumb at the desktop).
  bool pressedIsDesktop = false;
  bool tabAtDesktop = false;
  std::u16string desktopName;
  // The crumbs the bar hid for want of room, by index, with their captions.
  std::vector<std::pair<int, std::u16string>> hiddenCrumbs;
  // The pressed level's subfolders in the order the shell gave them.
  std::vector<std::u16string> subfolders;
  // The caption of the crumb right of the pressed one, if any.
  std::optional<std::u16string> nextLevel;
  // How wide a caption may be and how wide a text is: a longer name is shortened with
  // "..." (ShortenCaption), so that a menu of long names stays within the window's work
  // area. Without a measure every name is whole.
  int captionLimit = 0;
  std::function<int(std::u16string_view)> measure;
};

// The desktop's menu begins with the hidden crumbs, nearest the current folder first,
// then the desktop itself (unless the tab is there) and a separator; every menu then
// lists the subfolders. The first item named like the next level is the default.
std::vector<CrumbMenuItem> PlanCrumbMenu(const CrumbMenuInput& input);

}  // namespace qel
