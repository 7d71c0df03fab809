#pragma once
// "Search Tabs": a small list of every open tab of every running window, this window's
// first, each with its icon, caption and folder; typing filters it, Up and Down move
// through it, Enter switches to the tab (bringing its window to the front) and Esc closes
// it. Another window's tabs come from its live record, which it rewrites within a second
// of every change; a window that does not answer is left out. GUI thread only.
#include <windows.h>

#include <optional>
#include <vector>

#include "app/TabSwitcherRules.h"

namespace qel {

class TabSetModel;

// The message that asks a window to show its tab at `wParam` and come to the front: one
// registered by name, so that no number another program sends means it by chance.
UINT SelectTabMessage();

struct SwitcherWindow {
  HWND window = nullptr;
  std::vector<SwitcherEntry> tabs;
};

// This window's tabs from its tab set, then the other running windows' from their live
// records.
std::vector<SwitcherEntry> SwitcherEntries(HWND self, const TabSetModel& tabs, std::vector<HWND>& windows);

// Shows the list over `owner`; the entry chosen, or none.
std::optional<SwitcherEntry> ChooseTab(HWND owner, const std::vector<SwitcherEntry>& entries, HFONT font);

}  // namespace qel
