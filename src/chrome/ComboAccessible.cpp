/*
 * Answers screen readers' queries from the live state of the buttons and the bar, keeping no copy
 * that could go stale. The bar describes itself as a tool bar and numbers its children by walking
 * the row; a question about a child goes to that button's own source, asked as CHILDID_SELF.
 * Default actions are only posted to the button's window, whose HandleMessage carries them out
 * later.
 */
#include "chrome/ComboAccessible.h"

#include "chrome/ComboButton.h"
#include "chrome/ComboHost.h"
#include "chrome/SpokenCaption.h"
#include "win/Text.h"

namespace qel {

namespace {

// Child ids on a button: CHILDID_SELF (0) is the button itself, 1 its arrow part.
constexpr long kArrowChild = 1;

}  // namespace

// --- A button ---

HWND ComboButtonAccessibility::AccessibleWindow() const { return button_.hwnd(); }

// Takes both the arrow and a menu: a button with an arrow but no menu yet has no child and reads
// as a plain push button.
bool ComboButtonAccessibility::Split() const { return button_.DropDownArrow() && button_.PopupMenu(); }

bool ComboButtonAccessibility::OpensMenuOnly() const { return button_.PopupMenu() && !button_.DropDownArrow(); }

// Without a caption the hint is spoken, and without a hint the accessible name. With one, the
// host's AccelChars decides how "&" is read, so that the spoken name follows what is drawn.
std::wstring ComboButtonAccessibility::Name() const {
  if (button_.Caption().empty()) return button_.Hint().empty() ? button_.AccessibleName() : button_.Hint();
  const AccessKeyMarks marks = button_.Host().AccelChars() ? AccessKeyMarks::kDrawn : AccessKeyMarks::kShown;
  return ToWide(SpokenCaptionOf(ToU16(button_.Caption()), marks).name);
}

long ComboButtonAccessibility::AccessibleChildCount() const { return Split() ? 1 : 0; }

bool ComboButtonAccessibility::DescribeAccessible(long child, AccessibleFacts& facts) const {
  // A button already taken out of the row may still be alive while one of its handlers runs; it
  // has nothing to describe.
  if (button_.Host().IndexOf(&button_) < 0) return false;
  long state = 0;
  if (!button_.Enabled())
    state |= STATE_SYSTEM_UNAVAILABLE;
  else
    state |= STATE_SYSTEM_FOCUSABLE;
  if (!button_.Visible()) state |= STATE_SYSTEM_INVISIBLE;
  facts.screenBounds = ScreenRectOf(button_.hwnd());
  if (child == CHILDID_SELF) {
    facts.name = Name();
    if (button_.Host().AccelChars())
      facts.keyboardShortcut = ToWide(SpokenCaptionOf(ToU16(button_.Caption()), AccessKeyMarks::kDrawn).keyboardShortcut);
    // The caption's access key comes first; the shortcut set on the button fills in only when
    // there is none.
    if (facts.keyboardShortcut.empty()) facts.keyboardShortcut = button_.AccessibleShortcut();
    if (OpensMenuOnly()) {
      facts.role = ROLE_SYSTEM_BUTTONMENU;
      facts.defaultAction = L"Open";
      state |= STATE_SYSTEM_HASPOPUP;
    } else {
      facts.role = ROLE_SYSTEM_PUSHBUTTON;
      facts.defaultAction = L"Press";
    }
    // Without a window hwnd() is null, and so is GetFocus() when the thread has no focus; the
    // second test keeps the two from matching.
    if (GetFocus() == button_.hwnd() && button_.hwnd()) state |= STATE_SYSTEM_FOCUSED;
    if (button_.IsPressed() || button_.IsMenuOpen()) state |= STATE_SYSTEM_PRESSED;
    if (button_.IsHot()) state |= STATE_SYSTEM_HOTTRACKED;
    facts.state = state;
    return true;
  }
  // From here on only the arrow is left; it takes over the unavailable, focusable and invisible
  // bits gathered above.
  if (child != kArrowChild || !Split()) return false;
  // The first crumb's arrow lists the crumbs that found no room (and the desktop).
  if (!button_.AccessibleArrowName().empty())
    facts.name = button_.AccessibleArrowName();
  else
    facts.name = button_.Host().IndexOf(&button_) == 0 ? L"Hidden folders" : L"Subfolders of " + Name();
  facts.role = ROLE_SYSTEM_BUTTONDROPDOWN;
  facts.defaultAction = L"Open";
  facts.state = state | STATE_SYSTEM_HASPOPUP;
  facts.screenBounds.left = facts.screenBounds.right - TQelComboButton::kArrowPartWidth;
  return true;
}

IAccessible* ComboButtonAccessibility::AccessibleParentObject() const {
  return button_.Host().accessibility_->NewReference();
}

// True means that the request was posted, not that it was carried out; the button checks its state
// again when the message arrives.
bool ComboButtonAccessibility::DoAccessibleDefaultAction(long child) {
  if (!button_.Enabled() || !button_.hwnd() || (child == kArrowChild && !Split())) return false;
  // Posted: a menu's loop must not run inside a reader's call.
  PostMessageW(button_.hwnd(), CB_ACCESSIBLEACTION, child == kArrowChild ? 1 : 0, 0);
  return true;
}

// -1 stands for no focus, since 0 is CHILDID_SELF. The arrow part is never reported as focused.
long ComboButtonAccessibility::AccessibleFocus() const {
  return button_.hwnd() && GetFocus() == button_.hwnd() ? CHILDID_SELF : -1;
}

// --- A bar ---

HWND ComboHostAccessibility::AccessibleWindow() const { return host_.hwnd(); }

// Child ids count from 1 and skip buttons that are hidden or have no window: in a row of four with
// button 1 hidden, child 2 is button 2. An id below 1 or past the last shown button gives null.
TQelComboButton* ComboHostAccessibility::ChildButton(long child) const {
  long seen = 0;
  for (int i = 0; i < host_.ButtonCount(); ++i) {
    TQelComboButton* button = host_.ButtonAt(i);
    if (!button->hwnd() || !button->Visible()) continue;
    if (++seen == child) return button;
  }
  return nullptr;
}

// Must count by the same test as ChildButton, or readers would ask for children that do not exist
// or miss the last ones.
long ComboHostAccessibility::AccessibleChildCount() const {
  long count = 0;
  for (int i = 0; i < host_.ButtonCount(); ++i) {
    const TQelComboButton* button = host_.ButtonAt(i);
    if (button->hwnd() && button->Visible()) ++count;
  }
  return count;
}

bool ComboHostAccessibility::DescribeAccessible(long child, AccessibleFacts& facts) const {
  if (child == CHILDID_SELF) {
    facts.role = ROLE_SYSTEM_TOOLBAR;
    facts.screenBounds = ScreenRectOf(host_.hwnd());
    return true;
  }
  TQelComboButton* button = ChildButton(child);
  return button && button->accessibility_->DescribeAccessible(CHILDID_SELF, facts);
}

IAccessible* ComboHostAccessibility::AccessibleChildObject(long child) const {
  TQelComboButton* button = ChildButton(child);
  return button ? button->accessibility_->NewReference() : nullptr;
}

long ComboHostAccessibility::AccessibleFocus() const {
  const HWND focus = GetFocus();
  if (!focus) return -1;
  // Ends at the first null, which ChildButton returns once the id passes the last shown button.
  for (long child = 1; TQelComboButton* button = ChildButton(child); ++child)
    if (button->hwnd() == focus) return child;
  return -1;
}

}  // namespace qel
