#pragma once
// Keyboard reach of the parts the program draws itself. F6 and Shift+F6 move the keyboard
// around the folder view, the tab strip, the button bar and the breadcrumb (the view is
// wherever else in the window the keyboard was); Esc in the strip or a bar gives it back
// to the view; F10, or Alt pressed and released alone, puts it on the first menu button. Inside the strip and the bars their
// own keys (arrows, Home, End, Enter, Space, Delete, the menu keys) go straight to the
// control, before the window's shortcuts, which would take Delete or Enter for the view.
// While the keyboard is in the strip it stays there when a switch or a close there
// gives the view the keyboard (the tab set shows a selected tab with its view focused).
// GUI thread only.
#include <windows.h>

#include <functional>

namespace qel {

class TQelAeroTabHost;
class TQelComboHost;

class KeyboardReach {
 public:
  struct Places {
    TQelAeroTabHost& strip;
    TQelComboHost& buttonBar;
    TQelComboHost& crumbs;
    // Gives the keyboard to the selected tab's folder view.
    std::function<void()> focusView;
  };

  KeyboardReach(HWND window, Places places) : window_(window), places_(std::move(places)) {}
  void SetWindow(HWND window) { window_ = window; }

  // For the message loop before the window's shortcuts: true when the message was used up.
  bool PreTranslate(const MSG& msg);
  // For the message loop after a message went its way.
  void AfterMessage();

 private:
  enum class Stop { kView, kStrip, kButtons, kCrumbs };
  Stop StopOf(HWND focus) const;
  // Gives the keyboard to `stop`; false when it has nothing to take it.
  bool FocusStop(Stop stop);
  void Cycle(bool backwards);
  bool FocusFirstMenuButton();

  HWND window_;
  Places places_;
  // Set by a key handled while the keyboard was in the strip, until AfterMessage.
  bool keyInStrip_ = false;
  // Alt went down and no other key since: its release reaches the menu buttons.
  bool altAlone_ = false;
};

}  // namespace qel
