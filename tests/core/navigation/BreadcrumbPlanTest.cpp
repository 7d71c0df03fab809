/*
 * Checks how a folder's levels become the crumbs of a breadcrumb bar, what a crumb's menu lists,
 * and how many crumbs a navigation can keep. Two Text overloads flatten crumbs and menu items to
 * short strings, so a whole row or menu is compared at once. Row runs a made-up path through
 * PlanBreadcrumb and pairs each plan with its level's key; KeptCrumbs then compares two such rows.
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
    // Each char16_t is narrowed to a char, so captions in these tests have to be ASCII. An image
    // index of -1 is a crumb without an icon.
    text += std::string(c.caption.begin(), c.caption.end()) + ":" + std::to_string(c.imageIndex) + ":" +
            (c.dropDownArrow ? ">" : "-") + (c.opensAddressBox ? "*" : "");
  }
  return text;
}

const std::vector<CrumbLevel> kThreeDeep = {{u"Desktop", 34}, {u"Computer", 15}, {u"C:", 8}, {u"Work", 3}};

TEST(BreadcrumbPlan, CrumbsReadTheLevelsWithTheRootCaptionEmptied) {
  struct Case {
    const char* name;
    std::vector<CrumbLevel> levels;
    // Whether the current folder has subfolders. It affects the arrow of the last crumb alone,
    // since the levels above it contain at least the next one.
    bool subfolders;
    bool icons;
    std::string crumbs;
  };
  // With icons off, the image indexes 34, 15, 8, 3 become 3, -1, -1, -1: the root takes the last
  // level's icon and the others show none.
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

std::string Text(const std::vector<CrumbMenuItem>& items) {
  std::string text;
  for (const CrumbMenuItem& item : items) {
    if (!text.empty()) text += ' ';
    switch (item.kind) {
      // The number is the index carried by the item: for "h" the one given with the hidden crumb,
      // for "s" the position in the subfolder list.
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
  // Given from the root downwards and expected in reverse. The "&" comes out doubled because a
  // menu would take a single one as an accelerator mark.
  input.hiddenCrumbs = {{1, u"Computer"}, {2, u"C:"}, {3, u"Tom & Jerry"}};
  input.subfolders = {u"Computer", u"Network"};
  // "Computer" is both a hidden crumb and a subfolder; the first of the two in the menu becomes
  // the default and the second stays plain.
  input.nextLevel = u"Computer";
  EXPECT_EQ(Text(PlanCrumbMenu(input)),
            "h3=Tom && Jerry h2=C: h1=Computer! d=Desktop - s0=Computer s1=Network");
}

TEST(BreadcrumbPlan, AtTheDesktopItsMenuBeginsWithASeparator) {
  CrumbMenuInput input;
  input.pressedIsDesktop = true;
  // The desktop is already shown, so its own entry is left out, but the separator before the
  // subfolders remains.
  input.tabAtDesktop = true;
  input.desktopName = u"Desktop";
  input.subfolders = {u"Computer"};
  EXPECT_EQ(Text(PlanCrumbMenu(input)), "- s0=Computer");
}

TEST(BreadcrumbPlan, AnotherCrumbsMenuListsItsSubfoldersInTheShellsOrderWithTheNextLevelBold) {
  CrumbMenuInput input;
  // "alpha" appears twice to show that one item at most is bold, the first match.
  input.subfolders = {u"zeta", u".hidden", u"alpha", u"A&B", u"alpha"};
  input.nextLevel = u"alpha";
  EXPECT_EQ(Text(PlanCrumbMenu(input)), "s0=zeta s1=.hidden s2=alpha! s3=A&&B s4=alpha");
  // The next level is compared by its real name, not by the caption with the doubled "&".
  input.nextLevel = u"A&B";
  EXPECT_EQ(Text(PlanCrumbMenu(input)), "s0=zeta s1=.hidden s2=alpha s3=A&&B! s4=alpha");
  input.nextLevel.reset();
  EXPECT_EQ(Text(PlanCrumbMenu(input)), "s0=zeta s1=.hidden s2=alpha s3=A&&B s4=alpha");
  // Without subfolders the menu is empty, with no separator left over.
  input.subfolders.clear();
  EXPECT_EQ(Text(PlanCrumbMenu(input)), "");
}

TEST(BreadcrumbPlan, NamesWiderThanTheMenuMayBeAreShortenedAndTheNextLevelStillFound) {
  CrumbMenuInput input;
  input.pressedIsDesktop = true;
  input.desktopName = u"Desktop";
  const std::u16string longName = u"Minutes of the planning meeting";
  input.hiddenCrumbs = {{1, u"C:"}, {2, longName}};
  input.subfolders = {u"Tom & Jerry & friends", u"Short", longName};
  input.nextLevel = longName;
  // Ten pixels a character, 120 at most: twelve characters, dots included.
  input.captionLimit = 120;
  input.measure = [](std::u16string_view text) { return static_cast<int>(text.size()) * 10; };
  // The long name has 31 characters, 310 pixels, so nine are kept and three dots added. "Tom &
  // Jer..." is also twelve; its "&" is doubled after the cut, so the caption may be longer than
  // what was measured. The default is still found by the full name.
  EXPECT_EQ(Text(PlanCrumbMenu(input)),
            "h2=Minutes o...! h1=C: d=Desktop - s0=Tom && Jer... s1=Short s2=Minutes o...");
  // Names that fit stay whole.
  input.captionLimit = 400;
  EXPECT_EQ(Text(PlanCrumbMenu(input)), "h2=Minutes of the planning meeting! h1=C: d=Desktop - "
                                        "s0=Tom && Jerry && friends s1=Short s2=Minutes of the planning meeting");
}

// The row for a path such as "C:\\Work\\A" ("" is the desktop): the desktop, then a level
// per name, each keyed by its path; the current folder shows `currentIcon`.
std::vector<ShownCrumb> Row(const std::string& path, bool subfolders = true, int currentIcon = 3) {
  std::vector<CrumbLevel> levels = {{u"Desktop", 34}};
  std::vector<std::string> keys = {""};
  std::string prefix;
  // Does not run for an empty path, which leaves the desktop as the single level. "C:\\Work"
  // yields the keys "", "C:" and "C:\\Work".
  for (size_t start = 0; start < path.size();) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    if (!prefix.empty()) prefix += '\\';
    prefix += name;
    levels.push_back({std::u16string(name.begin(), name.end()), 3});
    keys.push_back(prefix);
    start = end + 1;
  }
  // Set on the last level, but the plan below has icons off, so it appears on the root crumb, or
  // on the desktop's when that is alone.
  levels.back().imageIndex = currentIcon;
  std::vector<ShownCrumb> row;
  const std::vector<CrumbPlan> plans = PlanBreadcrumb(levels, subfolders, false);
  for (size_t i = 0; i < plans.size(); ++i) row.push_back({keys[i], plans[i]});
  return row;
}

TEST(BreadcrumbPlan, ANavigationKeepsTheCrumbsOfTheLevelsThatStayAsTheyLook) {
  struct Case {
    const char* name;
    std::vector<ShownCrumb> before, after;
    // Number of crumbs, counted from the root, that agree in both key and look before the first
    // difference.
    size_t kept;
  };
  std::vector<ShownCrumb> renamed = Row("C:\\Work\\A");
  // Here the look changes and the key stays; in `remade` the key changes and the look stays.
  // Either one must end the kept part at index 2.
  renamed[2].plan.caption = u"Work (old)";
  std::vector<ShownCrumb> remade = Row("C:\\Work\\A");
  remade[2].level = "another folder named Work";
  // A crumb that stays in place can still change its look. A current folder without subfolders has
  // no arrow and gains one when a level follows it, so three crumbs are kept instead of four. The
  // root carries the current folder's icon, so a new icon there keeps none.
  const Case cases[] = {
      {"the same folder again", Row("C:\\Work\\A"), Row("C:\\Work\\A"), 4},
      {"up: all but the last", Row("C:\\Work\\A\\B"), Row("C:\\Work\\A"), 4},
      {"up two levels", Row("C:\\Work\\A\\B"), Row("C:\\Work"), 3},
      {"into a subfolder: the whole row", Row("C:\\Work\\A"), Row("C:\\Work\\A\\B"), 4},
      {"into a folder made since: its crumb gains the arrow", Row("C:\\Work\\A", false), Row("C:\\Work\\A\\B"),
       3},
      {"up from a folder without subfolders", Row("C:\\Work\\A", false), Row("C:\\Work"), 3},
      {"a sibling: the parent's crumbs", Row("C:\\Work\\A"), Row("C:\\Work\\B"), 3},
      {"another drive: the root alone", Row("C:\\Work"), Row("D:\\Work"), 1},
      {"another folder of the same name", remade, Row("C:\\Work\\A"), 2},
      {"the root shows another current icon", Row("C:\\Work\\A"), Row("C:\\Work", true, 7), 0},
      {"to the desktop: the root gains its caption", Row("C:\\Work"), Row(""), 0},
      {"from the desktop", Row(""), Row("C:\\Work"), 0},
      {"a level shown under another name since", renamed, Row("C:\\Work\\A\\B"), 2},
      {"nothing shown before", {}, Row("C:\\Work"), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KeptCrumbs(c.before, c.after), c.kept) << c.name;
}

}  // namespace
}  // namespace qel
