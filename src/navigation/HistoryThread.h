#pragma once
// THistoryThread: records visits in the shared folder history off the GUI thread, so a
// navigation never waits on the registry. Visits are queued and one worker thread takes
// all that are waiting at once, applies them in order and rewrites the key once: a burst
// of navigations costs one rewrite, not one each. Given a host, the updates run on the
// host's thread (the window's folder watch), which is there anyway; otherwise on a thread
// of their own that ends when the queue is empty and starts again with the next visit.
//
// Updates run one at a time in the process under one lock (HistoryUpdateLock); a batch
// that cannot claim it within 5000 ms is dropped. Closing stops taking visits and waits a
// bounded time for the update that runs, so the history is cleared after it, never under it.
//
// Record, Finish and the destructor belong to the owner's (GUI) thread.
#include <windows.h>

#include <deque>
#include <mutex>
#include <string>

#include "navigation/HistoryList.h"
#include "settings/Registry.h"
#include "win/Handles.h"
#include "win/WaitHost.h"
#include "win/Worker.h"

namespace qel {

// The process-wide lock of history updates; the clearing of the history takes it too.
std::timed_mutex& HistoryUpdateLock();
inline constexpr DWORD kHistoryClaimLimitMs = 5000;

// Entries compare as the user's locale does without regard to case.
bool SameHistoryEntry(std::u16string_view a, std::u16string_view b);

class THistoryThread : private HostedWait {
 public:
  // `registry` is used from the worker thread; it and `host` must outlive this object.
  explicit THistoryThread(Registry& registry, WaitHost* host = nullptr);
  ~THistoryThread();
  THistoryThread(const THistoryThread&) = delete;
  THistoryThread& operator=(const THistoryThread&) = delete;

  // Queues `entry` for the top of the history with the capacity as it is now. Returns at
  // once. Nothing is queued for an empty entry, a capacity of 0 or less, or once finished.
  void Record(std::u16string entry, int capacity);

  // Takes no more visits and waits up to `timeoutMs` until no update runs: the visits
  // queued are still written, unless `dropQueued` (the history is about to be cleared).
  // True when none runs any more.
  bool Finish(DWORD timeoutMs, bool dropQueued);
  // For tests and benchmarks: waits up to `timeoutMs` until every queued visit is written.
  bool WaitIdle(DWORD timeoutMs);
  // The visits waiting that no update has taken yet.
  size_t Queued();

 private:
  struct Visit {
    std::u16string entry;
    int capacity;
  };
  void Run(Worker::Context& context);
  // Applies the batches waiting until the queue is empty or `stop` says so.
  template <typename Stop>
  void Drain(Stop stop);
  void ApplyBatch(std::deque<Visit> batch);
  // HostedWait
  bool Arm() override { return true; }
  HANDLE Event() const override { return wake_.get(); }
  bool Signalled() override;
  void Dropped() override { SetEvent(dropped_.get()); }
  HANDLE DroppedEvent() const override { return dropped_.get(); }

  Registry& registry_;
  std::mutex mutex_;
  std::deque<Visit> queue_;
  bool busy_ = false;      // the worker takes or applies a batch
  bool finished_ = false;
  unique_handle idle_;     // manual-reset: set while nothing is queued or running
  WaitHost* host_ = nullptr;
  unique_handle wake_;     // with a host: set when visits wait
  unique_handle dropped_;
  Worker worker_;
};

// Deletes the history key; waits up to `timeoutMs` for an update of this process to end
// first, so that no update rewrites the key right after. Returns whether a key was deleted.
bool ClearHistoryNow(Registry& registry, DWORD timeoutMs);

}  // namespace qel
