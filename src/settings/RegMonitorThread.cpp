#include "settings/RegMonitorThread.h"

namespace qel {

std::unique_ptr<TRegMonitorThread> TRegMonitorThread::Start(HWND target, UINT message, HKEY root, std::wstring key,
                                                            DWORD notifyFilter) {
  std::unique_ptr<TRegMonitorThread> monitor(
      new TRegMonitorThread(target, message, root, std::move(key), notifyFilter));
  TRegMonitorThread& self = *monitor;
  if (!monitor->worker_.Start([&self](Worker::Context& context) { self.Watch(context); })) return nullptr;
  return monitor;
}

TRegMonitorThread::TRegMonitorThread(HWND target, UINT message, HKEY root, std::wstring key, DWORD notifyFilter)
    : target_(target), message_(message), root_(root), key_(std::move(key)), notifyFilter_(notifyFilter) {}

void TRegMonitorThread::Watch(const Worker::Context& context) {
  unique_hkey key;
  if (RegOpenKeyExW(root_, key_.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return;
  unique_handle change(CreateEventW(nullptr, TRUE, FALSE, kChangeEventName));
  if (!change || !Arm(key.get(), change.get())) return;
  context.SetArmed();
  const HANDLE waits[] = {change.get(), context.StopEvent()};
  for (;;) {
    DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woken != WAIT_OBJECT_0 || context.StopRequested()) return;
    lastChangedRoot_ = root_;
    lastChangedKey_ = key_;
    SendMessageW(target_, message_, reinterpret_cast<WPARAM>(lastChangedRoot_),
                 reinterpret_cast<LPARAM>(lastChangedKey_.c_str()));
    ResetEvent(change.get());
    if (!Arm(key.get(), change.get())) return;
  }
}

bool TRegMonitorThread::Arm(HKEY key, HANDLE change) const {
  DWORD filter = notifyFilter_ ? notifyFilter_
                               : REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_ATTRIBUTES | REG_NOTIFY_CHANGE_LAST_SET |
                                     REG_NOTIFY_CHANGE_SECURITY;
  return RegNotifyChangeKeyValue(key, TRUE, filter, change, TRUE) == ERROR_SUCCESS;
}

}  // namespace qel
