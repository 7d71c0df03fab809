#pragma once
// FolderFollower: keeps a tab at its folder when that folder, or any folder above it, is
// renamed or deleted, or its drive or media goes away. While the tab shows a file-system
// folder it watches the folder's parent and every folder above it through the window's
// one FolderWatchService, and hears of removed drives and media from the shell. A change
// seen by one tab moves every tab of the window it concerns (the rules are in
// FolderChangeRules.h). A folder found gone with no whole change to tell is looked at
// again a little later, then left for the nearest existing folder above it.
//
// It belongs to a TExplorerHost and works through that host's window: the watch posts
// its messages there and the timer runs there, and the host hands them back (OnWatchEvents,
// OnShellNotify, OnMissingFolderTimer). GUI thread only.
#include <windows.h>

#include <string>
#include <vector>

#include "host/FolderChangeRules.h"
#include "host/FolderWatchService.h"

namespace qel {

class HostOwner;
class TExplorerHost;

class FolderFollower {
 public:
  // What the follower posts and sets on its host's window; the host allots the ids.
  struct WindowIds {
    UINT watchMessage = 0;
    UINT shellNotifyMessage = 0;
    UINT_PTR missingFolderTimer = 0;
  };
  // A folder found gone while the watch had no whole change to tell is looked at again
  // after this: the two halves of a rename may come apart, and the tab then follows the
  // rename instead of leaving for a parent.
  static constexpr UINT kMissingFolderMilliseconds = 400;

  // `host` is the tab followed and `owner` its window, which gives the folder watch and
  // the other tabs a change may move; both outlive the follower.
  FolderFollower(TExplorerHost& host, HostOwner& owner, WindowIds ids);
  FolderFollower(const FolderFollower&) = delete;
  FolderFollower& operator=(const FolderFollower&) = delete;
  ~FolderFollower();

  // The tab arrived at `shownPath` (a file-system path): its chain of folders is watched
  // in place of the last one. Nothing is watched for a virtual folder.
  void Enable(const std::wstring& shownPath);
  // The tab leaves its folder: the watch pauses until the next Enable, holding what it
  // sees meanwhile (FolderWatchService::Pause).
  void Disable();
  // The folders watched, nearest first (FolderWatchService::WatchedFolders).
  std::vector<std::wstring> WatchedFolders() const { return watch_.WatchedFolders(); }

  // The host's window received the follower's message or timer.
  void OnWatchEvents();
  void OnShellNotify(WPARAM wp, LPARAM lp);
  void OnMissingFolderTimer();

 private:
  // The longest an arrival waits for the watch of new folders to be in place: a frame.
  static constexpr DWORD kWatchArmWaitMs = 16;
  // Moves every tab of the window that `change` concerns; true when it moved this one.
  bool FMonitorChange(const FolderChangeEvent& change);
  // Sends the tab to the nearest existing folder above its own when that is gone.
  void LeaveMissingFolder();

  TExplorerHost& host_;
  HostOwner& owner_;
  const WindowIds ids_;
  // Made at the first Enable.
  FolderWatchSubscription watch_;
  ULONG shellNotifyId_ = 0;
};

}  // namespace qel
