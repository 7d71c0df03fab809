#pragma once
// A hosted wait served on a host's thread when there is one, else on a worker thread of its
// own that waits on the wait's event and calls Signalled each time it is set. The owner
// stops it before the wait's own members go.
#include <windows.h>

#include <utility>

#include "win/WaitHost.h"
#include "win/Worker.h"

namespace qel {

class WaitRunner {
 public:
  WaitRunner() = default;
  ~WaitRunner() { Stop(); }
  WaitRunner(const WaitRunner&) = delete;
  WaitRunner& operator=(const WaitRunner&) = delete;

  void Start(HostedWait& wait, WaitHost* host) {
    if (host) {
      host_ = host;
      wait_ = &wait;
      host_->AddWait(wait);
      return;
    }
    worker_.Start([&wait](Worker::Context& context) {
      HANDLE waits[] = {context.StopEvent(), wait.Event()};
      context.SetArmed();
      while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) wait.Signalled();
    });
  }

  // Returns once neither the host nor the worker touches the wait.
  void Stop() {
    if (host_) std::exchange(host_, nullptr)->RemoveWait(*wait_);
    worker_.Stop();
  }

 private:
  WaitHost* host_ = nullptr;
  HostedWait* wait_ = nullptr;
  Worker worker_;
};

}  // namespace qel
