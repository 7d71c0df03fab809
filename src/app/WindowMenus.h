#pragma once
// The menus of one main window that come from the command table: "&Tabs", a tab's menu,
// "&Edit", "&View" (with "&Go"), "&Help" and the hidden menu that only carries keyboard
// shortcuts. The handles exist from the window's creation (the button bar holds them); the
// items come once the first folder has painted. The Edit, View and tab menus bring their
// items up to date as they open. GUI thread only.
#include <windows.h>

#include "win/Handles.h"

namespace qel {

class TExplorerHost;
class TabSetModel;
struct TabState;

class WindowMenus {
 public:
  class Site {
   public:
    virtual TExplorerHost* ActiveHost() const = 0;
    virtual const TabSetModel& Tabs() const = 0;
    // The state of the tab whose menu opened last (which may have no view yet).
    virtual const TabState* MenuTabState() const = 0;

   protected:
    ~Site() = default;
  };

  explicit WindowMenus(Site& site) : site_(site) {}
  WindowMenus(const WindowMenus&) = delete;
  WindowMenus& operator=(const WindowMenus&) = delete;

  void CreateHandles();
  void BuildItems();
  // WM_INITMENUPOPUP: true for the menus whose items this brings up to date.
  bool OnInitMenuPopup(HMENU menu);

  HMENU Tabs() const { return tabs_.get(); }
  HMENU Tab() const { return tab_.get(); }
  HMENU Edit() const { return edit_.get(); }
  HMENU View() const { return view_.get(); }
  HMENU Help() const { return help_.get(); }
  HMENU Hidden() const { return hidden_.get(); }
  // The Tabs menu's "Recently Closed" submenu, which the Tabs menu owns; none before
  // BuildItems.
  HMENU RecentlyClosed() const { return recentlyClosed_; }

 private:
  void EditMenuOpens();
  void ViewMenuOpens();
  void TabMenuOpens();

  Site& site_;
  unique_hmenu tabs_;
  unique_hmenu tab_;
  unique_hmenu edit_;
  unique_hmenu view_;
  unique_hmenu help_;
  unique_hmenu hidden_;
  HMENU recentlyClosed_ = nullptr;
  // The view modes' radio items at the top of the View menu (Content only from Windows 7).
  int viewModeItems_ = 0;
};

}  // namespace qel
