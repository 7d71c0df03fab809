#pragma once
// What the tab strip tells screen readers. The strip is a page tab list whose children are
// its tabs in the order they are seen (child id = position + 1, so "2 of 5" is readable);
// each tab is an object of its own, a page tab named by its full caption, with its close
// button as its one child ("Close <caption>") while close buttons show.
//
// The strip's changes reach readers as events on the strip's client object: selection
// with the selected tab's child id, name and state changes with the tab's, create and
// destroy with the child id the tab has or had, reorder when tabs come, go or move. The
// keyboard focus rests on a tab's window, which the system announces itself.
//
// Actions a reader asks for (switch, close) are posted to the strip: closing destroys the
// tab whose object is answering. GUI thread only.
#include <windows.h>

#include <string>

#include "win/Accessible.h"

namespace qel {

class TQelAeroTab;
class TQelAeroTabHost;
struct TabStripChange;

// Posted to the strip: wParam is the tab's id, lParam one of the actions below.
inline constexpr UINT TM_ACCESSIBLEACTION = 0x0415;
enum class TabAccessibleAction : LPARAM { kSwitch = 0, kClose = 1 };

class TabAccessibility final : public AccessibleSource {
 public:
  explicit TabAccessibility(TQelAeroTab& tab) : tab_(tab) {}

  bool Answer(WPARAM wp, LPARAM lp, LRESULT& result) { return slot_.Answer(wp, lp, result); }
  IAccessible* NewReference() { return slot_.NewReference(); }
  // After the tab's caption, filtered mark or place changed: the events for what a reader
  // was told differently before.
  void AnnounceChanges();

  HWND AccessibleWindow() const override;
  long AccessibleChildCount() const override;
  bool DescribeAccessible(long child, AccessibleFacts& facts) const override;
  IAccessible* AccessibleParentObject() const override;
  bool DoAccessibleDefaultAction(long child) override;
  long AccessibleFocus() const override;
  bool SelectAccessible(long child, long flags) override;

  // The page tab itself as a reader sees it, also for the strip's description of it.
  void DescribeTab(AccessibleFacts& facts) const;

 private:
  bool CloseButtonShown() const;

  TQelAeroTab& tab_;
  // What readers were last told, to announce only real changes.
  std::wstring toldName_;
  std::wstring toldDescription_;
  bool told_ = false;
  AccessibleSlot slot_{*this};
};

class TabStripAccessibility final : public AccessibleSource {
 public:
  explicit TabStripAccessibility(TQelAeroTabHost& strip) : strip_(strip) {}

  bool Answer(WPARAM wp, LPARAM lp, LRESULT& result) { return slot_.Answer(wp, lp, result); }
  IAccessible* NewReference() { return slot_.NewReference(); }
  // Called by the strip before the window of the tab that stood at `index` goes, and after
  // it applied a change of its model (the tab windows follow it already).
  void OnTabRemoving(int index);
  void OnModelChanged(const TabStripChange& change);
  // TM_ACCESSIBLEACTION.
  void RunAction(WPARAM wp, LPARAM lp);
  void PostAction(const TQelAeroTab& tab, TabAccessibleAction action);

  HWND AccessibleWindow() const override;
  long AccessibleChildCount() const override;
  bool DescribeAccessible(long child, AccessibleFacts& facts) const override;
  IAccessible* AccessibleChildObject(long child) const override;
  bool DoAccessibleDefaultAction(long child) override;
  long AccessibleFocus() const override;
  long AccessibleSelection() const override;
  bool SelectAccessible(long child, long flags) override;

 private:
  TQelAeroTabHost& strip_;
  AccessibleSlot slot_{*this};
};

}  // namespace qel
