#pragma once
// Watches the subfolders of a chain of folders (a tab's parent folder and every folder
// above it) for renames and deletions, made by this or any other process, on one worker
// thread for the whole chain. The shell's change notifications are not enough for this:
// under Wine they never see changes made by other processes, while ReadDirectoryChangesW
// does, within a few hundred milliseconds.
//
// The worker touches only the watch's own queue; it tells the target window that events
// are waiting by posting `message`, and the window takes them with TakeEvents. It also
// posts when changes were lost: the system's buffer overflowed, or a watched folder
// itself went away (a folder's own watch may fall silent once it is deleted), so the
// window then finds the queue empty and should check its folder still exists. Start,
// Stop and TakeEvents belong to the target window's thread.
#include <windows.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/FolderChangeRules.h"
#include "win/Handles.h"

namespace qel {

class FolderWatch {
 public:
  // One wait slot of the worker stays for the stop signal.
  static constexpr size_t kMaxFolders = MAXIMUM_WAIT_OBJECTS - 1;

  FolderWatch() = default;
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  ~FolderWatch() { Stop(); }

  // Ends any earlier watch (dropping its events not yet taken) and watches `folders`
  // (the first kMaxFolders of them), posting `message` to `target` when events wait.
  // Folders that cannot be opened are left out; false when none can, and the watch is
  // then off. Changes made after Start returns are seen.
  bool Start(const std::vector<std::wstring>& folders, HWND target, UINT message);
  bool Start(const std::wstring& folder, HWND target, UINT message) {
    return Start(std::vector<std::wstring>{folder}, target, message);
  }
  void Stop();
  bool active() const { return worker_.joinable(); }
  // The folders watched since Start, as given; the first is empty while the watch is off.
  const std::wstring& folder() const { return folders_.empty() ? kNone : folders_.front(); }
  const std::vector<std::wstring>& folders() const { return folders_; }

  // The events seen since the last call, oldest first. A rename is one event, made of
  // both halves the system reports (in whichever order they come). After a folder of the
  // chain is renamed, the changes below it are reported under its new name.
  std::vector<FolderChangeEvent> TakeEvents();

 private:
  struct Directory;
  void Run(std::vector<std::unique_ptr<Directory>> directories, HANDLE stop, std::promise<void> armed);
  void Deliver(std::vector<FolderChangeEvent> events, bool lost);

  static inline const std::wstring kNone;
  HWND target_ = nullptr;
  UINT message_ = 0;
  std::vector<std::wstring> folders_;
  unique_handle stop_;
  std::thread worker_;
  std::mutex mutex_;
  std::vector<FolderChangeEvent> events_;  // guarded by mutex_
};

}  // namespace qel
