#include "chrome/AeroTabsAccessible.h"

#include "chrome/AeroTabs.h"
#include "win/Text.h"

namespace qel {

namespace {

constexpr long kCloseButtonChild = 1;

bool HasFocus(HWND window) { return window && GetFocus() == window; }

}  // namespace

// --- A tab ---

HWND TabAccessibility::AccessibleWindow() const { return tab_.hwnd(); }

bool TabAccessibility::CloseButtonShown() const {
  return tab_.ShowsCloseButton() && tab_.Strip().Model().CloseButtonsVisible();
}

long TabAccessibility::AccessibleChildCount() const { return CloseButtonShown() ? 1 : 0; }

// The full caption, also while the tab shows it shortened: the strip draws it without
// access-key marks, so an "&" is read as it stands.
void TabAccessibility::DescribeTab(AccessibleFacts& facts) const {
  std::u16string caption = tab_.OriginalCaption();
  if (caption.empty()) caption = tab_.Caption();
  facts.name = ToWide(caption);
  // What the caption alone does not tell: the tab's filter, its own name, its lock.
  for (auto [on, word] : {std::pair{tab_.Filtered(), L"Filtered"}, std::pair{tab_.Renamed(), L"Renamed"},
                          std::pair{tab_.Locked(), L"Locked"}})
    if (on) facts.description += (facts.description.empty() ? L"" : L", ") + std::wstring(word);
  facts.defaultAction = L"Switch";
  facts.role = ROLE_SYSTEM_PAGETAB;
  facts.state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
  if (tab_.Selected()) facts.state |= STATE_SYSTEM_SELECTED;
  if (HasFocus(tab_.hwnd())) facts.state |= STATE_SYSTEM_FOCUSED;
  facts.screenBounds = ScreenRectOf(tab_.hwnd());
}

bool TabAccessibility::DescribeAccessible(long child, AccessibleFacts& facts) const {
  if (tab_.Index() < 0) return false;
  if (child == CHILDID_SELF) {
    DescribeTab(facts);
    return true;
  }
  if (child != kCloseButtonChild || !CloseButtonShown()) return false;
  std::u16string caption = tab_.OriginalCaption();
  if (caption.empty()) caption = tab_.Caption();
  facts.name = L"Close " + ToWide(caption);
  facts.defaultAction = L"Press";
  facts.role = ROLE_SYSTEM_PUSHBUTTON;
  facts.screenBounds = ScreenRectOf(tab_.CloseButton().hwnd());
  return true;
}

IAccessible* TabAccessibility::AccessibleParentObject() const {
  return tab_.Strip().accessibility_->NewReference();
}

bool TabAccessibility::DoAccessibleDefaultAction(long child) {
  TabStripAccessibility& strip = *tab_.Strip().accessibility_;
  if (child == CHILDID_SELF) {
    strip.PostAction(tab_, TabAccessibleAction::kSwitch);
    return true;
  }
  if (child != kCloseButtonChild || !CloseButtonShown()) return false;
  strip.PostAction(tab_, TabAccessibleAction::kClose);
  return true;
}

long TabAccessibility::AccessibleFocus() const { return HasFocus(tab_.hwnd()) ? CHILDID_SELF : -1; }

bool TabAccessibility::SelectAccessible(long child, long flags) {
  if (child != CHILDID_SELF) return false;
  if (flags & SELFLAG_TAKEFOCUS) SetFocus(tab_.hwnd());
  if (flags & (SELFLAG_TAKESELECTION | SELFLAG_ADDSELECTION))
    tab_.Strip().accessibility_->PostAction(tab_, TabAccessibleAction::kSwitch);
  return true;
}

void TabAccessibility::AnnounceChanges() {
  const int index = tab_.Index();
  if (index < 0) return;
  AccessibleFacts facts;
  DescribeTab(facts);
  if (told_) {
    HWND strip = tab_.Strip().hwnd();
    if (facts.name != toldName_) {
      NotifyAccessible(EVENT_OBJECT_NAMECHANGE, strip, index + 1);
      NotifyAccessible(EVENT_OBJECT_NAMECHANGE, tab_.hwnd());
    }
    if (facts.description != toldDescription_) {
      NotifyAccessible(EVENT_OBJECT_STATECHANGE, strip, index + 1);
      NotifyAccessible(EVENT_OBJECT_DESCRIPTIONCHANGE, strip, index + 1);
    }
  }
  told_ = true;
  toldName_ = facts.name;
  toldDescription_ = facts.description;
}

// --- The strip ---

HWND TabStripAccessibility::AccessibleWindow() const { return strip_.hwnd(); }

long TabStripAccessibility::AccessibleChildCount() const { return strip_.TabCount(); }

bool TabStripAccessibility::DescribeAccessible(long child, AccessibleFacts& facts) const {
  if (child == CHILDID_SELF) {
    facts.role = ROLE_SYSTEM_PAGETABLIST;
    facts.screenBounds = ScreenRectOf(strip_.hwnd());
    return true;
  }
  TQelAeroTab* tab = strip_.TabAt(child - 1);
  if (!tab) return false;
  tab->accessibility_->DescribeTab(facts);
  return true;
}

IAccessible* TabStripAccessibility::AccessibleChildObject(long child) const {
  TQelAeroTab* tab = strip_.TabAt(child - 1);
  return tab ? tab->accessibility_->NewReference() : nullptr;
}

bool TabStripAccessibility::DoAccessibleDefaultAction(long child) {
  TQelAeroTab* tab = strip_.TabAt(child - 1);
  if (!tab) return false;
  PostAction(*tab, TabAccessibleAction::kSwitch);
  return true;
}

long TabStripAccessibility::AccessibleFocus() const {
  const HWND focus = GetFocus();
  if (!focus) return -1;
  for (int i = 0; i < strip_.TabCount(); ++i)
    if (strip_.TabAt(i)->hwnd() == focus) return i + 1;
  return focus == strip_.hwnd() ? CHILDID_SELF : -1;
}

long TabStripAccessibility::AccessibleSelection() const {
  const int selected = strip_.SelectedIndex();
  return selected >= 0 ? selected + 1 : -1;
}

bool TabStripAccessibility::SelectAccessible(long child, long flags) {
  TQelAeroTab* tab = strip_.TabAt(child - 1);
  return tab && tab->accessibility_->SelectAccessible(CHILDID_SELF, flags);
}

void TabStripAccessibility::PostAction(const TQelAeroTab& tab, TabAccessibleAction action) {
  if (strip_.hwnd())
    PostMessageW(strip_.hwnd(), TM_ACCESSIBLEACTION, static_cast<WPARAM>(tab.Id()), static_cast<LPARAM>(action));
}

// As the pointer would: a switch asks the owner as a press does, a close asks as the close
// button does (never for a lone tab).
void TabStripAccessibility::RunAction(WPARAM wp, LPARAM lp) {
  TQelAeroTab* tab = strip_.TabAt(strip_.Model().IndexOfId(static_cast<int>(wp)));
  if (!tab) return;
  switch (static_cast<TabAccessibleAction>(lp)) {
    case TabAccessibleAction::kSwitch:
      if (strip_.OnSelectRequest)
        strip_.OnSelectRequest(*tab);
      else
        tab->SetSelected(true);
      return;
    case TabAccessibleAction::kClose:
      if (strip_.TabCount() >= 2 && strip_.OnCloseRequest) strip_.OnCloseRequest(*tab, CloseRequestSource::kCloseButton);
      return;
  }
}

// On the strip with the child id the tab had: an event on the tab's own window, which
// goes with it, is not delivered once the window is gone (Wine drops it).
void TabStripAccessibility::OnTabRemoving(int index) {
  NotifyAccessible(EVENT_OBJECT_DESTROY, strip_.hwnd(), index + 1);
}

void TabStripAccessibility::OnModelChanged(const TabStripChange& change) {
  using Kind = TabStripChange::Kind;
  HWND strip = strip_.hwnd();
  if (!strip) return;
  switch (change.kind) {
    case Kind::kInserted:
      if (TQelAeroTab* tab = strip_.TabAt(change.index)) {
        tab->accessibility_->AnnounceChanges();
        NotifyAccessible(EVENT_OBJECT_CREATE, strip, change.index + 1);
      }
      NotifyAccessible(EVENT_OBJECT_REORDER, strip);
      break;
    case Kind::kRemoved:
    case Kind::kMoved:
    case Kind::kCleared:
      NotifyAccessible(EVENT_OBJECT_REORDER, strip);
      break;
    case Kind::kTabChanged:
      if (TQelAeroTab* tab = strip_.TabAt(change.index)) tab->accessibility_->AnnounceChanges();
      break;
    case Kind::kSelected:
    case Kind::kLayoutChanged:
    case Kind::kUpdateEnded:
      break;
  }
  if (change.tabSelected && change.newSelected >= 0) {
    NotifyAccessible(EVENT_OBJECT_SELECTION, strip, change.newSelected + 1);
    // The keyboard follows the selection while it is in the strip.
    const HWND focus = GetFocus();
    TQelAeroTab* selected = strip_.TabAt(change.newSelected);
    if (selected && focus && focus != selected->hwnd() && GetParent(focus) == strip) SetFocus(selected->hwnd());
  }
}

}  // namespace qel
