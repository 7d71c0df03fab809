#include "host/FolderWatchService.h"

#include "win/Trace.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "shell/Files.h"
#include "win/Text.h"

namespace qel {
namespace {

// Buffers are DWORD-aligned, as ReadDirectoryChangesW requires. The nearest folder of a
// chain holds the tab's siblings and sees the most changes; the folders above it see
// few. A buffer's pages are only touched as the system fills them.
constexpr DWORD kNearestBufferDwords = 16 * 1024;
constexpr DWORD kAncestorBufferDwords = 2 * 1024;
// How long a paused subscription keeps its folders open when no new chain comes (a tab
// that went to a virtual folder).
constexpr ULONGLONG kPausedHoldMs = 3000;
// At most this many events are held for a paused subscription; more are dropped, and the
// subscriber is told that changes were lost.
constexpr size_t kHeldEventsMax = 64;
// How long the worker, when it ends, waits for cancelled reads to come back.
constexpr ULONGLONG kDrainMs = 2000;

std::u16string ChildPath(const std::wstring& folder, const FILE_NOTIFY_INFORMATION& info) {
  std::wstring path = folder;
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  path.append(info.FileName, info.FileNameLength / sizeof(wchar_t));
  return ToU16(path);
}

// Pairs the two halves of a rename. Under Wine the new name may be reported before the
// old one, and a pair may be split across two reads.
class RenamePairing {
 public:
  std::optional<FolderChangeEvent> OldName(std::u16string path) {
    if (newName_) return Pair(std::move(path), *std::exchange(newName_, std::nullopt));
    oldName_ = std::move(path);
    return std::nullopt;
  }
  std::optional<FolderChangeEvent> NewName(std::u16string path) {
    if (oldName_) return Pair(*std::exchange(oldName_, std::nullopt), std::move(path));
    newName_ = std::move(path);
    return std::nullopt;
  }

 private:
  static FolderChangeEvent Pair(std::u16string from, std::u16string to) {
    return {FolderChange::NameChanged, std::move(from), std::move(to)};
  }
  std::optional<std::u16string> oldName_, newName_;
};

}  // namespace

// One open folder, shared by every slot that wants it. Its handle, buffer and read
// belong to the worker: a read completes on the thread that issued it, and CancelIo
// cancels only that thread's reads. The fields marked "guarded" are read and written
// under the service's mutex; the worker writes them only while holding it.
struct FolderWatchService::Directory {
  FolderWatchService* service = nullptr;
  // Guarded. The path events are reported under: the folder as opened, renamed when it
  // or a folder above it is renamed.
  std::wstring path;
  // Guarded: slots attached. Nobody else's handle must keep a folder from going away:
  // a directory nobody uses is closed at once (a deleted folder is only removed once
  // every handle to it is closed).
  int users = 0;
  // Guarded: the folder went away (deleted, or its read failed); it is never shared again.
  bool gone = false;

  unique_file handle;
  OVERLAPPED overlapped{};
  std::unique_ptr<DWORD[]> buffer;
  DWORD bufferDwords = 0;
  RenamePairing renames;
  bool reading = false;
  bool closing = false;

  bool Read() {
    overlapped = {};
    // Completion routines leave the event free: it carries the directory.
    overlapped.hEvent = this;
    reading = ReadDirectoryChangesW(handle.get(), buffer.get(), static_cast<DWORD>(bufferDwords * sizeof(DWORD)), FALSE,
                                    FILE_NOTIFY_CHANGE_DIR_NAME, nullptr, &overlapped,
                                    &FolderWatchService::ReadCompleted) != FALSE;
    return reading;
  }

