#pragma once
// The chrome of one main window on its navigation panel: the button bar (Back, Forward,
// Up, History and the menu buttons), which plays the part of the window's menu bar, the
// breadcrumb bar to its right, which holds the active tab's crumbs, the glass the panel is
// drawn on while composition is on and the Glass setting wants it, the captions' colour
// that follows the window's activation, and the hints of the bars' buttons. GUI thread
// only.
#include <windows.h>

#include <memory>
#include <vector>

#include "app/NavigationPanel.h"
#include "chrome/AeroTabs.h"
#include "chrome/TabHistory.h"
#include "chrome/ComboHost.h"
#include "chrome/Glass.h"
#include "chrome/NativeHintWindow.h"
#include "win/Palette.h"
#include "win/Handles.h"

namespace qel {

class TExplorerHost;

class WindowChrome {
 public:
  class Site {
   public:
    virtual HWND Window() const = 0;
    // The tab the Back, Forward and Up buttons move.
    virtual TExplorerHost* ActiveHost() const = 0;
    // The breadcrumb bar moved: what lies over it (the address and search boxes) follows.
    virtual void BreadcrumbPlaced() = 0;

   protected:
    ~Site() = default;
  };

  // The menus the button bar's buttons open.
  struct Menus {
    HMENU tabs;
    HMENU edit;
    HMENU view;
    HMENU favourites;
    HMENU help;
    HMENU history;
    // The lists of Back and Forward, opened by their arrows and by a right press.
    HMENU back;
    HMENU forward;
  };

  // The glass object outlives the strip and the bars, which ask it at each paint: the
  // window declares it before them.
  WindowChrome(Site& site, NavigationPanel& panel, TQelAeroTabHost& strip, TryAeroObject& aero)
      : site_(site), panel_(panel), strip_(strip), aero_(aero) {}
  WindowChrome(const WindowChrome&) = delete;
  WindowChrome& operator=(const WindowChrome&) = delete;

  TQelComboHost& ButtonBar() { return buttonBar_; }
  TQelComboHost& Breadcrumb() { return breadcrumbBar_; }
  HIMAGELIST ButtonImages() const { return buttonImages_.get(); }
  // The program's hint window, once the bars' hints are set up.
  THintWindowFix* HintWindow() { return hintWindow_.get(); }

  // --- Creation, in the window's order ---
  // Right after the tab strip is made: the strip asks the glass object, and the panel goes
  // on glass when composition is on and glass is enabled.
  void SetUpGlass();
  // The bars, whose windows come later (MakeWindows); the panel draws them until then.
  void CreateBars(const Menus& menus);
  void SetUpBarGlass();
  // Once the first folder has painted: the bars' windows and their buttons'.
  void MakeWindows();
  void SetUpBarHints();
  // The panel's drawing of the bars that have no window yet.
  void PaintInParent(HDC dc);

  // --- Layout ---
  // 10 pixels right of the button bar, reaching to 1 pixel short of the window's width.
  void PlaceBreadcrumbBar();
  // The window draws at a new DPI: the bars take its font, pictures, heights and rooms
  // and stand at the scaled top again; the breadcrumb bar is placed with the layout.
  void ApplyScale(DpiScale scale);
  // The Back, Forward, Up and History buttons as the ToolbarState setting shows them.
  void ApplyToolbarState();
  // Back and Forward are enabled while the shown tab's history has somewhere to go.
  void ShowTravel(const TabHistory& history);

  // --- Glass ---
  // On: the panel black with the frame extended over it, the bars at top 4; off: the
  // panel white without extension, the bars at top 6. The bars and the strip repaint.
  void ApplyGlass(bool on);
  // When glass is on: the panel black and the frame extended over it (at creation, and
  // when the address or search box closes).
  void ExtendPanelGlass();
  // The bars' top inside the panel: 4 while glass is on, else 6.
  int BarTop() const;
  // The window manager may drop the extension while the computer sleeps.
  void OnPowerBroadcast(WPARAM event);
  // The glass captions' colour follows the window's activation.
  void OnActivation(bool active);

  // --- Looks ---
  // Takes the look `choice` and Windows now give; when it is another than before, the
  // panel, the strip, the bars, the boxes, the hints, the title bar and the folder views
  // take it, and all repaint once (the browsers stay as they are). Glass goes where the
  // look allows none. True when the look changed.
  bool FollowLook(ThemeChoice choice);
  // A folder view made since: its list view, header and tree in the look.
  void ApplyLookToView(HWND view);

  // --- Input ---
  // For the message loop: Alt and Alt+letter reach the button bar first.
  bool PreTranslate(const MSG& msg);
  void HideUnderlines();
  void OnApplicationDeactivated();

 private:
  void SetFontColor(COLORREF color);

  Site& site_;
  NavigationPanel& panel_;
  TQelAeroTabHost& strip_;
  TryAeroObject& aero_;
  // The button bar's images: declared before the bar, which borrows them, so that they
  // outlive it.
  unique_himagelist buttonImages_;
  TQelComboHost buttonBar_;
  TQelComboHost breadcrumbBar_;
  // The button bar's Back, Forward, Up and History buttons, in the order of ToolbarState.
  TQelComboButton* toolbarButtons_[4] = {};
  bool active_ = true;
  // The folder views were given the dark look: a light one puts the shell's back.
  bool viewsDark_ = false;
  // The program's hint window and the bars' hint sources: declared after the bars, so
  // that they go first.
  std::unique_ptr<THintWindowFix> hintWindow_;
  std::vector<ScopedHintSource> hintSources_;
};

}  // namespace qel
