#pragma once
// What a window is asked to open from outside: its own command line, a folder handed over
// by a second process (WM_COPYDATA), a DDE execute on the topic "system", and the request
// messages the suite's other programs send (QM_...). A folder that a tab already shows
// brings that tab forward. Copy-data, DDE and new-tab requests are answered at once and
// open from the message loop, in the order they arrived. GUI thread only.
#include <windows.h>
#include <shlobj.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DdeServer.h"
#include "app/RequestRules.h"

namespace qel {

class TExplorerHost;
class TabSetModel;

// The file rule: a file (or a zip archive) becomes its folder, the file to be selected.
// `pidl` becomes its parent in place; `selectName` is cleared for a folder.
void ApplyFileRule(LPITEMIDLIST pidl, std::wstring& selectName);

class WindowRequests {
 public:
  // What the requests need of the window they open into.
  class Site {
   public:
    virtual HWND Window() const = 0;
    // The host of the selected tab; none without tabs or while a new tab has no host yet.
    virtual TExplorerHost* ActiveHost() const = 0;
    // The window's tabs, and the host of a tab (none once the tab has closed).
    virtual const TabSetModel& Tabs() const = 0;
    virtual TExplorerHost* HostOf(int tabId) const = 0;
    // Brings a tab forward as a press on it does (the tab set selects it, the strip and
    // the views follow).
    virtual void SelectTab(int tabId) = 0;
    // Appends a tab showing `folder`, selects it and returns its host.
    virtual TExplorerHost* OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode) = 0;
    // Sets a host's filter (an empty text clears it) and refreshes the title.
    virtual void ApplyFilter(TExplorerHost* host, const std::u16string& text, bool hide) = 0;
    // What the command line asks for besides a location.
    virtual void OpenTabsetFile(const std::wstring& path, bool replace, bool quiet) = 0;
    // A tabset handed over from outside opens as a dropped one: asking whether its tabs
    // are added or replace the window's.
    virtual void OpenHandedTabset(const std::wstring& path) = 0;
    virtual void RestoreLogonSessions() = 0;
    virtual void RestoreSavedWindow(const std::wstring& name) = 0;
    virtual void OpenFilteredFile(const std::wstring& file) = 0;
    virtual void OpenFilteredFolder(const std::wstring& folder, const std::u16string& pattern) = 0;

   protected:
    ~Site() = default;
  };

  explicit WindowRequests(Site& site) : site_(site) {}
  WindowRequests(const WindowRequests&) = delete;
  WindowRequests& operator=(const WindowRequests&) = delete;

  // Applies the command line (`args` excludes argument 0) once, during creation; true
  // when it was "/dde".
  bool HandleCommandLine(const std::vector<std::wstring>& args);
  // WM_COPYDATA: queues the request and answers at once.
  LRESULT OnCopyData(const COPYDATASTRUCT* data);
  // WM_OPENQUEUEDREQUESTS: opens the queued requests (copy-data, DDE, new-tab atoms) in
  // the order they arrived.
  void OpenQueuedRequests();
  // The request messages other programs of the suite send (QM_...).
  LRESULT OnRequestMessage(UINT msg, WPARAM wp, LPARAM lp);
  // WM_STARTDDE: registers the DDE service, which every DDE program hears of.
  void StartDdeServer();
  // Starts another process of the program on `location`; it never offers to reuse this
  // window and opens the location by the command line's location rule.
  void OpenInNewWindow(const std::wstring& location);

 private:
  // The tab showing `folder` (already through the file rule), the least recently shown
  // first; none when no tab shows it.
  std::optional<int> FindTabShowingFolder(LPCITEMIDLIST folder) const;
  // Answers the sender first: the request opens from the message loop, after the older ones.
  void QueueRequest(std::function<void()> open);
  void OpenCopyDataRequest(const CopyDataRequest& request);
  // A DDE execute on the topic "system": the first line names the location.
  void systemExecuteMacro(const std::vector<std::wstring>& lines);
  // Opens a location in a new tab as requests do (the file rule, the tab brought forward).
  void OpenRequestedTab(LPCITEMIDLIST folder, const std::wstring& selectName);
  // A tabset file handed over opens its tabs (true); anything else is for the caller.
  bool OpenIfTabset(const std::wstring& location);

  Site& site_;
  // Requests answered but not opened yet, oldest first; `openingRequests_` holds while
  // OpenQueuedRequests works through them, so that a request arriving meanwhile waits
  // for its turn instead of opening before the older ones.
  std::deque<std::function<void()>> queuedRequests_;
  bool openingRequests_ = false;
  DdeServer dde_;
};

}  // namespace qel
