#pragma once
// What the bars tell screen readers. A bar is a tool bar whose children are its shown
// buttons in the order they are seen, each an object of its own: a push button (Back, Up,
// a crumb), a button menu with a pop-up (Tabs, History), a split crumb with its arrow as
// its one child ("Subfolders of <folder>", or "Hidden folders" for the first crumb's, which
// lists the crumbs that found no room). Names are the captions as the bar draws them, or
// the hint of a button that shows only an icon; a disabled button is unavailable.
// GUI thread only.
#include <windows.h>

#include <string>

#include "win/Accessible.h"

namespace qel {

class TQelComboButton;
class TQelComboHost;

class ComboButtonAccessibility final : public AccessibleSource {
 public:
  explicit ComboButtonAccessibility(TQelComboButton& button) : button_(button) {}

  bool Answer(WPARAM wp, LPARAM lp, LRESULT& result) { return slot_.Answer(wp, lp, result); }
  IAccessible* NewReference() { return slot_.NewReference(); }

  HWND AccessibleWindow() const override;
  long AccessibleChildCount() const override;
  bool DescribeAccessible(long child, AccessibleFacts& facts) const override;
  IAccessible* AccessibleParentObject() const override;
  bool DoAccessibleDefaultAction(long child) override;
  long AccessibleFocus() const override;

  // The name a reader hears for the button.
  std::wstring Name() const;

 private:
  bool Split() const;
  bool OpensMenuOnly() const;

  TQelComboButton& button_;
  AccessibleSlot slot_{*this};
};

class ComboHostAccessibility final : public AccessibleSource {
 public:
  explicit ComboHostAccessibility(TQelComboHost& host) : host_(host) {}

  bool Answer(WPARAM wp, LPARAM lp, LRESULT& result) { return slot_.Answer(wp, lp, result); }
  IAccessible* NewReference() { return slot_.NewReference(); }

  HWND AccessibleWindow() const override;
  long AccessibleChildCount() const override;
  bool DescribeAccessible(long child, AccessibleFacts& facts) const override;
  IAccessible* AccessibleChildObject(long child) const override;
  long AccessibleFocus() const override;

 private:
  // The child's button: the shown buttons that have windows, left to right.
  TQelComboButton* ChildButton(long child) const;

  TQelComboHost& host_;
  AccessibleSlot slot_{*this};
};

// Posted to a button when a reader asks for its default action: wParam 0 the button's
// own, 1 its arrow's.
inline constexpr UINT CB_ACCESSIBLEACTION = WM_USER + 0x202;

}  // namespace qel
