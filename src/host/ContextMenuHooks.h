#pragma once
// The program's items in the shell's context menus. The shell builds and tracks those
// menus itself, so three hooks on the user-interface thread watch every menu of the
// thread: after WM_INITMENU the menu is edited (ContextMenuRules), WM_MENUSELECT tells
// which item the pointer is on, and the left button going up over one of the program's
// items hands its id to the site, which runs the command once the shell's menu has closed
// (never inside the menu loop). The shell does not know the ids and does nothing with them.
// Keyboard activation of the items starts nothing: only the button's release is watched.
//
// One object per process, on the GUI thread; the hooks pass every call on.
//
// Every message sent on a thread passes through its WM_CALLWNDPROC hooks, and the system
// takes time for each call: a view filling a large folder sends thousands, and with the
// hooks always set it filled in twice the time. The window therefore sets them only while
// it handles input that can open a context menu (Armed): the menu opens and closes inside
// the handling of that input.
#include <windows.h>

#include "host/ContextMenuRules.h"

namespace qel {

class ContextMenuSite {
 public:
  // What the edit depends on when a menu opens; captions are read here.
  virtual ContextMenuInput ContextMenuState() = 0;
  // One of the program's items was clicked; the site runs it from its message loop.
  virtual void StartContextCommand(unsigned id) = 0;

 protected:
  ~ContextMenuSite() = default;
};

class ContextMenuHooks {
 public:
  explicit ContextMenuHooks(ContextMenuSite& site) : site_(site) {}
  ~ContextMenuHooks();
  ContextMenuHooks(const ContextMenuHooks&) = delete;
  ContextMenuHooks& operator=(const ContextMenuHooks&) = delete;

  // Installs the three hooks for the calling thread for good; false when one could not be
  // set (or another object has them).
  bool Install();
  // Takes the hooks for this object without setting them: Armed sets them when needed.
  // False when another object has them.
  bool Claim();

  // The hooks are set from construction to destruction when `msg` is input that can open a
  // context menu (a right button, the Apps key, Shift+F10) and the hooks are claimed but
  // not set.
  class Armed {
   public:
    Armed(ContextMenuHooks* hooks, const MSG& msg);
    ~Armed();
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;

   private:
    ContextMenuHooks* hooks_ = nullptr;
  };
  static bool MayOpenContextMenu(const MSG& msg);
  // The hooks are set now.
  bool IsSet() const { return retHook_ || callHook_ || mouseHook_; }

  // The id of the item the pointer was last on, 0 when none.
  static unsigned LastMenuItemId();

  // Edits `menu` as the hooks do when it opens; the captions are read from the menu.
  static void EditMenu(HMENU menu, ContextMenuInput input);

  // The pointer is over the navigation tree of a view.
  static bool PointerOverTree();

 private:
  static LRESULT CALLBACK CallWndProcRet(int code, WPARAM wp, LPARAM lp) noexcept;
  static LRESULT CALLBACK CallWndProc(int code, WPARAM wp, LPARAM lp) noexcept;
  static LRESULT CALLBACK MouseProc(int code, WPARAM wp, LPARAM lp) noexcept;
  void OnInitMenu(HMENU menu);
  bool SetHooks();
  void RemoveHooks();

  ContextMenuSite& site_;
  HHOOK retHook_ = nullptr;
  HHOOK callHook_ = nullptr;
  HHOOK mouseHook_ = nullptr;
};

}  // namespace qel
