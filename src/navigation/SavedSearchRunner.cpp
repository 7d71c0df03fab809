#include "navigation/SavedSearchRunner.h"

#include <shlobj.h>

#include <algorithm>
#include <set>
#include <utility>

#include "navigation/ShortcutFile.h"
#include "shell/Files.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace qel {
namespace {

constexpr ULONGLONG kReportEveryMs = 200;

// Lets the walk append "\" and a name without doubling the separator: "C:\" becomes "C:", and its
// search pattern "C:\*".
std::wstring WithoutTrailingBackslash(std::wstring path) {
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

// The widening comes before the shift, since a 32-bit value cannot be shifted by 32.
uint64_t Ticks(const FILETIME& time) { return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

// The text in the ANSI code page; `lossy` tells whether the code page could not hold all of it.
std::string Ansi(const std::wstring& text, bool& lossy) {
  // The first call only measures. The length is passed explicitly, so no terminating null is
  // counted; empty text gives 0 and skips the second call, leaving `lossy` false.
  int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
  BOOL replaced = FALSE;
  if (n > 0)
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, &replaced);
  lossy = replaced != FALSE;
  return out;
}

// The path's item ID list as bytes, made without asking the file system.
std::string IdListBytes(const std::wstring& path) {
  // The shell allocates the list, so the bytes are copied out, terminator included, before it is
  // freed.
  LPITEMIDLIST list = SHSimpleIDListFromPath(path.c_str());
  if (!list) return {};
  std::string bytes(reinterpret_cast<const char*>(list), ILGetSize(list));
  CoTaskMemFree(list);
  return bytes;
}

// Shortcuts into one results folder; two matches of the same name get "name (2)" and on.
class ShortcutMaker {
 public:
  explicit ShortcutMaker(std::wstring folder) : folder_(std::move(folder)) {}

  // The shortcut's path, or empty when it could not be made.
  std::wstring Make(const std::wstring& target, const WIN32_FIND_DATAW& data) {
    std::wstring base = data.cFileName;
    std::wstring chosen = base;
    for (int number = 2; !used_.insert(SystemLower(chosen)).second; ++number)
      chosen = base + L" (" + Decimal(number) + L")";
    std::wstring path = folder_ + L"\\" + chosen + L".lnk";
    ShortcutTarget link;
    link.path = ToU16(target);
    // A path the ANSI code page cannot hold also goes by its item ID list, which shells
    // that read only the ANSI path of the link-info block can fall back on.
    bool lossy = false;
    link.ansiPath = Ansi(target, lossy);
    if (lossy) link.idList = IdListBytes(target);
    link.attributes = data.dwFileAttributes;
    link.creationTime = Ticks(data.ftCreationTime);
    link.accessTime = Ticks(data.ftLastAccessTime);
    link.writeTime = Ticks(data.ftLastWriteTime);
    link.fileSize = data.nFileSizeLow;
    std::string bytes = ShortcutFileBytes(link);
    unique_file file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) return {};
    return path;
  }

 private:
  std::wstring folder_;
  std::set<std::wstring> used_;
};

}  // namespace

SavedSearchRunner::SavedSearchRunner(HWND window, UINT message) : window_(window), message_(message) {}

// The worker's function captures `this`, so the thread must have ended before the members go.
SavedSearchRunner::~SavedSearchRunner() { StopAll(); }

unsigned SavedSearchRunner::Queue(int tabId, const SearchCondition& condition, const std::wstring& scope,
                                  const std::wstring& resultsFolder, const std::wstring& skipFolder) {
  auto job = std::make_shared<Job>(condition);
  job->tabId = tabId;
  job->scope = scope;
  job->resultsFolder = WithoutTrailingBackslash(resultsFolder);
  job->skipFolder = WithoutTrailingBackslash(skipFolder);
  bool start = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only jobs already listed are marked, so this has to come before the new job joins live_.
    for (const auto& other : live_)
      if (other->tabId == tabId) other->cancelled = true;
    job->id = nextId_++;
    queue_.push_back(job);
    live_.push_back(job);
    // running_ is read and set under the lock in which Body decides to leave. Either the worker
    // still sees this job in the queue, or it has already cleared the flag and a new thread is
    // started here.
    start = !running_;
    running_ = true;
  }
  if (start) {
    // The thread of an earlier run has returned or is returning: join it first.
    worker_.Stop();
    if (!worker_.Start([this](Worker::Context& context) { Body(context); })) {
      std::lock_guard<std::mutex> lock(mutex_);
      // With the flag cleared, the next Queue call tries to start a thread again.
      running_ = false;
    }
  }
  return job->id;
}

