#pragma once
// FolderWatchService: one per main window. One worker thread watches, for every tab of
// the window, the subfolders of a chain of folders (a tab's parent folder and every
// folder above it) for renames and deletions made by this or any other process. The
// shell's change notifications are not enough for this: under Wine they never see
// changes made by other processes, while ReadDirectoryChangesW does, within a few
// hundred milliseconds.
//
// Tabs subscribe; each subscription watches one chain at a time. A folder wanted by
// several subscriptions is opened once and shared. Folders are opened on the worker,
// never on the caller's thread, so a slow or unreachable share never holds up the
// window: Watch returns at once, and WaitArmed lets the caller wait, as briefly as it
// likes, until the worker has opened the new folders. A folder that cannot be opened is
// simply not watched. There is no limit on the number of folders: reads complete
// through completion routines on the worker's alertable wait, not through wait slots.
//
// Results reach a subscriber through its own window: the worker posts the subscriber's
// message to its target window when events wait, and the window takes them with
// TakeEvents. It also posts when changes were lost: the system's buffer overflowed, a
// watched folder itself went away (a folder's own watch may fall silent once it is
// deleted), a folder of the chain was already gone when the worker came to open it, or
// the shown folder was gone by the time the watch was in place; the window then finds
// no events and should check that its folder still exists.
//
// A paused subscription (a tab between two folders) keeps its folders open for a few
// seconds, so that a tab moving to a neighbouring folder keeps watching the folders the
// two chains share without a gap. A folder nobody watches is closed at once: an open
// handle keeps a deleted folder in place until it is closed.
//
// The worker also serves other waits of the window (WaitHost: the registry monitor),
// so that the window needs one thread, not two; it starts with the first watch or wait.
//
// Every public method belongs to the thread that owns the service (the window's).
#include <windows.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/FolderChangeRules.h"
#include "win/WaitHost.h"
#include "win/Worker.h"

namespace qel {

class FolderWatchService final : public WaitHost {
 public:
  // 0 is no subscription.
  using SubscriptionId = unsigned;

  FolderWatchService();
  FolderWatchService(const FolderWatchService&) = delete;
  FolderWatchService& operator=(const FolderWatchService&) = delete;
  // Ends the worker; every folder is closed and nothing is posted any more.
  ~FolderWatchService();

  // A new subscription that watches nothing yet; `message` is posted to `target` (with
  // wParam and lParam 0) when its events wait or changes were lost.
  SubscriptionId Subscribe(HWND target, UINT message);
  // Ends a subscription: nothing more is posted for it and its events are dropped.
  void Unsubscribe(SubscriptionId id);

  // Watches the subfolders of `folders` (nearest first) for this subscription, in place
  // of what it watched before; events that wait (also those held while paused) are told
  // at once, since they may concern the new folders. Folders already open are
  // watched at once, the others as soon as the worker has opened them. When
  // `shownFolder` is given, the worker checks once the watch is in place that it still
  // exists, and reports lost changes when it does not.
  void Watch(SubscriptionId id, const std::vector<std::wstring>& folders, const std::wstring& shownFolder = {});
  // Stops delivering to this subscription until its next Watch: events of its folders
  // are held for that Watch (a tab between two folders still hears of a rename made
  // meanwhile). Its folders stay open for the next Watch, or for a few seconds, after
  // which the held events are dropped.
  void Pause(SubscriptionId id);

  // True once the worker has handled the subscription's last Watch: every folder is
  // watched or known not to open. Waits up to `timeoutMs`.
  bool WaitArmed(SubscriptionId id, DWORD timeoutMs);
  // True when the worker has handled every Watch of every subscription.
  bool Settled() const;

  // The folders watched for this subscription, nearest first, under their current names
  // (after a folder above them was renamed, its new name). Folders that did not open are
  // left out; empty while paused.
  std::vector<std::wstring> WatchedFolders(SubscriptionId id) const;
  // The events seen since the last call, oldest first; none while paused. A rename is one event, made of
  // both halves the system reports (in whichever order they come). After a watched
  // folder, or one above it, is renamed, the changes below it are reported under its new
  // name.
  std::vector<FolderChangeEvent> TakeEvents(SubscriptionId id);

  // Distinct folders watched for at least one subscription: each is one open handle.
  size_t WatchedFolderCount() const;
  bool WorkerRunning() const { return worker_.Running(); }

