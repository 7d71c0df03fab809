#pragma once
// A wait that runs on a thread another object owns. Under Wine every thread costs about
// a megabyte of the process's own memory, so a watch that needs nothing but one event
// (the registry monitor) rides on a worker that is there anyway (the window's folder
// watch) instead of starting its own.
//
// The host calls Arm once on its thread before it first waits on Event(), then
// Signalled each time Event() is found set, and Dropped once when it stops serving the
// wait (Arm or Signalled said so, Remove asked, or the host ended). Nothing is called
// after Dropped.
#include <windows.h>

namespace qel {

class HostedWait {
 public:
  // False: nothing to wait for (the wait is dropped at once).
  virtual bool Arm() = 0;
  // Valid from a successful Arm until Dropped. The wait resets it itself in Signalled;
  // several hosted waits may share one event object.
  virtual HANDLE Event() const = 0;
  // False: the wait is over.
  virtual bool Signalled() = 0;
  virtual void Dropped() = 0;
  // Set once Dropped has run: Remove waits for it.
  virtual HANDLE DroppedEvent() const = 0;

 protected:
  ~HostedWait() = default;
};

class WaitHost {
 public:
  // Serves `wait` on the host's thread from now on. Called on the host's owner thread.
  virtual void AddWait(HostedWait& wait) = 0;
  // Stops serving `wait` and returns once the host no longer touches it. Messages sent to
  // the calling thread meanwhile are answered, so a wait that is inside SendMessage to
  // this thread gets its answer and can be dropped. Never call it from a handler of a
  // message the wait sends.
  virtual void RemoveWait(HostedWait& wait) = 0;

 protected:
  ~WaitHost() = default;
};

}  // namespace qel
