/*
 * Checks the planning of the breadcrumb bar and of the menus its crumbs open. PlanBreadcrumb turns
 * the levels from the root to the current folder into crumbs, and PlanCrumbMenu lists the items
 * for a pressed crumb. An overload of Text flattens either result into one string, so a single
 * comparison covers order, captions, icons and flags.
 */
#include "navigation/BreadcrumbPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

// One crumb as "caption:icon:arrow", with "*" after a crumb that opens the address box.
std::string Text(const std::vector<CrumbPlan>& crumbs) {
  std::string text;
  for (const CrumbPlan& c : crumbs) {
    if (!text.empty()) text += ' ';
    // Each UTF-16 unit is cut down to a char, so the test captions have to stay ASCII.
    text += std::string(c.caption.begin(), c.caption.end()) + ":" + std::to_string(c.imageIndex) + ":" +
            (c.dropDownArrow ? ">" : "-") + (c.opensAddressBox ? "*" : "");
  }
  return text;
}

// Root first, current folder last. With icons off the root crumb borrows the 3 of "Work" and the
// other crumbs get -1.
const std::vector<CrumbLevel> kThreeDeep = {{u"Desktop", 34}, {u"Computer", 15}, {u"C:", 8}, {u"Work", 3}};

TEST(BreadcrumbPlan, CrumbsReadTheLevelsWithTheRootCaptionEmptied) {
  struct Case {
    const char* name;
    std::vector<CrumbLevel> levels;
    bool subfolders;
    bool icons;
    std::string crumbs;
  };
  const Case cases[] = {
      {"icons off: the root shows the current folder's icon", kThreeDeep, true, false,
       ":3:>* Computer:-1:> C::-1:> Work:-1:>"},
      {"icons on: every crumb its own", kThreeDeep, true, true, ":34:>* Computer:15:> C::8:> Work:3:>"},
      {"no subfolders: the current crumb has no arrow", kThreeDeep, false, false,
       ":3:>* Computer:-1:> C::-1:> Work:-1:-"},
      {"at the desktop: one crumb with its caption", {{u"Desktop", 34}}, true, false, "Desktop:34:>*"},
      {"an ampersand stays single on the bar", {{u"Desktop", 1}, {u"R&D", 2}}, true, true, ":1:>* R&D:2:>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(PlanBreadcrumb(c.levels, c.subfolders, c.icons)), c.crumbs) << c.name;
}

// The number after "h" is the index given with the hidden crumb, and the one after "s" is the
// position in the subfolder list; "!" marks the default item.
std::string Text(const std::vector<CrumbMenuItem>& items) {
  std::string text;
  for (const CrumbMenuItem& item : items) {
    if (!text.empty()) text += ' ';
    switch (item.kind) {
      case CrumbMenuItem::Kind::kHiddenCrumb: text.append("h").append(std::to_string(item.index)).append("="); break;
      case CrumbMenuItem::Kind::kDesktop: text += "d="; break;
      case CrumbMenuItem::Kind::kSeparator: text += "-"; break;
      case CrumbMenuItem::Kind::kSubfolder: text.append("s").append(std::to_string(item.index)).append("="); break;
    }
    text += std::string(item.caption.begin(), item.caption.end());
    if (item.isDefault) text += "!";
  }
  return text;
}

TEST(BreadcrumbPlan, TheDesktopsMenuListsHiddenCrumbsNearestFirstThenTheDesktop) {
  CrumbMenuInput input;
  input.pressedIsDesktop = true;
  input.desktopName = u"Desktop";
  input.hiddenCrumbs = {{1, u"Computer"}, {2, u"C:"}, {3, u"Tom & Jerry"}};
  input.subfolders = {u"Computer", u"Network"};
  input.nextLevel = u"Computer";
  // Ampersands are doubled because a menu takes a single one as the mark of an access key. The
  // default goes to the hidden crumb "Computer", not to the subfolder of the same name.
  EXPECT_EQ(Text(PlanCrumbMenu(input)),
            "h3=Tom && Jerry h2=C: h1=Computer! d=Desktop - s0=Computer s1=Network");
}

TEST(BreadcrumbPlan, AtTheDesktopItsMenuBeginsWithASeparator) {
  CrumbMenuInput input;
  input.pressedIsDesktop = true;
  input.tabAtDesktop = true;
  input.desktopName = u"Desktop";
  input.subfolders = {u"Computer"};
  // The desktop item is left out because the tab is already there, yet the separator stays even
  // with nothing above it.
  EXPECT_EQ(Text(PlanCrumbMenu(input)), "- s0=Computer");
}

TEST(BreadcrumbPlan, AnotherCrumbsMenuListsItsSubfoldersInTheShellsOrderWithTheNextLevelBold) {
  CrumbMenuInput input;
  input.subfolders = {u"zeta", u".hidden", u"alpha", u"A&B", u"alpha"};
  input.nextLevel = u"alpha";
  // Of the two entries named "alpha" only the first becomes the default.
  EXPECT_EQ(Text(PlanCrumbMenu(input)), "s0=zeta s1=.hidden s2=alpha! s3=A&&B s4=alpha");
  // The next level is compared with the plain folder name, not with the caption whose ampersand is
  // doubled.
  input.nextLevel = u"A&B";
  EXPECT_EQ(Text(PlanCrumbMenu(input)), "s0=zeta s1=.hidden s2=alpha s3=A&&B! s4=alpha");
  input.nextLevel.reset();
  EXPECT_EQ(Text(PlanCrumbMenu(input)), "s0=zeta s1=.hidden s2=alpha s3=A&&B s4=alpha");
  input.subfolders.clear();
  EXPECT_EQ(Text(PlanCrumbMenu(input)), "");
}

}  // namespace
}  // namespace qel