  std::vector<FolderChangeEvent> Parse(const std::wstring& folder, DWORD bytes) {
    std::vector<FolderChangeEvent> events;
    // An entry is its header and its name: a one-letter name makes it shorter than the
    // structure, which counts one character and padding.
    constexpr size_t kHeader = offsetof(FILE_NOTIFY_INFORMATION, FileName);
    for (size_t offset = 0; offset + kHeader <= bytes;) {
      const auto* info =
          reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(reinterpret_cast<const char*>(buffer.get()) + offset);
      if (offset + kHeader + info->FileNameLength > bytes) break;
      std::u16string child = ChildPath(folder, *info);
      std::optional<FolderChangeEvent> event;
      switch (info->Action) {
        case FILE_ACTION_REMOVED:
          event = FolderChangeEvent{FolderChange::Deleted, std::move(child), {}};
          break;
        case FILE_ACTION_RENAMED_OLD_NAME:
          event = renames.OldName(std::move(child));
          break;
        case FILE_ACTION_RENAMED_NEW_NAME:
          event = renames.NewName(std::move(child));
          break;
        default:
          break;
      }
      if (event) events.push_back(std::move(*event));
      if (info->NextEntryOffset == 0) break;
      offset += info->NextEntryOffset;
    }
    return events;
  }
};

// What the worker takes out of the requests in one go.
struct FolderWatchService::Batch {
  struct Open {
    std::wstring path;
    DWORD bufferDwords;
    std::unique_ptr<Directory> directory;
    bool missing = false;
  };
  struct Check {
    SubscriptionId id;
    unsigned request;
    std::wstring shownFolder;
    bool lost = false;
  };
  std::vector<Open> opens;
  std::vector<Check> checks;
};

FolderWatchService::FolderWatchService() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

FolderWatchService::~FolderWatchService() { worker_.Stop(); }

FolderWatchService::SubscriptionId FolderWatchService::Subscribe(HWND target, UINT message) {
  std::lock_guard lock(mutex_);
  SubscriptionId id = ++nextId_;
  Subscription& subscription = subscriptions_[id];
  subscription.target = target;
  subscription.message = message;
  return id;
}

void FolderWatchService::Unsubscribe(SubscriptionId id) {
  std::lock_guard lock(mutex_);
  auto found = subscriptions_.find(id);
  if (found == subscriptions_.end()) return;
  Detach(found->second.slots);
  subscriptions_.erase(found);
  handledChanged_.notify_all();
}

void FolderWatchService::Watch(SubscriptionId id, const std::vector<std::wstring>& folders,
                               const std::wstring& shownFolder) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    auto found = subscriptions_.find(id);
    if (found == subscriptions_.end()) return;
    Subscription& subscription = found->second;
    std::vector<Slot> earlier = std::exchange(subscription.slots, {});
    subscription.paused = false;
    subscription.shownFolder = shownFolder;
    for (const std::wstring& folder : folders) subscription.slots.push_back({folder, nullptr, false});
    // Folders that are open already (also those of the chain this one replaces) are
    // watched from now on, without waiting for the worker.
    AttachOpenFolders(subscription);
    Detach(earlier);
    // What happened while the subscriber was between two folders is told now: it may
    // concern the folder it has just come to.
    if (!subscription.events.empty() || std::exchange(subscription.heldLost, false)) Notify(subscription);
    bool untried = std::any_of(subscription.slots.begin(), subscription.slots.end(),
                               [](const Slot& slot) { return !slot.tried; });
    if (untried || !shownFolder.empty()) {
      subscription.requested = ++nextRequest_;
      requests_.push_back(id);
      wake = true;
    } else {
      subscription.handled = subscription.requested;
    }
  }
  if (!wake) return;
  StartWorker();
  SetEvent(wake_.get());
}

void FolderWatchService::StartWorker() {
  if (!worker_.Running()) worker_.Start([this](Worker::Context& context) { Run(context); });
}

void FolderWatchService::AddWait(HostedWait& wait) {
  {
    std::lock_guard lock(mutex_);
    waitsToAdd_.push_back(&wait);
  }
  StartWorker();
  SetEvent(wake_.get());
}

void FolderWatchService::RemoveWait(HostedWait& wait) {
  {
    std::lock_guard lock(mutex_);
    waitsToRemove_.push_back(&wait);
  }
  SetEvent(wake_.get());
  // Without a worker nothing serves the wait, and nothing would ever drop it.
  if (worker_.Running() && !worker_.Ended()) WaitAnsweringSentMessages(wait.DroppedEvent());
  std::lock_guard lock(mutex_);
  std::erase(waitsToRemove_, &wait);
}

void FolderWatchService::Pause(SubscriptionId id) {
  std::lock_guard lock(mutex_);
  auto found = subscriptions_.find(id);
  if (found == subscriptions_.end()) return;
  Subscription& subscription = found->second;
  // The folders stay open for the next chain, which usually shares most of them.
  subscription.paused = true;
  subscription.pausedSince = GetTickCount64();
  subscription.shownFolder.clear();
  subscription.handled = subscription.requested;
  handledChanged_.notify_all();
  if (!subscription.slots.empty()) SetEvent(wake_.get());
}

