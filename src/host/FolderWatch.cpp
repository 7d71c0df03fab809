#include "host/FolderWatch.h"

#include <chrono>
#include <future>
#include <optional>

#include "win/Text.h"
#include "win/Trace.h"

namespace qel {
namespace {

// Buffers are DWORD-aligned, as ReadDirectoryChangesW requires. The nearest folder holds
// the tab's siblings and sees the most changes; the folders above it see few.
constexpr size_t kNearestBufferDwords = 16 * 1024;
constexpr size_t kAncestorBufferDwords = 2 * 1024;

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

// One watched folder. Made on the window's thread, then used and freed by the worker
// only: CancelIo cancels only the reads of the thread that issued them.
struct FolderWatch::Directory {
  // The path events are reported under: the folder as given, renamed when a folder
  // above it is renamed.
  std::wstring path;
  unique_file handle;
  unique_handle ready;
  OVERLAPPED overlapped{};
  std::vector<DWORD> buffer;
  RenamePairing renames;
  bool reading = false;

  Directory() = default;
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;
  ~Directory() { Cancel(); }

  bool Read() {
    overlapped = {};
    overlapped.hEvent = ready.get();
    ResetEvent(ready.get());
    reading = ReadDirectoryChangesW(handle.get(), buffer.data(), static_cast<DWORD>(buffer.size() * sizeof(DWORD)),
                                    FALSE, FILE_NOTIFY_CHANGE_DIR_NAME, nullptr, &overlapped, nullptr) != FALSE;
    return reading;
  }

  void Cancel() {
    if (!std::exchange(reading, false)) return;
    CancelIo(handle.get());
    DWORD bytes = 0;
    GetOverlappedResult(handle.get(), &overlapped, &bytes, TRUE);
  }

  std::vector<FolderChangeEvent> Parse(DWORD bytes) {
    std::vector<FolderChangeEvent> events;
    for (size_t offset = 0; offset + sizeof(FILE_NOTIFY_INFORMATION) <= bytes;) {
      const auto* info =
          reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(reinterpret_cast<const char*>(buffer.data()) + offset);
      std::u16string child = ChildPath(path, *info);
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

bool FolderWatch::Start(const std::vector<std::wstring>& folders, HWND target, UINT message) {
  Stop();
  std::vector<std::unique_ptr<Directory>> directories;
  std::vector<std::wstring> opened;
  for (const std::wstring& folder : folders) {
    if (directories.size() == kMaxFolders) break;
    auto directory = std::make_unique<Directory>();
    directory->handle.reset(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
    directory->ready.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!directory->handle || !directory->ready) continue;
    directory->path = folder;
    directory->buffer.resize(directories.empty() ? kNearestBufferDwords : kAncestorBufferDwords);
    directories.push_back(std::move(directory));
    opened.push_back(folder);
  }
  if (directories.empty()) return false;
  unique_handle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!stop) return false;
  target_ = target;
  message_ = message;
  // Changes count from the first reads on: Start returns once they are issued, so
  // nothing made after Start is missed.
  std::future<void> armed;
  try {
    std::promise<void> arming;
    armed = arming.get_future();
    worker_ = std::thread(&FolderWatch::Run, this, std::move(directories), stop.get(), std::move(arming));
  } catch (...) {
    return false;
  }
  stop_ = std::move(stop);
  folders_ = std::move(opened);
  armed.wait_for(std::chrono::seconds(5));
  return true;
}

void FolderWatch::Stop() {
  if (worker_.joinable()) {
    SetEvent(stop_.get());
    worker_.join();
  }
  stop_.reset();
  folders_.clear();
  std::lock_guard lock(mutex_);
  events_.clear();
}

std::vector<FolderChangeEvent> FolderWatch::TakeEvents() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

void FolderWatch::Deliver(std::vector<FolderChangeEvent> events, bool lost) {
  if (events.empty() && !lost) return;
  {
    std::lock_guard lock(mutex_);
    for (auto& e : events) events_.push_back(std::move(e));
  }
  PostMessageW(target_, message_, 0, 0);
}

// Thread entry: nothing may escape it, so allocation failures end the watch quietly.
// Start waits for `armed` until the first reads are issued, or the watch ends early
// (the promise then breaks, which also ends the wait).
void FolderWatch::Run(std::vector<std::unique_ptr<Directory>> directories, HANDLE stop, std::promise<void> armed) {
  try {
    std::erase_if(directories, [](const std::unique_ptr<Directory>& d) { return !d->Read(); });
    armed.set_value();
    std::vector<HANDLE> waits;
    while (!directories.empty()) {
      waits.assign(1, stop);
      for (const auto& d : directories) waits.push_back(d->ready.get());
      DWORD which = WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, INFINITE);
      if (which <= WAIT_OBJECT_0 || which >= WAIT_OBJECT_0 + waits.size()) return;
      auto done = directories.begin() + (which - WAIT_OBJECT_0 - 1);
      Directory& directory = **done;
      directory.reading = false;
      DWORD bytes = 0;
      // A failed read: the folder itself went away. No bytes: the system's buffer
      // overflowed. Either way changes were lost, and the window must look for itself.
      bool alive = GetOverlappedResult(directory.handle.get(), &directory.overlapped, &bytes, FALSE) != FALSE;
      bool lost = !alive || bytes == 0;
      std::vector<FolderChangeEvent> events = alive ? directory.Parse(bytes) : std::vector<FolderChangeEvent>{};
      // The folders below a renamed one are still watched through their handles; what
      // they report from now on carries the new name.
      for (const FolderChangeEvent& event : events) {
        if (event.kind != FolderChange::NameChanged) continue;
        for (const auto& other : directories) {
          TabTarget renamed = TargetForTab(event, ToU16(other->path));
          if (renamed.move == TabMove::ToPath) other->path = ToWide(renamed.path);
        }
      }
      if (!alive || !directory.Read()) {
        lost = true;
        directories.erase(done);
      }
      Deliver(std::move(events), lost);
    }
  } catch (...) {
    // Nothing may leave a thread's entry; the watch ends here.
    Trace(L"FolderWatch::Run", CurrentExceptionResult());
  }
}

}  // namespace qel
