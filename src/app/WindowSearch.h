#pragma once
// The search box on the breadcrumb bar and the searches it starts: the query becomes a
// saved-search file in the Searches folder, and the tab goes to that file so that the
// shell runs it. Where the shell cannot (it has no search folder, or search is off), the
// tab's frame reports the failed navigation and the window runs the same conditions
// itself into a results folder beside the file, which the tab then shows. GUI thread only.
#include <windows.h>

#include <memory>
#include <string>

#include "navigation/SavedSearchRunner.h"
#include "navigation/SearchBox.h"

namespace qel {

class TExplorerHost;
class TQelComboHost;

class WindowSearch {
 public:
  // What the search box needs of the window it belongs to.
  class Site {
   public:
    virtual HWND Window() const = 0;
    virtual TExplorerHost* ActiveHost() const = 0;
    // The host of a tab; none once the tab has closed.
    virtual TExplorerHost* HostOf(int tabId) const = 0;
    virtual TExplorerHost* OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode) = 0;
    // The bar the box lies over: its crumbs make way while the box is open.
    virtual TQelComboHost& Crumbs() = 0;
    // One box at a time: the address box and this one share the bar.
    virtual bool AddressBoxOpen() const = 0;
    // Closes both boxes and gives the bar its crumbs back.
    virtual void CloseNavigationEdits() = 0;
    // The crumbs hidden for the box are built again when the bar shows them next.
    virtual void ForgetShownCrumbs() = 0;
    virtual void HideUnderlines() = 0;

   protected:
    ~Site() = default;
  };

  explicit WindowSearch(Site& site) : site_(site) {}
  WindowSearch(const WindowSearch&) = delete;
  WindowSearch& operator=(const WindowSearch&) = delete;

  // A saved search restored with the first tabs needs the runner, made with the bars; the
  // box shows only when asked for, and is made after the first paint.
  void CreateRunner();
  void CreateBox();
  // The box follows the bar's width.
  void Layout();
  // The box's edit; none before it is made.
  HWND Edit() const;
  // A tab arrived at a saved search: the box shows its query (or is emptied).
  void SetText(const std::wstring& text);
  // F3 and View > Go > "&Search Bar": closes the box when it is open, else opens it.
  void Toggle();
  // Ctrl+E and Ctrl+F: opens the box, or selects its text when it is open.
  void Show();
  // The box's part of closing the navigation edits.
  void HideBox();
  // Ctrl+Enter in the box.
  void RunInNewTabFromBox();
  // The shell could not open `savedSearch` in `host`: true when the window shows its
  // results itself.
  bool ShowSavedSearchResults(TExplorerHost& host, const std::wstring& savedSearch);
  // WM_SEARCHPROGRESS from the runner.
  void OnProgress();
  // At closing and at the end of the Windows session.
  void DeleteSearches();

 private:
  void Open();
  void Close();
  void Submit(const std::wstring& text);
  // Writes the query as a saved search of the active tab's folder (or of the folder a
  // saved search shown there searched) and opens it in the tab or a new one; a query
  // without terms goes back to that folder instead.
  void Run(const std::wstring& query, bool newTab);

  Site& site_;
  std::unique_ptr<SearchBox> box_;
  // The runner's worker runs only while searches are queued.
  std::unique_ptr<SavedSearchRunner> runner_;
};

}  // namespace qel
