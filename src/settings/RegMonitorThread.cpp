#include "settings/RegMonitorThread.h"

#include <system_error>
#include <thread>

#include "app/Messages.h"
#include "win/Trace.h"

namespace qel {

std::shared_ptr<TRegMonitorThread> TRegMonitorThread::Start(HWND target, HKEY root, std::wstring key,
                                                            DWORD notifyFilter) {
  std::shared_ptr<TRegMonitorThread> monitor(new TRegMonitorThread(target, root, std::move(key), notifyFilter));
  try {
    std::thread([monitor] { monitor->Execute(); }).detach();
  } catch (const std::system_error&) {
    monitor->ended_ = true;
  }
  return monitor;
}

TRegMonitorThread::TRegMonitorThread(HWND target, HKEY root, std::wstring key, DWORD notifyFilter)
    : target_(target), root_(root), key_(std::move(key)), notifyFilter_(notifyFilter),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

TRegMonitorThread::~TRegMonitorThread() = default;

void TRegMonitorThread::Terminate() {
  terminated_ = true;
  if (stop_) SetEvent(stop_.get());
}

void TRegMonitorThread::Execute() {
  // Nothing may leave a thread's entry.
  try {
    Watch();
  } catch (...) {
    Trace(L"TRegMonitorThread::Execute", CurrentExceptionResult());
  }
  ended_ = true;
}

void TRegMonitorThread::Watch() {
  unique_hkey key;
  if (RegOpenKeyExW(root_, key_.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return;
  unique_handle change(CreateEventW(nullptr, TRUE, FALSE, kChangeEventName));
  if (!change || !stop_ || !Arm(key.get(), change.get())) return;
  const HANDLE waits[] = {change.get(), stop_.get()};
  while (!terminated_) {
    DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (terminated_ || woken != WAIT_OBJECT_0) return;
    lastChangedRoot_ = root_;
    lastChangedKey_ = key_;
    SendMessageW(target_, WM_REGCHANGED, reinterpret_cast<WPARAM>(lastChangedRoot_),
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
