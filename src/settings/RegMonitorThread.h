#pragma once
// TRegMonitorThread: one per process, owned by the main window. It watches a registry key
// and everything below it and reports each change to the window with a synchronous
// message, so the window handles it on its own thread while the monitor waits. The
// monitor touches only its own fields and the registry.
//
// It runs on a thread of its own, or on the thread of a WaitHost (the window's folder
// watch), which spares the process a thread; it behaves the same either way.
//
// Every monitor of the program waits on the same named event, "RegMonitorChange": a
// change wakes all of them, and each resets the shared event and re-arms its own
// notification.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "win/Handles.h"
#include "win/WaitHost.h"
#include "win/Worker.h"

namespace qel {

class TRegMonitorThread : private HostedWait {
 public:
  static constexpr wchar_t kChangeEventName[] = L"RegMonitorChange";

  // Starts watching `key` below `root`, reporting each change by sending `message` to
  // `target` (wParam the root, lParam the key's text, valid while the message is
  // handled). A notify filter of 0 means name, attribute, last-set and security
  // changes. When the key cannot be opened the monitor ends at once without reporting.
  // None when no thread can be made.
  static std::unique_ptr<TRegMonitorThread> Start(HWND target, UINT message, HKEY root, std::wstring key,
                                                  DWORD notifyFilter = 0);
  // The same, on `host`'s thread; `host` must outlive the monitor.
  static std::unique_ptr<TRegMonitorThread> StartOn(WaitHost& host, HWND target, UINT message, HKEY root,
                                                    std::wstring key, DWORD notifyFilter = 0);

  // Terminates the monitor and waits for it.
  ~TRegMonitorThread() { Terminate(); }
  TRegMonitorThread(const TRegMonitorThread&) = delete;
  TRegMonitorThread& operator=(const TRegMonitorThread&) = delete;

  // Ends the monitor and waits for it: at once while it waits, else after the report in
  // hand, which the calling thread (the target's) answers meanwhile. Never call it from
  // the handler of a report.
  void Terminate();
  // True once the monitor has finished (terminated, or nothing to watch).
  bool Ended() const;
  // Waits up to `timeoutMs` until the first notification is armed: changes made from then
  // on are reported. False when the key could not be watched.
  bool WaitArmed(DWORD timeoutMs) const;

 private:
  TRegMonitorThread(HWND target, UINT message, HKEY root, std::wstring key, DWORD notifyFilter);
  void Watch(const Worker::Context& context);
  bool Notify() const;

  // HostedWait, on the host's thread.
  bool Arm() override;
  HANDLE Event() const override { return change_.get(); }
  bool Signalled() override;
  void Dropped() override { SetEvent(dropped_.get()); }
  HANDLE DroppedEvent() const override { return dropped_.get(); }

  HWND target_;
  UINT message_;
  HKEY root_;
  std::wstring key_;
  DWORD notifyFilter_;
  // Opened by Arm, on the thread that waits; used by that thread only.
  unique_hkey watched_;
  unique_handle change_;
  // Copies of the watched root and key made just before each report; the message's
  // lParam points at this text, valid while the window handles it.
  HKEY lastChangedRoot_ = nullptr;
  std::wstring lastChangedKey_;
  // On a host: its thread, and the monitor's own armed and dropped signals.
  WaitHost* host_ = nullptr;
  unique_handle armed_;
  unique_handle dropped_;
  // Last: it ends first, while the fields it uses are still there. Its stop event is
  // unnamed and private: a termination must not wake the other processes' monitors
  // through the shared event.
  Worker worker_;
};

}  // namespace qel
