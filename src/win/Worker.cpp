#include "win/Worker.h"

#include <process.h>

#include "win/Trace.h"

namespace qel {

void WaitAnsweringSentMessages(HANDLE handle) {
  // Messages already here are answered first; the wait wakes only for ones that arrive later.
  for (;;) {
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    if (MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_SENDMESSAGE, 0) != WAIT_OBJECT_0 + 1) break;
  }
}

bool Worker::Start(Body body) {
  if (thread_ || !body) return false;
  unique_handle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  unique_handle armed(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!stop || !armed) return false;
  body_ = std::move(body);
  stop_ = std::move(stop);
  armed_ = std::move(armed);
  // The C runtime's own thread start, so that its per-thread data is set up and freed.
  auto handle = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Worker::Entry, this, 0, nullptr));
  if (!handle) {
    body_ = nullptr;
    return false;
  }
  thread_.reset(handle);
  return true;
}

void Worker::Stop() {
  if (!thread_) return;
  SetEvent(stop_.get());
  // A body held up in a call that opens a file (a share that does not answer) is let go.
  CancelSynchronousIo(thread_.get());
  // A body may be waiting for this thread to answer a message it sent: answer it, or
  // both would wait for ever.
  WaitAnsweringSentMessages(thread_.get());
  thread_.reset();
  body_ = nullptr;
}

bool Worker::WaitArmed(DWORD timeoutMs) const {
  if (!thread_) return false;
  const HANDLE waits[] = {armed_.get(), thread_.get()};
  // Armed wins over ended: a body that armed and has already returned was armed.
  if (WaitForMultipleObjects(2, waits, FALSE, timeoutMs) == WAIT_FAILED) return false;
  return WaitForSingleObject(armed_.get(), 0) == WAIT_OBJECT_0;
}

// Thread entry: nothing may escape it.
unsigned __stdcall Worker::Entry(void* self) {
  auto& worker = *static_cast<Worker*>(self);
  Context context(worker.stop_.get(), worker.armed_.get());
  try {
    worker.body_(context);
  } catch (...) {
    Trace(L"Worker thread", CurrentExceptionResult());
  }
  return 0;
}

}  // namespace qel
