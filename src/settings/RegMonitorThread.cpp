/*
 * Watches a registry key with everything below it and tells a window about each change. Start runs
 * the wait loop in Watch on a worker of the monitor's own, while StartOn hands the object to a
 * host that drives it through the HostedWait overrides. Both ways share Arm, which opens the key
 * and asks for the first notification, and Signalled, which reports and asks for the next. The
 * armed_ and dropped_ events exist only on a host, and their presence tells Ended and WaitArmed
 * which side to ask.
 */
#include "settings/RegMonitorThread.h"

namespace qel {

std::unique_ptr<TRegMonitorThread> TRegMonitorThread::Start(HWND target, UINT message, HKEY root, std::wstring key,
                                                            DWORD notifyFilter) {
  std::unique_ptr<TRegMonitorThread> monitor(
      new TRegMonitorThread(target, message, root, std::move(key), notifyFilter));
  // The worker captures the object itself, not the local pointer: the object stays at its heap
  // address when ownership moves to the caller.
  TRegMonitorThread& self = *monitor;
  if (!monitor->worker_.Start([&self](Worker::Context& context) { self.Watch(context); })) return nullptr;
  return monitor;
}

std::unique_ptr<TRegMonitorThread> TRegMonitorThread::StartOn(WaitHost& host, HWND target, UINT message, HKEY root,
                                                              std::wstring key, DWORD notifyFilter) {
  std::unique_ptr<TRegMonitorThread> monitor(
      new TRegMonitorThread(target, message, root, std::move(key), notifyFilter));
  // Both events are manual-reset and start unset, so once set they answer every later query the
  // same way. They must exist before AddWait, because the host's thread sets them.
  monitor->armed_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  monitor->dropped_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!monitor->armed_ || !monitor->dropped_) return nullptr;
  // Set only after both events exist: on the early return above, host_ is still null and the
  // destructor does not try to remove a wait that was never added.
  monitor->host_ = &host;
  host.AddWait(*monitor);
  return monitor;
}

TRegMonitorThread::TRegMonitorThread(HWND target, UINT message, HKEY root, std::wstring key, DWORD notifyFilter)
    : target_(target), message_(message), root_(root), key_(std::move(key)), notifyFilter_(notifyFilter) {}

void TRegMonitorThread::Terminate() {
  // Clearing host_ as it is read makes a second call harmless, such as the destructor's after an
  // explicit Terminate.
  if (host_) std::exchange(host_, nullptr)->RemoveWait(*this);
  worker_.Stop();
}

bool TRegMonitorThread::Ended() const {
  if (dropped_) return WaitForSingleObject(dropped_.get(), 0) == WAIT_OBJECT_0;
  return worker_.Ended();
}

bool TRegMonitorThread::WaitArmed(DWORD timeoutMs) const {
  if (!armed_) return worker_.WaitArmed(timeoutMs);
  // Waiting for either event lets a monitor that is dropped before arming end the wait without
  // using up the timeout.
  const HANDLE waits[] = {armed_.get(), dropped_.get()};
  // Armed wins over dropped: a monitor that armed and has ended since was armed.
  if (WaitForMultipleObjects(2, waits, FALSE, timeoutMs) == WAIT_FAILED) return false;
  return WaitForSingleObject(armed_.get(), 0) == WAIT_OBJECT_0;
}

void TRegMonitorThread::Watch(const Worker::Context& context) {
  if (!Arm()) return;
  context.SetArmed();
  const HANDLE waits[] = {change_.get(), context.StopEvent()};
  for (;;) {
    DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    // When both handles are set, the wait returns the lower index, the change. StopRequested is
    // therefore asked as well, or a stop could be answered with one more report.
    if (woken != WAIT_OBJECT_0 || context.StopRequested() || !Signalled()) return;
  }
}

// The key is opened and its notification armed on the thread that waits: a notification
// lasts only as long as the thread that asked for it.
bool TRegMonitorThread::Arm() {
  if (RegOpenKeyExW(root_, key_.c_str(), 0, KEY_READ, watched_.put()) != ERROR_SUCCESS) return false;
  change_.reset(CreateEventW(nullptr, TRUE, FALSE, kChangeEventName));
  if (!change_ || !Notify()) return false;
  if (armed_) SetEvent(armed_.get());
  return true;
}

bool TRegMonitorThread::Signalled() {
  lastChangedRoot_ = root_;
  lastChangedKey_ = key_;
  SendMessageW(target_, message_, reinterpret_cast<WPARAM>(lastChangedRoot_),
               reinterpret_cast<LPARAM>(lastChangedKey_.c_str()));
  // The reset comes before the new request: the other way round, it could wipe out a change that
  // the new request had just signalled.
  ResetEvent(change_.get());
  return Notify();
}

bool TRegMonitorThread::Notify() const {
  DWORD filter = notifyFilter_ ? notifyFilter_
                               : REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_ATTRIBUTES | REG_NOTIFY_CHANGE_LAST_SET |
                                     REG_NOTIFY_CHANGE_SECURITY;
  // The last argument makes the call return at once and signal change_ later. One request covers
  // one signal, which is why Signalled calls this again after each report.
  return RegNotifyChangeKeyValue(watched_.get(), TRUE, filter, change_.get(), TRUE) == ERROR_SUCCESS;
}

}  // namespace qel
