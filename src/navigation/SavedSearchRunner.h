#pragma once
// Runs saved searches where the shell cannot: one worker thread walks a search's scope
// folder and its subfolders (never into junctions or links, nor into the Searches folder
// itself), matches each item's name against the written conditions and puts a shortcut
// to each match into the search's results folder.
//
// The window queues searches and the worker takes them one at a time; it ends when none
// is left, so that no thread waits while nothing is searched. A search is cancelled when
// its tab goes elsewhere or closes, or when the same tab starts another one. Progress
// reaches the window as a posted message (no more than one waiting at a time): the
// window then takes the reports (TakeProgress). The first report follows the first match
// at once; later ones come every 200 ms while the walk goes on, and one when it ends.
// Queue, Cancel, TakeProgress and the destructor belong to the window's thread.
#include <windows.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "navigation/SearchMatcher.h"
#include "win/Worker.h"

namespace qel {

class SavedSearchRunner {
 public:
  struct Progress {
    int tabId = 0;
    unsigned job = 0;
    std::wstring resultsFolder;
    // The shortcuts made since the last report, full paths.
    std::vector<std::wstring> added;
    bool finished = false;
  };

  // Reports go to `window` as `message` (no parameters).
  SavedSearchRunner(HWND window, UINT message);
  ~SavedSearchRunner();
  SavedSearchRunner(const SavedSearchRunner&) = delete;
  SavedSearchRunner& operator=(const SavedSearchRunner&) = delete;

  // Searches `scope` for `tabId`, filling `resultsFolder` (which exists and is empty);
  // `skipFolder` is never entered. An earlier search of the same tab is cancelled.
  // Returns the search's number.
  unsigned Queue(int tabId, const SearchCondition& condition, const std::wstring& scope,
                 const std::wstring& resultsFolder, const std::wstring& skipFolder);
  void Cancel(int tabId);
  // Cancels everything and waits for the worker to end.
  void StopAll();
  std::vector<Progress> TakeProgress();
  // The tab has shown the search's results folder at least once.
  bool Arrived(unsigned job) const;
  void SetArrived(unsigned job);
  // Searches queued or running.
  bool Busy() const;

 private:
  struct Job {
    unsigned id = 0;
    int tabId = 0;
    NameMatcher matcher;
    std::wstring scope;
    std::wstring resultsFolder;
    std::wstring skipFolder;
    std::atomic<bool> cancelled{false};
    bool arrived = false;  // window thread only
    explicit Job(const SearchCondition& condition) : matcher(condition) {}
  };

  void Body(Worker::Context& context);
  void RunJob(Job& job, Worker::Context& context);
  void Report(Progress progress, bool wake);

  HWND window_;
  UINT message_;
  mutable std::mutex mutex_;
  // Under mutex_.
  std::deque<std::shared_ptr<Job>> queue_;
  std::vector<std::shared_ptr<Job>> live_;
  std::vector<Progress> progress_;
  bool running_ = false;
  bool posted_ = false;
  unsigned nextId_ = 1;
  Worker worker_;
};

}  // namespace qel