  // WaitHost. A wait's handler runs on the worker, between reads: one that sends a message
  // to the window holds up the folder watch until the window answers. At most
  // kMaxHostedWaits are served; more are dropped.
  static constexpr size_t kMaxHostedWaits = 8;
  void AddWait(HostedWait& wait) override;
  void RemoveWait(HostedWait& wait) override;

 private:
  struct Directory;
  struct Subscription;
  // A chain's folder and, once the worker has come to it, the directory watching it.
  struct Slot {
    std::wstring wanted;
    Directory* directory = nullptr;
    bool tried = false;
  };
  struct Subscription {
    HWND target = nullptr;
    UINT message = 0;
    std::vector<Slot> slots;
    std::wstring shownFolder;
    bool paused = true;
    ULONGLONG pausedSince = 0;
    // Watch requests made and handled by the worker; armed when equal.
    unsigned requested = 0;
    unsigned handled = 0;
    std::vector<FolderChangeEvent> events;
    // A message is on its way and TakeEvents has not been called since.
    bool notified = false;
    // Changes were lost while paused: told at the next Watch.
    bool heldLost = false;
  };
  // What the worker takes from a request: the folders to open and the check to make.
  struct Batch;

  static void CALLBACK ReadCompleted(DWORD error, DWORD bytes, OVERLAPPED* overlapped);

  // Worker side.
  void Run(const Worker::Context& context);
  void ServeRequests();
  void OnRead(Directory& directory, DWORD error, DWORD bytes);
  void CloseUnusedDirectories(bool all);
  void DrainClosing();
  DWORD NextHoldTimeout() const;
  void ServeWaitChanges();
  void RunSignalledWaits();

  void StartWorker();

  // Under mutex_.
  Directory* FindOpen(const std::wstring& path) const;
  void Detach(std::vector<Slot>& slots);
  void AttachOpenFolders(Subscription& subscription);
  void Notify(Subscription& subscription);
  void FollowRename(const FolderChangeEvent& rename);
  void MarkGone(const std::u16string& path);

  mutable std::mutex mutex_;
  std::condition_variable handledChanged_;
  std::map<SubscriptionId, Subscription> subscriptions_;
  std::vector<std::unique_ptr<Directory>> directories_;
  std::vector<SubscriptionId> requests_;
  SubscriptionId nextId_ = 0;
  unsigned nextRequest_ = 0;

  // Under mutex_: waits to start and to stop serving.
  std::vector<HostedWait*> waitsToAdd_;
  std::vector<HostedWait*> waitsToRemove_;

  // Worker only: directories whose reads are being cancelled; the waits served.
  std::vector<std::unique_ptr<Directory>> closing_;
  std::vector<HostedWait*> waits_;

  unique_handle wake_;
  // Last: it ends first, while everything it uses is still there.
  Worker worker_;
};

// One subscriber's subscription: made on first use, ended when it goes. The service must
// outlive it.
class FolderWatchSubscription {
 public:
  FolderWatchSubscription() = default;
  FolderWatchSubscription(const FolderWatchSubscription&) = delete;
  FolderWatchSubscription& operator=(const FolderWatchSubscription&) = delete;
  ~FolderWatchSubscription() { End(); }

  // Subscribes to `service`; while a subscription is active, later calls keep it.
  void Begin(FolderWatchService& service, HWND target, UINT message);
  void End();
  bool Active() const { return service_ != nullptr; }

  void Watch(const std::vector<std::wstring>& folders, const std::wstring& shownFolder = {}) {
    if (service_) service_->Watch(id_, folders, shownFolder);
  }
  void Pause() {
    if (service_) service_->Pause(id_);
  }
  bool WaitArmed(DWORD timeoutMs) { return service_ && service_->WaitArmed(id_, timeoutMs); }
  std::vector<std::wstring> WatchedFolders() const {
    return service_ ? service_->WatchedFolders(id_) : std::vector<std::wstring>{};
  }
  std::vector<FolderChangeEvent> TakeEvents() {
    return service_ ? service_->TakeEvents(id_) : std::vector<FolderChangeEvent>{};
  }

 private:
  FolderWatchService* service_ = nullptr;
  FolderWatchService::SubscriptionId id_ = 0;
};

}  // namespace qel