bool FolderWatchService::WaitArmed(SubscriptionId id, DWORD timeoutMs) {
  std::unique_lock lock(mutex_);
  auto armed = [&] {
    auto found = subscriptions_.find(id);
    return found == subscriptions_.end() || found->second.handled == found->second.requested;
  };
  return handledChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), armed) &&
         subscriptions_.count(id) != 0;
}

bool FolderWatchService::Settled() const {
  std::lock_guard lock(mutex_);
  return std::all_of(subscriptions_.begin(), subscriptions_.end(),
                     [](const auto& entry) { return entry.second.handled == entry.second.requested; });
}

std::vector<std::wstring> FolderWatchService::WatchedFolders(SubscriptionId id) const {
  std::lock_guard lock(mutex_);
  std::vector<std::wstring> folders;
  auto found = subscriptions_.find(id);
  if (found == subscriptions_.end() || found->second.paused) return folders;
  for (const Slot& slot : found->second.slots)
    if (slot.directory) folders.push_back(slot.directory->path);
  return folders;
}

std::vector<FolderChangeEvent> FolderWatchService::TakeEvents(SubscriptionId id) {
  std::lock_guard lock(mutex_);
  auto found = subscriptions_.find(id);
  // Held for the next Watch: a tab between two folders cannot act on them yet.
  if (found == subscriptions_.end() || found->second.paused) return {};
  found->second.notified = false;
  return std::exchange(found->second.events, {});
}

size_t FolderWatchService::WatchedFolderCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(directories_.begin(), directories_.end(),
                                           [](const auto& directory) { return directory->users > 0; }));
}

// --- Under the mutex ---

FolderWatchService::Directory* FolderWatchService::FindOpen(const std::wstring& path) const {
  for (const auto& directory : directories_)
    if (!directory->gone && SamePath(directory->path, path)) return directory.get();
  return nullptr;
}

void FolderWatchService::Detach(std::vector<Slot>& slots) {
  bool unused = false;
  for (Slot& slot : slots)
    if (slot.directory && --slot.directory->users == 0) unused = true;
  slots.clear();
  // The worker closes the folders nobody uses.
  if (unused) SetEvent(wake_.get());
}

void FolderWatchService::AttachOpenFolders(Subscription& subscription) {
  for (Slot& slot : subscription.slots) {
    if (slot.tried) continue;
    if (Directory* directory = FindOpen(slot.wanted)) {
      slot.directory = directory;
      slot.tried = true;
      ++directory->users;
    }
  }
}

void FolderWatchService::Notify(Subscription& subscription) {
  if (subscription.notified) return;
  subscription.notified = PostMessageW(subscription.target, subscription.message, 0, 0) != FALSE;
}

// The directories at or below the renamed folder carry its new name from now on.
void FolderWatchService::FollowRename(const FolderChangeEvent& rename) {
  for (const auto& directory : directories_) {
    TabTarget renamed = TargetForTab(rename, ToU16(directory->path));
    if (renamed.move == TabMove::ToPath) directory->path = ToWide(renamed.path);
  }
}

void FolderWatchService::MarkGone(const std::u16string& path) {
  FolderChangeEvent deleted{FolderChange::Deleted, path, {}};
  for (const auto& directory : directories_)
    if (TargetForTab(deleted, ToU16(directory->path)).move != TabMove::Stay) directory->gone = true;
}

// --- Worker ---

void FolderWatchService::Run(const Worker::Context& context) {
  context.SetArmed();
  for (;;) {
    std::vector<HANDLE> waits{context.StopEvent(), wake_.get()};
    for (HostedWait* wait : waits_) waits.push_back(wait->Event());
    DWORD woken = WaitForMultipleObjectsEx(static_cast<DWORD>(waits.size()), waits.data(), FALSE, NextHoldTimeout(),
                                           TRUE);
    if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED) break;
    if (woken == WAIT_OBJECT_0 + 1) {
      ServeWaitChanges();
      ServeRequests();
    }
    if (woken >= WAIT_OBJECT_0 + 2 && woken < WAIT_OBJECT_0 + waits.size()) RunSignalledWaits();
    CloseUnusedDirectories(false);
  }
  ServeWaitChanges();
  for (HostedWait* wait : std::exchange(waits_, {})) wait->Dropped();
  CloseUnusedDirectories(true);
  DrainClosing();
}

