#include "host/FolderWatch.h"

#include <optional>

#include "win/Text.h"

namespace qel {
namespace {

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

bool FolderWatch::Start(const std::wstring& folder, HWND target, UINT message) {
  Stop();
  target_ = target;
  message_ = message;
  unique_file directory(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
  if (!directory) return false;
  unique_handle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!stop) return false;
  folder_ = folder;
  directory_ = std::move(directory);
  stop_ = std::move(stop);
  // Changes count from the first read on: Start returns once it is issued, so nothing
  // made after Start is missed.
  unique_handle armed(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!armed) return false;
  try {
    worker_ = std::thread(&FolderWatch::Run, this, directory_.get(), stop_.get(), armed.get());
  } catch (...) {
    directory_.reset();
    stop_.reset();
    return false;
  }
  WaitForSingleObject(armed.get(), 5000);
  return true;
}

void FolderWatch::Stop() {
  if (worker_.joinable()) {
    SetEvent(stop_.get());
    worker_.join();
  }
  directory_.reset();
  stop_.reset();
  folder_.clear();
  std::lock_guard lock(mutex_);
  events_.clear();
}

std::vector<FolderChangeEvent> FolderWatch::TakeEvents() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

void FolderWatch::Deliver(std::vector<FolderChangeEvent> events) {
  if (events.empty()) return;
  {
    std::lock_guard lock(mutex_);
    for (auto& e : events) events_.push_back(std::move(e));
  }
  PostMessageW(target_, message_, 0, 0);
}

// Thread entry: nothing may escape it, so allocation failures end the watch quietly.
void FolderWatch::Run(HANDLE directory, HANDLE stop, HANDLE armed) {
  // Start waits for `armed` until the first read is issued, or the watch ends early.
  struct Arming {
    HANDLE event;
    void Done() {
      if (event) SetEvent(std::exchange(event, nullptr));
    }
    ~Arming() { Done(); }
  } arming{armed};
  try {
    unique_handle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ready) return;
    // DWORD-aligned, as ReadDirectoryChangesW requires.
    std::vector<DWORD> buffer(16 * 1024);
    RenamePairing renames;
    for (;;) {
      OVERLAPPED overlapped{};
      overlapped.hEvent = ready.get();
      ResetEvent(ready.get());
      if (!ReadDirectoryChangesW(directory, buffer.data(), static_cast<DWORD>(buffer.size() * sizeof(DWORD)), FALSE,
                                 FILE_NOTIFY_CHANGE_DIR_NAME, nullptr, &overlapped, nullptr))
        return;
      arming.Done();
      HANDLE waits[] = {stop, ready.get()};
      DWORD which = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
      DWORD bytes = 0;
      if (which != WAIT_OBJECT_0 + 1) {
        CancelIo(directory);
        GetOverlappedResult(directory, &overlapped, &bytes, TRUE);
        return;
      }
      // No bytes: the system's buffer overflowed and the changes are lost; keep watching.
      if (!GetOverlappedResult(directory, &overlapped, &bytes, FALSE)) return;
      std::vector<FolderChangeEvent> events;
      for (size_t offset = 0; bytes != 0 && offset + sizeof(FILE_NOTIFY_INFORMATION) <= bytes;) {
        const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(
            reinterpret_cast<const char*>(buffer.data()) + offset);
        std::u16string path = ChildPath(folder_, *info);
        std::optional<FolderChangeEvent> event;
        switch (info->Action) {
          case FILE_ACTION_REMOVED:
            event = FolderChangeEvent{FolderChange::Deleted, std::move(path), {}};
            break;
          case FILE_ACTION_RENAMED_OLD_NAME:
            event = renames.OldName(std::move(path));
            break;
          case FILE_ACTION_RENAMED_NEW_NAME:
            event = renames.NewName(std::move(path));
            break;
          default:
            break;
        }
        if (event) events.push_back(std::move(*event));
        if (info->NextEntryOffset == 0) break;
        offset += info->NextEntryOffset;
      }
      Deliver(std::move(events));
    }
  } catch (...) {
  }
}

}  // namespace qel
