/*
 * Works out, from captions alone, which items go into a shell menu and where, and can replay that
 * plan on a plain list of captions. PlanContextMenu drops the program's own verb from its working
 * copy before it looks for anchors, so the later positions already count without it. Insertion
 * positions build on one another. Whoever applies a plan therefore has to delete first and then
 * insert in the order given.
 */
#include "host/ContextMenuRules.h"

#include <algorithm>

#include "host/EditMenuRules.h"

namespace qel {
namespace {

std::optional<size_t> Find(const std::vector<ShellMenuItem>& menu, std::u16string_view caption) {
  return FindShellMenuItem(menu, caption, false);
}

bool On(const ContextMenuInput& input, CmOption option) { return input.options[option] != 0; }

}  // namespace

std::u16string_view OpenInNewTabCaption(bool win7OrLater) {
  return win7OrLater ? u"Open in &new tab" : u"Open in &New Tab";
}

std::u16string_view CloseTabCaption(bool win7OrLater) { return win7OrLater ? u"Close &tab" : u"Close &Tab"; }

ContextMenuPlan PlanContextMenu(const ContextMenuInput& input) {
  ContextMenuPlan plan;
  if (!input.englishUI) return plan;
  std::vector<ShellMenuItem> menu;
  menu.reserve(input.captions.size());
  // The search looks at captions only, so the enabled flag is a filler here.
  for (const std::u16string& caption : input.captions) menu.push_back({caption, true});

  if (auto own = Find(menu, kOwnShellVerbCaption)) {
    plan.deleteOwnVerb = *own;
    menu.erase(menu.begin() + static_cast<std::ptrdiff_t>(*own));
  }
  if (input.overTree) return plan;

  if (input.selectionCount == 1) {
    if (!On(input, kCmOptionNewTab) && !On(input, kCmOptionFavorites) && !On(input, kCmOptionNewWindow)) return plan;
    // Edited already (the same menu initialised again).
    if (Find(menu, OpenInNewTabCaption(input.win7OrLater))) return plan;
    std::optional<size_t> explore = Find(menu, u"E&xplore");
    std::optional<size_t> newWindow = Find(menu, u"Op&en in new window");
    if (!explore && !newWindow) return plan;
    size_t p;
    if (newWindow)
      p = *newWindow + 1;
    else if (auto open = Find(menu, u"&Open"))
      p = *open + 1;
    else
      p = *explore + 1;
    if (On(input, kCmOptionNewTab)) {
      plan.insertions.push_back({p, kCmOpenInNewTab, std::u16string(OpenInNewTabCaption(input.win7OrLater))});
      ++p;
    }
    if (On(input, kCmOptionFavorites))
      plan.insertions.push_back({p, kCmAddToFavorites, std::u16string(kAddToFavoritesCaption)});
    plan.clearLastId = true;
    // Position p was not advanced past the favourites item, so a new-window item added here lands
    // above it. With "&Open" at 0 and "E&xplore" at 1, the insertions are made at 1, 2 and 2, and
    // the menu reads Open, new tab, new window, favourites, Explore. A shell item taken over keeps
    // its index, because the insertions all come after it.
    if (On(input, kCmOptionNewWindow)) {
      if (newWindow)
        plan.takeOverNewWindow = *newWindow;
      else
        plan.insertions.push_back({p, kCmOpenInNewWindow, std::u16string(kOpenInNewWindowCaption)});
    }
    return plan;
  }

  if (input.selectionCount == 0) {
    std::optional<size_t> properties = Find(menu, u"P&roperties");
    if (!properties) return plan;
    // Both insertions use the same position, so the later one ends up on top. With Properties at
    // 5, Close Tab goes to 5, then favourites goes to 5 and pushes it to 6, leaving Properties at
    // 7.
    if (On(input, kCmOptionCloseTab) && input.tabCount > 1)
      plan.insertions.push_back({*properties, kCmCloseTab, std::u16string(CloseTabCaption(input.win7OrLater))});
    if (On(input, kCmOptionFavorites))
      plan.insertions.push_back({*properties, kCmAddToFavorites, std::u16string(kAddToFavoritesCaption)});
    plan.clearLastId = true;
  }
  // A selection of two or more items reaches this point with at most the deletion of the own verb.
  return plan;
}

std::vector<std::u16string> ApplyContextMenuPlan(std::vector<std::u16string> captions, const ContextMenuPlan& plan) {
  if (plan.deleteOwnVerb && *plan.deleteOwnVerb < captions.size())
    captions.erase(captions.begin() + static_cast<std::ptrdiff_t>(*plan.deleteOwnVerb));
  for (const ContextMenuInsertion& insertion : plan.insertions)
    captions.insert(captions.begin() + static_cast<std::ptrdiff_t>(std::min(insertion.position, captions.size())),
                    insertion.caption);
  return captions;
}

}  // namespace qel