void FolderWatchService::ServeWaitChanges() {
  std::vector<HostedWait*> added, removed;
  {
    std::lock_guard lock(mutex_);
    added = std::exchange(waitsToAdd_, {});
    removed = waitsToRemove_;
  }
  for (HostedWait* wait : added) {
    bool removedAlready = std::find(removed.begin(), removed.end(), wait) != removed.end();
    if (!removedAlready && waits_.size() < kMaxHostedWaits && wait->Arm()) waits_.push_back(wait);
    else wait->Dropped();
  }
  for (HostedWait* wait : removed) {
    auto found = std::find(waits_.begin(), waits_.end(), wait);
    if (found == waits_.end()) continue;
    waits_.erase(found);
    wait->Dropped();
  }
}

// Waits may share one event, which the first to run resets: every wait found set is
// taken before any of them runs.
void FolderWatchService::RunSignalledWaits() {
  std::vector<HostedWait*> signalled;
  for (HostedWait* wait : waits_)
    if (WaitForSingleObject(wait->Event(), 0) == WAIT_OBJECT_0) signalled.push_back(wait);
  for (HostedWait* wait : signalled) {
    if (wait->Signalled()) continue;
    std::erase(waits_, wait);
    wait->Dropped();
  }
}

void FolderWatchService::ServeRequests() {
  for (;;) {
    Batch batch;
    {
      std::lock_guard lock(mutex_);
      if (requests_.empty()) return;
      for (SubscriptionId id : std::exchange(requests_, {})) {
        auto found = subscriptions_.find(id);
        if (found == subscriptions_.end()) continue;
        Subscription& subscription = found->second;
        AttachOpenFolders(subscription);
        for (size_t i = 0; i < subscription.slots.size(); ++i) {
          const Slot& slot = subscription.slots[i];
          if (slot.tried) continue;
          bool queued = std::any_of(batch.opens.begin(), batch.opens.end(),
                                    [&](const Batch::Open& open) { return SamePath(open.path, slot.wanted); });
          if (!queued) batch.opens.push_back({slot.wanted, i == 0 ? kNearestBufferDwords : kAncestorBufferDwords});
        }
        batch.checks.push_back({id, subscription.requested, subscription.shownFolder});
      }
    }

    // The slow part, without the lock: a share may take long to answer or to fail.
    for (Batch::Open& open : batch.opens) {
      auto directory = std::make_unique<Directory>();
      directory->service = this;
      directory->handle.reset(CreateFileW(open.path.c_str(), FILE_LIST_DIRECTORY,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
      if (!directory->handle) {
        DWORD error = GetLastError();
        open.missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        continue;
      }
      directory->path = open.path;
      directory->bufferDwords = open.bufferDwords;
      directory->buffer.reset(new (std::nothrow) DWORD[open.bufferDwords]);
      if (directory->buffer && directory->Read()) open.directory = std::move(directory);
    }

    {
      std::lock_guard lock(mutex_);
      for (Batch::Open& open : batch.opens)
        if (open.directory) directories_.push_back(std::move(open.directory));
      for (Batch::Check& check : batch.checks) {
        auto found = subscriptions_.find(check.id);
        if (found == subscriptions_.end() || found->second.requested != check.request) continue;
        Subscription& subscription = found->second;
        AttachOpenFolders(subscription);
        for (Slot& slot : subscription.slots) {
          if (slot.tried) continue;
          slot.tried = true;
          // Gone before it could be watched: whatever happened to it was not seen.
          check.lost = check.lost || std::any_of(batch.opens.begin(), batch.opens.end(), [&](const Batch::Open& open) {
                         return open.missing && SamePath(open.path, slot.wanted);
                       });
        }
      }
    }

    // The shown folder may have gone while the tab was on its way there, before the
    // watch was in place: nothing would ever report it. A watch counts as armed once
    // this is known, so that an armed subscriber that is not told has nothing to look for.
    for (Batch::Check& check : batch.checks) check.lost = check.lost || IsGone(check.shownFolder);
    std::lock_guard lock(mutex_);
    for (const Batch::Check& check : batch.checks) {
      auto found = subscriptions_.find(check.id);
      if (found == subscriptions_.end() || found->second.requested != check.request) continue;
      found->second.handled = check.request;
      if (check.lost && !found->second.paused) Notify(found->second);
    }
    handledChanged_.notify_all();
  }
}

void CALLBACK FolderWatchService::ReadCompleted(DWORD error, DWORD bytes, OVERLAPPED* overlapped) {
  auto* directory = static_cast<Directory*>(overlapped->hEvent);
  // Called by the system: nothing may leave it.
  try {
    directory->service->OnRead(*directory, error, bytes);
  } catch (...) {
    Trace(L"FolderWatchService::ReadCompleted", CurrentExceptionResult());
  }
}

void FolderWatchService::OnRead(Directory& directory, DWORD error, DWORD bytes) {
  directory.reading = false;
  if (directory.closing) {
    std::erase_if(closing_, [&](const auto& closed) { return closed.get() == &directory; });
    return;
  }
  // A failed read: the folder itself went away. No bytes: the system's buffer
  // overflowed. Either way changes were lost, and the subscribers must look for themselves.
  bool alive = error == ERROR_SUCCESS;
  bool lost = !alive || bytes == 0;
  // Only the worker writes a path, so reading it here needs no lock.
  std::vector<FolderChangeEvent> events = alive ? directory.Parse(directory.path, bytes) : std::vector<FolderChangeEvent>{};
  bool rearmed = alive && directory.Read();

  std::lock_guard lock(mutex_);
  for (const FolderChangeEvent& event : events) {
    if (event.kind == FolderChange::NameChanged) FollowRename(event);
    else if (event.kind == FolderChange::Deleted) MarkGone(event.path1);
  }
  if (!rearmed) {
    directory.gone = true;
    lost = true;
  }
  if (events.empty() && !lost) return;
  for (auto& [id, subscription] : subscriptions_) {
    bool watches = std::any_of(subscription.slots.begin(), subscription.slots.end(),
                               [&](const Slot& slot) { return slot.directory == &directory; });
    if (!watches) continue;
    if (subscription.paused) {
      // Held for the next Watch: a folder renamed while the tab was on its way below it
      // is heard of only here.
      if (subscription.events.size() + events.size() > kHeldEventsMax) subscription.heldLost = true;
      else subscription.events.insert(subscription.events.end(), events.begin(), events.end());
      subscription.heldLost = subscription.heldLost || lost;
      continue;
    }
    subscription.events.insert(subscription.events.end(), events.begin(), events.end());
    Notify(subscription);
  }
}

// Releases the folders of subscriptions paused too long, then closes the directories
// nobody uses, or all of them at the end.
void FolderWatchService::CloseUnusedDirectories(bool all) {
  std::vector<std::unique_ptr<Directory>> closed;
  {
    std::lock_guard lock(mutex_);
    ULONGLONG now = GetTickCount64();
    for (auto& entry : subscriptions_) {
      Subscription& subscription = entry.second;
      // A slot still pointing at a closed directory would dangle.
      if (all || (subscription.paused && now - subscription.pausedSince >= kPausedHoldMs)) {
        Detach(subscription.slots);
        // Too old to concern wherever the subscriber goes next.
        subscription.events.clear();
        subscription.heldLost = false;
      }
    }
    for (auto it = directories_.begin(); it != directories_.end();) {
      if (!all && (*it)->users > 0) {
        ++it;
        continue;
      }
      closed.push_back(std::move(*it));
      it = directories_.erase(it);
    }
  }
  for (auto& directory : closed) {
    if (!directory->reading) continue;
    // The read comes back cancelled on a later alertable wait, which frees the directory.
    directory->closing = true;
    CancelIo(directory->handle.get());
    closing_.push_back(std::move(directory));
  }
}

// The system still writes into a cancelled read's buffer until it reports back; a
// directory whose read never comes back is left alone rather than freed under it.
void FolderWatchService::DrainClosing() {
  ULONGLONG end = GetTickCount64() + kDrainMs;
  while (!closing_.empty() && GetTickCount64() < end) SleepEx(20, TRUE);
  for (auto& directory : closing_) directory.release();
  closing_.clear();
}

// Until the first paused subscription's folders are due to be released.
DWORD FolderWatchService::NextHoldTimeout() const {
  std::lock_guard lock(mutex_);
  ULONGLONG now = GetTickCount64();
  ULONGLONG next = INFINITE;
  for (const auto& entry : subscriptions_) {
    const Subscription& subscription = entry.second;
    if (!subscription.paused || subscription.slots.empty()) continue;
    ULONGLONG due = subscription.pausedSince + kPausedHoldMs;
    next = std::min(next, due > now ? due - now : 0);
  }
  return static_cast<DWORD>(next);
}

// --- A subscriber's side ---

void FolderWatchSubscription::Begin(FolderWatchService& service, HWND target, UINT message) {
  if (service_) return;
  id_ = service.Subscribe(target, message);
  service_ = &service;
}

void FolderWatchSubscription::End() {
  if (!service_) return;
  std::exchange(service_, nullptr)->Unsubscribe(std::exchange(id_, 0));
}

}  // namespace qel
