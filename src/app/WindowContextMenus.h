#pragma once
// The program's items in the shell's context menus of one window's views: the hooks are
// claimed when the window is made, and a clicked item runs from a timer, after the shell's
// menu has closed. GUI thread only.
#include <windows.h>

#include <memory>
#include <string>

#include "app/WindowTabs.h"
#include "host/ContextMenuHooks.h"

namespace qel {

class WindowContextMenus final : private ContextMenuSite {
 public:
  class Site {
   public:
    virtual HWND Window() const = 0;
    virtual void AddToFavourites(LPCITEMIDLIST folder) = 0;
    virtual void OpenInNewWindow(const std::wstring& location) = 0;

   protected:
    ~Site() = default;
  };

  WindowContextMenus(Site& site, WindowTabs& tabs) : site_(site), tabs_(tabs) {}
  WindowContextMenus(const WindowContextMenus&) = delete;
  WindowContextMenus& operator=(const WindowContextMenus&) = delete;

  void SetUp();
  // For the message loop, which arms them around input that can open a context menu.
  ContextMenuHooks* Hooks() const { return hooks_.get(); }
  // The context timer: the clicked item runs now.
  void RunClickedItem();

 private:
  // ContextMenuSite
  ContextMenuInput ContextMenuState() override;
  void StartContextCommand(unsigned id) override;

  Site& site_;
  WindowTabs& tabs_;
  std::unique_ptr<ContextMenuHooks> hooks_;
  // The item the timer runs.
  unsigned clickedItem_ = 0;
};

}  // namespace qel
