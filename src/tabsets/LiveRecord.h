#pragma once
// The live record of a running window: its tabs, selection and place, kept in the
// registry while the window runs, so that a window whose process ended without closing
// (a crash, a process ended from outside) can be brought back at the next start.
//
// The window holds a named object for as long as its process lives; a record whose
// object nobody holds belongs to a window that is gone. The object dies with the process
// whatever ends it, and its name is the record's own, so a process id used again by
// another program proves nothing either way.
//
// Writes run on a worker thread: Update returns at once and the worker writes the latest
// record (values first, surplus after). Remove stops all writing and deletes the record;
// after it nothing is written again. GUI thread only, but for the worker.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "tabsets/SessionStore.h"
#include "win/Handles.h"
#include "win/Worker.h"

namespace qel {

// A new GUID in its registry text form; empty when none can be made.
std::u16string NewGuidKeyName();

class LiveRecord {
 public:
  // Takes a new name and holds its object at once; writes nothing until Update.
  LiveRecord();
  ~LiveRecord();
  LiveRecord(const LiveRecord&) = delete;
  LiveRecord& operator=(const LiveRecord&) = delete;

  const std::u16string& name() const { return name_; }
  // A record with no folder removes the key instead.
  void Update(SessionRecord record);
  // Waits for a write in progress, then deletes the key.
  void Remove();

  // Claims the record of a window that is gone: while the returned handle is held, no
  // other start claims it. None when its window still runs (or another start claimed it).
  static unique_handle ClaimOrphan(const std::u16string& recordName);

 private:
  void WritePending();

  std::u16string name_;
  unique_handle object_;
  unique_handle wake_;
  std::mutex pendingMutex_;
  std::optional<SessionRecord> pending_;
  // Held by the worker while it writes and by Remove while it deletes.
  std::mutex writeMutex_;
  std::atomic<bool> removed_{false};
  Worker worker_;
};

}  // namespace qel
