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
// Writes run off the GUI thread: Update returns at once and the latest record is written
// (values first, surplus after) by a wait on a thread that is there anyway (the window's
// folder watch; a thread costs about a megabyte under Wine), or by a worker of its own
// when no such host is given. Remove stops all writing and deletes the record;
// after it nothing is written again. GUI thread only, but for the worker.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "tabsets/SessionStore.h"
#include "win/Handles.h"
#include "win/WaitHost.h"
#include "win/WaitRunner.h"

namespace qel {

// A new GUID in its registry text form; empty when none can be made.
std::u16string NewGuidKeyName();

class LiveRecord : private HostedWait {
 public:
  // Takes a new name and holds its object at once; writes nothing until Update. With a
  // host, the writes run on the host's thread.
  explicit LiveRecord(WaitHost* host = nullptr);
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
  // HostedWait
  bool Arm() override { return !removed_; }
  HANDLE Event() const override { return wake_.get(); }
  bool Signalled() override;
  void Dropped() override { SetEvent(dropped_.get()); }
  HANDLE DroppedEvent() const override { return dropped_.get(); }

  unique_handle dropped_;

  std::u16string name_;
  unique_handle object_;
  unique_handle wake_;
  std::mutex pendingMutex_;
  std::optional<SessionRecord> pending_;
  // What the key holds: the last record written whole. The writing thread's own.
  std::optional<SessionRecord> written_;
  // Held by the worker while it writes and by Remove while it deletes.
  std::mutex writeMutex_;
  std::atomic<bool> removed_{false};
  WaitRunner runner_;
};

}  // namespace qel
