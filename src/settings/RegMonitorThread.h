#pragma once
// TRegMonitorThread: one per process. It watches a registry key and everything below it
// and reports each change to the main window with a synchronous WM_REGCHANGED, so the
// window handles it on its own thread while the monitor waits. The thread touches only
// its own fields and the registry.
//
// Every monitor of the program waits on the same named event, "RegMonitorChange": a
// change wakes all of them, and each resets the shared event and re-arms its own
// notification.
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "win/Handles.h"

namespace qel {

class TRegMonitorThread {
 public:
  static constexpr wchar_t kChangeEventName[] = L"RegMonitorChange";

  // Starts watching `key` below `root`; a notify filter of 0 means name, attribute,
  // last-set and security changes. The thread keeps its own data alive and frees it when
  // it ends, so the result may be dropped at any time; the process usually ends while
  // the thread still waits. When the key cannot be opened the thread ends at once
  // without reporting anything.
  static std::shared_ptr<TRegMonitorThread> Start(HWND target, HKEY root, std::wstring key, DWORD notifyFilter = 0);

  ~TRegMonitorThread();
  TRegMonitorThread(const TRegMonitorThread&) = delete;
  TRegMonitorThread& operator=(const TRegMonitorThread&) = delete;

  // Asks the thread to end: at once while it waits, else after the report in hand.
  void Terminate();
  // True once the thread has finished (terminated, or nothing to watch).
  bool Ended() const { return ended_; }

 private:
  TRegMonitorThread(HWND target, HKEY root, std::wstring key, DWORD notifyFilter);
  void Execute();
  void Watch();
  bool Arm(HKEY key, HANDLE change) const;

  HWND target_;
  HKEY root_;
  std::wstring key_;
  DWORD notifyFilter_;
  // Copies of the watched root and key made just before each report; the message's
  // lParam points at this text, valid while the window handles it.
  HKEY lastChangedRoot_ = nullptr;
  std::wstring lastChangedKey_;
  // Unnamed and private: a termination request must not wake the other processes'
  // monitors through the shared event.
  unique_handle stop_;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> ended_{false};
};

}  // namespace qel
