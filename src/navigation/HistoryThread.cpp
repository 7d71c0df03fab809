#include "navigation/HistoryThread.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "win/Text.h"

namespace qel {

std::timed_mutex& HistoryUpdateLock() {
  static std::timed_mutex lock;
  return lock;
}

bool SameHistoryEntry(std::u16string_view a, std::u16string_view b) {
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, reinterpret_cast<LPCWSTR>(a.data()),
                        static_cast<int>(a.size()), reinterpret_cast<LPCWSTR>(b.data()),
                        static_cast<int>(b.size())) == CSTR_EQUAL;
}

THistoryThread::THistoryThread(Registry& registry, WaitHost* host)
    : registry_(registry), idle_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {
  if (!host) return;
  // Manual-reset: the host may look at it more than once before Signalled resets it.
  wake_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  dropped_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!wake_ || !dropped_) return;
  host_ = host;
  host_->AddWait(*this);
}

THistoryThread::~THistoryThread() {
  {
    std::lock_guard guard(mutex_);
    finished_ = true;
    queue_.clear();
  }
  if (host_) std::exchange(host_, nullptr)->RemoveWait(*this);
  worker_.Stop();
}

void THistoryThread::Record(std::u16string entry, int capacity) {
  if (entry.empty() || capacity <= 0) return;
  bool start = false;
  {
    std::lock_guard guard(mutex_);
    if (finished_) return;
    queue_.push_back({std::move(entry), capacity});
    ResetEvent(idle_.get());
    start = !busy_;
    busy_ = true;
  }
  if (!start) return;
  if (host_) {
    SetEvent(wake_.get());
    return;
  }
  // The last worker has said it ends: join it (it is returning) and start the next.
  worker_.Stop();
  if (!worker_.Start([this](Worker::Context& context) { Run(context); })) {
    std::lock_guard guard(mutex_);
    queue_.clear();
    busy_ = false;
    SetEvent(idle_.get());
  }
}

void THistoryThread::Run(Worker::Context& context) {
  context.SetArmed();
  Drain([&] { return context.StopRequested(); });
}

bool THistoryThread::Signalled() {
  // Reset before taking the queue: a visit queued after this sets it again.
  ResetEvent(wake_.get());
  Drain([] { return false; });
  return true;
}

template <typename Stop>
void THistoryThread::Drain(Stop stop) {
  for (;;) {
    std::deque<Visit> batch;
    {
      std::lock_guard guard(mutex_);
      if (queue_.empty() || stop()) {
        queue_.clear();
        busy_ = false;
        SetEvent(idle_.get());
        return;
      }
      batch.swap(queue_);
    }
    ApplyBatch(std::move(batch));
  }
}

// The visits in order, as one update each would leave them: each reads at most its own
// capacity and writes at most as much.
void THistoryThread::ApplyBatch(std::deque<Visit> batch) {
  std::unique_lock claim(HistoryUpdateLock(), std::defer_lock);
  if (!claim.try_lock_for(std::chrono::milliseconds(kHistoryClaimLimitMs))) return;
  int widest = 0;
  for (const Visit& visit : batch) widest = std::max(widest, visit.capacity);
  std::vector<std::u16string> list = ReadHistory(registry_, widest);
  for (Visit& visit : batch) {
    auto limit = static_cast<size_t>(visit.capacity);
    if (list.size() > limit) list.resize(limit);
    PutOnTop(list, std::move(visit.entry), SameHistoryEntry);
    if (list.size() > limit) list.resize(limit);
  }
  WriteHistory(registry_, list, static_cast<int>(list.size()));
}

bool THistoryThread::Finish(DWORD timeoutMs, bool dropQueued) {
  {
    std::lock_guard guard(mutex_);
    finished_ = true;
    if (dropQueued) queue_.clear();
  }
  return WaitForSingleObject(idle_.get(), timeoutMs) == WAIT_OBJECT_0;
}

bool THistoryThread::WaitIdle(DWORD timeoutMs) { return WaitForSingleObject(idle_.get(), timeoutMs) == WAIT_OBJECT_0; }

size_t THistoryThread::Queued() {
  std::lock_guard guard(mutex_);
  return queue_.size();
}

bool ClearHistoryNow(Registry& registry, DWORD timeoutMs) {
  std::unique_lock claim(HistoryUpdateLock(), std::defer_lock);
  // Cleared even when an update holds on: the user asked for it.
  (void)claim.try_lock_for(std::chrono::milliseconds(timeoutMs));
  return ClearHistory(registry);
}

}  // namespace qel
