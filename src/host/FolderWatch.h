#pragma once
// Watches the subfolders of one folder for renames and deletions, made by this or any
// other process, on a worker thread of its own. The shell's change notifications are not
// enough for this: under Wine they never see changes made by other processes, while
// ReadDirectoryChangesW does, within a few hundred milliseconds.
//
// The worker touches only the watch's own queue; it tells the target window that events
// are waiting by posting `message`, and the window takes them with TakeEvents. Start,
// Stop and TakeEvents belong to the target window's thread.
#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/FolderChangeRules.h"
#include "win/Handles.h"

namespace qel {

class FolderWatch {
 public:
  FolderWatch() = default;
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  ~FolderWatch() { Stop(); }

  // Ends any earlier watch (dropping its events not yet taken) and watches `folder`,
  // posting `message` to `target` when events wait. False when the folder cannot be
  // opened; the watch is then off.
  bool Start(const std::wstring& folder, HWND target, UINT message);
  void Stop();
  bool active() const { return worker_.joinable(); }
  const std::wstring& folder() const { return folder_; }

  // The events seen since the last call, oldest first. A rename is one event, made of
  // both halves the system reports (in whichever order they come).
  std::vector<FolderChangeEvent> TakeEvents();

 private:
  void Run(HANDLE directory, HANDLE stop, HANDLE armed);
  void Deliver(std::vector<FolderChangeEvent> events);

  HWND target_ = nullptr;
  UINT message_ = 0;
  std::wstring folder_;
  unique_handle stop_;
  unique_file directory_;
  std::thread worker_;
  std::mutex mutex_;
  std::vector<FolderChangeEvent> events_;  // guarded by mutex_
};

}  // namespace qel
