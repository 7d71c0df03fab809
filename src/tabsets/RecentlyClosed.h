#pragma once
// The recently closed tabs and windows that all the user's windows share (ClosedStore.h),
// as one window meets them: it adds what it closes and takes what it reopens. Edits run
// off the GUI thread, one process at a time (a named mutex): an edit returns at once and
// is written by a wait on a thread that is there anyway (the window's folder watch), or
// by a worker of its own when no host is given. Reads wait for this window's own edits
// first, so that a menu opened right after a close lists it. GUI thread only, but for
// the writing thread.
#include <windows.h>

#include <functional>
#include <mutex>
#include <vector>

#include "settings/Registry.h"
#include "tabsets/ClosedStore.h"
#include "win/Handles.h"
#include "win/WaitHost.h"
#include "win/WaitRunner.h"

namespace qel {

class RecentlyClosed : private HostedWait {
 public:
  explicit RecentlyClosed(WaitHost* host = nullptr);
  ~RecentlyClosed();
  RecentlyClosed(const RecentlyClosed&) = delete;
  RecentlyClosed& operator=(const RecentlyClosed&) = delete;

  void AddTab(const ClosedTab& tab);
  void AddWindow(const ClosedWindow& window);
  // A tab or window reopened: its entry goes (another window may have taken it already).
  void RemoveTab(const ClosedTab& tab);
  void RemoveWindow(const ClosedWindow& window);

  std::vector<ClosedTab> Tabs();
  std::vector<ClosedWindow> Windows();

  // Waits up to `timeoutMs` for this window's edits to be written; false when time ran out.
  bool Flush(DWORD timeoutMs);

  // The mutex every process takes around an edit of the shared lists.
  static constexpr wchar_t kMutexName[] = L"QelExplorerRecentlyClosed";

 private:
  using Edit = std::function<void(Registry&)>;
  void Queue(Edit edit);
  void WritePending();
  // HostedWait
  bool Arm() override { return true; }
  HANDLE Event() const override { return wake_.get(); }
  bool Signalled() override;
  void Dropped() override { SetEvent(dropped_.get()); }
  HANDLE DroppedEvent() const override { return dropped_.get(); }

  unique_handle wake_;
  unique_handle dropped_;
  // Set while no edit of this window waits or runs.
  unique_handle idle_;
  unique_handle mutex_;
  std::mutex pendingMutex_;
  std::vector<Edit> pending_;
  bool usable_ = false;
  WaitRunner runner_;
};

}  // namespace qel
