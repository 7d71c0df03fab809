#pragma once
// Items of the window's own menus (the history, a crumb's folders, the favourites) that
// carry icons of the small system image list, drawn by the window (WM_MEASUREITEM,
// WM_DRAWITEM through the navigation aids): the index rides in the item's data, kNoIcon
// for none. GUI thread only.
#include <windows.h>
#include <shlobj.h>

#include <climits>
#include <string>

namespace qel {
namespace nav {

// An item that draws no icon.
constexpr int kNoIcon = INT_MIN;

// A click on an item reads Ctrl as it is at that moment; an item chosen with the middle
// button (MiddleChoice) counts as one chosen with Ctrl.
bool CtrlHeld();

// While it lives, a middle click on an item of a menu this thread shows whose id `wanted`
// accepts closes the menu and posts `message` with the id to `window`; the handler runs
// the item inside a MiddleChoice.
class MenuMiddleClicks {
 public:
  MenuMiddleClicks(HWND window, UINT message, bool (*wanted)(unsigned id));
  ~MenuMiddleClicks();
  MenuMiddleClicks(const MenuMiddleClicks&) = delete;
  MenuMiddleClicks& operator=(const MenuMiddleClicks&) = delete;

 private:
  static LRESULT CALLBACK Filter(int code, WPARAM wp, LPARAM lp);
  HHOOK hook_ = nullptr;
};

// Ctrl counts as held while it lives.
class MiddleChoice {
 public:
  MiddleChoice();
  ~MiddleChoice();
  MiddleChoice(const MiddleChoice&) = delete;
  MiddleChoice& operator=(const MiddleChoice&) = delete;
};

void ClearMenuFrom(HMENU menu, int first);
void AppendIconItem(HMENU menu, unsigned id, const std::u16string& caption, int imageIndex);
int ItemIcon(HMENU menu, int position);
void SetItemIcon(HMENU menu, int position, int imageIndex);
// The items whose icon column the window draws.
bool HasDrawnIcon(UINT id);
void ReserveIconColumn(HMENU menu, UINT id);

}  // namespace nav
}  // namespace qel
