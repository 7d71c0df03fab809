#pragma once
// Worker: the one shape of every thread of the program. A worker belongs to one object,
// which starts it, asks it to end through its stop event and joins it (Stop, or the
// destructor); no thread outlives its owner or frees itself. The body says when it is
// ready ("armed": its first wait is in place, so what happens from then on is seen), and
// callers and tests can wait for that. Nothing thrown in the body leaves the thread.
//
// A worker reaches windows only by messages: posted, or sent where the caller must wait
// for the answer. Stop handles messages sent to its thread while it joins, so a body
// that is inside SendMessage to its owner's thread still gets its answer and can end.
// Start, Stop and the destructor belong to the owner's thread; never call them from the
// body, nor from a handler of a message the body sends.
#include <windows.h>

#include <functional>

#include "win/Handles.h"

namespace qel {

// Waits until `handle` is signalled, answering the messages sent to this thread
// meanwhile: a thread that waits for this one's answer can then go on.
void WaitAnsweringSentMessages(HANDLE handle);

class Worker {
 public:
  // What the body sees of its worker.
  class Context {
   public:
    // Manual-reset; signalled once the owner asks the body to end. A body waits on it
    // beside whatever it waits for.
    HANDLE StopEvent() const { return stop_; }
    bool StopRequested() const { return WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0; }
    // The body is ready: those waiting in WaitArmed go on.
    void SetArmed() const { SetEvent(armed_); }

   private:
    friend class Worker;
    Context(HANDLE stop, HANDLE armed) : stop_(stop), armed_(armed) {}
    HANDLE stop_;
    HANDLE armed_;
  };
  using Body = std::function<void(Context&)>;

  Worker() = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker() { Stop(); }

  // Runs `body` on a new thread. False when this worker already runs or no thread (or
  // event) can be made; nothing runs then.
  bool Start(Body body);
  // Signals the stop event and waits for the body to return. Nothing happens when no
  // thread was started.
  void Stop();

  // Started and not yet joined (the body may have returned already).
  bool Running() const { return static_cast<bool>(thread_); }
  // The body has returned, or nothing runs.
  bool Ended() const { return !thread_ || WaitForSingleObject(thread_.get(), 0) == WAIT_OBJECT_0; }
  // Waits up to `timeoutMs` for the body to be armed. False when the time ran out, the
  // body returned without arming, or nothing runs.
  bool WaitArmed(DWORD timeoutMs) const;

 private:
  static unsigned __stdcall Entry(void* self);

  Body body_;
  unique_handle stop_;
  unique_handle armed_;
  unique_handle thread_;
};

}  // namespace qel
