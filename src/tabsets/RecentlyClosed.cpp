#include "tabsets/RecentlyClosed.h"

#include <utility>

#include "settings/Win32Registry.h"

namespace qel {
namespace {

// An edit waits this long for another process's edit; the lists are small.
constexpr DWORD kMutexWaitMs = 5000;

}  // namespace

RecentlyClosed::RecentlyClosed(WaitHost* host) {
  // Manual-reset: a host may look at it more than once before the wait resets it.
  wake_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  dropped_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  idle_.reset(CreateEventW(nullptr, TRUE, TRUE, nullptr));
  mutex_.reset(CreateMutexW(nullptr, FALSE, kMutexName));
  usable_ = wake_ && dropped_ && idle_ && mutex_;
  if (!usable_) return;
  runner_.Start(*this, host);
}

RecentlyClosed::~RecentlyClosed() {
  runner_.Stop();
}

void RecentlyClosed::AddTab(const ClosedTab& tab) {
  Queue([tab](Registry& registry) { AddClosedTab(registry, tab); });
}

void RecentlyClosed::AddWindow(const ClosedWindow& window) {
  Queue([window](Registry& registry) { AddClosedWindow(registry, window); });
}

void RecentlyClosed::RemoveTab(const ClosedTab& tab) {
  Queue([tab](Registry& registry) { RemoveClosedTab(registry, tab); });
}

void RecentlyClosed::RemoveWindow(const ClosedWindow& window) {
  Queue([window](Registry& registry) { RemoveClosedWindow(registry, window); });
}

std::vector<ClosedTab> RecentlyClosed::Tabs() {
  Flush(kMutexWaitMs);
  Win32Registry registry;
  return ReadClosedTabs(registry);
}

std::vector<ClosedWindow> RecentlyClosed::Windows() {
  Flush(kMutexWaitMs);
  Win32Registry registry;
  return ReadClosedWindows(registry);
}

bool RecentlyClosed::Flush(DWORD timeoutMs) {
  if (!usable_) return true;
  // Messages sent to this thread meanwhile are answered: the thread that writes may be
  // waiting for one.
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  HANDLE idle = idle_.get();
  for (;;) {
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    ULONGLONG now = GetTickCount64();
    DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    DWORD woke = MsgWaitForMultipleObjectsEx(1, &idle, left, QS_SENDMESSAGE, 0);
    if (woke == WAIT_OBJECT_0) return true;
    if (woke != WAIT_OBJECT_0 + 1) return false;
  }
}

void RecentlyClosed::Queue(Edit edit) {
  if (!usable_) return;
  {
    std::lock_guard lock(pendingMutex_);
    pending_.push_back(std::move(edit));
    ResetEvent(idle_.get());
  }
  SetEvent(wake_.get());
}

bool RecentlyClosed::Signalled() {
  // Reset before taking the edits: an edit queued after this sets it again.
  ResetEvent(wake_.get());
  WritePending();
  return true;
}

void RecentlyClosed::WritePending() {
  for (;;) {
    std::vector<Edit> edits;
    {
      std::lock_guard lock(pendingMutex_);
      if (pending_.empty()) {
        SetEvent(idle_.get());
        return;
      }
      edits.swap(pending_);
    }
    // Another process's edit in the middle of this one's read and write would be lost.
    DWORD waited = WaitForSingleObject(mutex_.get(), kMutexWaitMs);
    bool owned = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    Win32Registry registry;
    for (Edit& edit : edits) {
      try {
        edit(registry);
      } catch (...) {
      }
    }
    if (owned) ReleaseMutex(mutex_.get());
  }
}

}  // namespace qel
