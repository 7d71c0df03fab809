#pragma once
// The view filters of one main window: the custom filter dialog, the filters built from
// the selection, clearing a filter from the View menu or a tab's menu, the filtered
// files and folders requests open, and the filtered mark the tab and the title carry.
// GUI thread only.
#include <windows.h>

#include <string>

#include "app/WindowTabs.h"

namespace qel {

class WindowFilters {
 public:
  class Site {
   public:
    virtual HWND Window() const = 0;
    // The active tab's filter changed: the title says whether it is filtered.
    virtual void FollowActiveTab(TExplorerHost* host) = 0;

   protected:
    ~Site() = default;
  };

  WindowFilters(Site& site, WindowTabs& tabs) : site_(site), tabs_(tabs) {}
  WindowFilters(const WindowFilters&) = delete;
  WindowFilters& operator=(const WindowFilters&) = delete;

  // Sets a host's filter (an empty text clears it) and refreshes the title when it is
  // the active one.
  void Apply(TExplorerHost* host, const std::u16string& text, bool hide);
  // The host's filter changed: its tab's tint follows.
  void Changed(TExplorerHost& host) { tabs_.SetTabFiltered(host); }

  void CustomFilter1Click();
  // The selection's names as masks: shown alone, or hidden.
  void FilterSelection(bool hide);
  void ClearFilter1Click() { Apply(tabs_.ActiveHost(), u"", false); }
  void ClearFilter3Click() { Apply(tabs_.MadeHostOfTab(tabs_.MenuTab()), u"", false); }

  // "/filter F" and "/filters D P": the active tab (or a new one) goes to the folder and
  // takes the filter.
  void OpenFilteredFile(const std::wstring& file);
  void OpenFilteredFolder(const std::wstring& folder, const std::u16string& pattern);

 private:
  // Navigates the active tab to `folder` with `selectName` to select, or opens a new tab
  // there when there is none; the tab's host, or none.
  TExplorerHost* ShowInActiveTab(LPCITEMIDLIST folder, const std::wstring& selectName);

  Site& site_;
  WindowTabs& tabs_;
};

}  // namespace qel