// Only sets a flag: a running walk sees it at its next item, and a job still queued is taken later
// and finishes without searching. Both still send a finished report.
void SavedSearchRunner::Cancel(int tabId) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& job : live_)
    if (job->tabId == tabId) job->cancelled = true;
}

void SavedSearchRunner::StopAll() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Marked before the worker is told to stop, because the loop inside a folder checks only the
    // job's flag and the stop request is checked between folders.
    for (const auto& job : live_) job->cancelled = true;
  }
  // Waits without holding the mutex: the worker needs it in Report and Body to come to its end.
  worker_.Stop();
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
  live_.clear();
  running_ = false;
}

std::vector<SavedSearchRunner::Progress> SavedSearchRunner::TakeProgress() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Cleared in the same lock that takes the reports, so one added right afterwards posts a new
  // message and is not left waiting.
  posted_ = false;
  std::vector<Progress> taken = std::move(progress_);
  progress_.clear();
  for (const Progress& progress : taken)
    if (progress.finished)
      live_.erase(std::remove_if(live_.begin(), live_.end(), [&](const auto& job) { return job->id == progress.job; }),
                  live_.end());
  return taken;
}

// False also for a job whose finished report has been taken, as it is no longer in live_.
bool SavedSearchRunner::Arrived(unsigned job) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& live : live_)
    if (live->id == job) return live->arrived;
  return false;
}

void SavedSearchRunner::SetArrived(unsigned job) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& live : live_)
    if (live->id == job) live->arrived = true;
}

bool SavedSearchRunner::Busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}

void SavedSearchRunner::Report(Progress progress, bool wake) {
  bool post = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    progress_.push_back(std::move(progress));
    post = wake && !posted_;
    posted_ = posted_ || post;
  }
  // Posted after the lock is released; the reports themselves wait in progress_, so several can
  // share one message.
  if (post) PostMessageW(window_, message_, 0, 0);
}

void SavedSearchRunner::Body(Worker::Context& context) {
  context.SetArmed();
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // An empty queue and the cleared flag must be seen as one step, or Queue could add a job
      // that no thread would take.
      if (queue_.empty() || context.StopRequested()) {
        running_ = false;
        break;
      }
      job = queue_.front();
      queue_.pop_front();
    }
    RunJob(*job, context);
  }
}

void SavedSearchRunner::RunJob(Job& job, Worker::Context& context) {
  Progress pending{job.tabId, job.id, job.resultsFolder, {}, false};
  ULONGLONG lastReport = GetTickCount64();
  bool reportedAny = false;
  ShortcutMaker shortcuts(job.resultsFolder);
  std::vector<std::wstring> folders{WithoutTrailingBackslash(job.scope)};
  if (!IsExistingFolder(job.scope)) folders.clear();
  while (!folders.empty() && !job.cancelled && !context.StopRequested()) {
    std::wstring folder = std::move(folders.back());
    folders.pop_back();
    WIN32_FIND_DATAW data;
    unique_find find(FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                      nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) continue;
    do {
      const wchar_t* name = data.cFileName;
      if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
      std::wstring path = folder + L"\\" + name;
      bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      if (directory && SamePath(path, job.skipFolder)) continue;
      if (job.matcher.Matches(std::u16string_view(reinterpret_cast<const char16_t*>(name)))) {
        std::wstring shortcut = shortcuts.Make(path, data);
        if (!shortcut.empty()) pending.added.push_back(std::move(shortcut));
      }
      // Junctions and symbolic links are items like any other, but the walk stays out.
      if (directory && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) folders.push_back(std::move(path));
      ULONGLONG now = GetTickCount64();
      bool first = !reportedAny && !pending.added.empty();
      if (first || now - lastReport >= kReportEveryMs) {
        reportedAny = reportedAny || !pending.added.empty();
        lastReport = now;
        Report(std::exchange(pending, Progress{job.tabId, job.id, job.resultsFolder, {}, false}), true);
      }
    } while (!job.cancelled && FindNextFileW(find.get(), &data));
  }
  pending.finished = true;
  Report(std::move(pending), true);
}

}  // namespace qel
