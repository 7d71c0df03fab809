/*
 * Turns a location's levels into crumbs, tells how many shown crumbs can stay, and lays out a
 * crumb's drop-down menu. The functions work only on what they are given, the measuring callback
 * included, and keep nothing between calls. Crumbs come out in the order of the levels, so a
 * crumb's index is also its level's index.
 */
#include "navigation/BreadcrumbPlan.h"

#include "chrome/TabStripModel.h"
#include "shell/PathText.h"

namespace qel {

std::vector<CrumbPlan> PlanBreadcrumb(const std::vector<CrumbLevel>& levels, bool currentHasSubfolders,
                                      bool breadcrumbIcons) {
  std::vector<CrumbPlan> crumbs;
  if (levels.empty()) return crumbs;
  // Relies on the empty check above: size() is unsigned, so 0 - 1 would wrap to a huge index.
  const size_t current = levels.size() - 1;
  for (size_t i = 0; i < levels.size(); ++i) {
    CrumbPlan crumb;
    crumb.caption = levels[i].displayName;
    crumb.dropDownArrow = i != current || currentHasSubfolders;
    if (i == 0) {
      if (current != 0) crumb.caption.clear();
      crumb.imageIndex = breadcrumbIcons ? levels[0].imageIndex : levels[current].imageIndex;
      crumb.opensAddressBox = true;
    } else {
      crumb.imageIndex = breadcrumbIcons ? levels[i].imageIndex : -1;
    }
    crumbs.push_back(std::move(crumb));
  }
  return crumbs;
}

size_t KeptCrumbs(const std::vector<ShownCrumb>& before, const std::vector<ShownCrumb>& after) {
  size_t kept = 0;
  while (kept < before.size() && kept < after.size() && before[kept] == after[kept]) ++kept;
  return kept;
}

std::vector<CrumbMenuItem> PlanCrumbMenu(const CrumbMenuInput& input) {
  using Kind = CrumbMenuItem::Kind;
  std::vector<CrumbMenuItem> items;
  // Names as the shell gave them, beside the items, for finding the next level.
  std::vector<std::u16string> names;
  auto add = [&](Kind kind, int index, const std::u16string& name) {
    // The raw name is measured, before any "&" is doubled: the doubled one would count characters
    // that are not drawn.
    const bool tooWide = input.measure && input.measure(name) > input.captionLimit;
    items.push_back(
        {kind, index, EscapeAmpersands(tooWide ? ShortenCaption(name, input.captionLimit, input.measure) : name), false});
    names.push_back(name);
  };
  if (input.pressedIsDesktop) {
    // Each hidden crumb goes in at the top, root first: the nearest ends up first.
    for (auto it = input.hiddenCrumbs.rbegin(); it != input.hiddenCrumbs.rend(); ++it)
      add(Kind::kHiddenCrumb, it->first, it->second);
    if (!input.tabAtDesktop) add(Kind::kDesktop, -1, input.desktopName);
    items.push_back({Kind::kSeparator, -1, {}, false});
    // The separator needs an entry here too: names[i] must belong to items[i], or the search below
    // would mark the wrong item.
    names.emplace_back();
  }
  for (size_t i = 0; i < input.subfolders.size(); ++i) add(Kind::kSubfolder, static_cast<int>(i), input.subfolders[i]);
  if (input.nextLevel) {
    for (size_t i = 0; i < items.size(); ++i) {
      // Compares raw names, since a caption may be escaped or shortened. Hidden crumbs come first,
      // so one wins over a subfolder of the same name.
      if (items[i].kind != Kind::kSeparator && names[i] == *input.nextLevel) {
        items[i].isDefault = true;
        break;
      }
    }
  }
  return items;
}

}  // namespace qel
