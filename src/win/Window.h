#pragma once
// The base of every window of the program, its own classes and the controls it builds
// on a system class (a superclass such as "TQelAeroEdit" over "EDIT") alike: one static
// window procedure stores `this` at WM_NCCREATE and forwards each message to the virtual
// HandleMessage. Exceptions never leave it: whatever reaches it is dropped and the
// message gets its default answer (Default: the base class's procedure for a superclass,
// else DefWindowProc), so the window stays as it was. GUI thread only.
#include <windows.h>

#include <functional>

namespace qel {

// Handles every message waiting in this thread's queue, then returns.
void ProcessPendingMessages();

// While one lives, every message this thread takes from its queue (by whatever pump:
// ProcessPendingMessages, the shell's, a modal loop's) is offered to `take` first, and a
// message it takes is not handled: what a window's own loop would treat otherwise (its
// shortcuts) waits for that loop. The one made last is asked.
class PendingMessageFilter {
 public:
  explicit PendingMessageFilter(std::function<bool(const MSG&)> take);
  ~PendingMessageFilter();
  PendingMessageFilter(const PendingMessageFilter&) = delete;
  PendingMessageFilter& operator=(const PendingMessageFilter&) = delete;

 private:
  static LRESULT CALLBACK Taken(int code, WPARAM wp, LPARAM lp);
  std::function<bool(const MSG&)> take_;
  PendingMessageFilter* previous_;
  HHOOK hook_ = nullptr;
};

// `window`'s place in its parent's client area.
RECT BoundsInParent(HWND window);
// Puts `window` at `bounds` in its parent's client area and repaints it.
void MoveTo(HWND window, const RECT& bounds);

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND hwnd() const { return hwnd_; }

  // Registers a class whose windows are driven by Window objects. Idempotent.
  static bool RegisterWindowClass(const wchar_t* className, UINT style = CS_DBLCLKS, HBRUSH background = nullptr,
                                  HICON icon = nullptr, HICON smallIcon = nullptr);
  // Registers `className` as a superclass of the system class `baseClassName`: its windows
  // are driven by Window objects, and Default hands messages to the base class's own
  // procedure. The class is the program's own (not global). Idempotent.
  static bool RegisterSuperclass(const wchar_t* className, const wchar_t* baseClassName);

 protected:
  HWND CreateWindowOf(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, int x, int y,
                      int width, int height, HWND parent, HMENU menuOrId = nullptr);

  virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  // The answer the window's class gives without this object.
  LRESULT Default(UINT msg, WPARAM wp, LPARAM lp) { return DefaultAnswer(baseProc_, hwnd_, msg, wp, lp); }

  // Called after WM_NCDESTROY; the HWND is gone by then.
  virtual void OnFinalMessage() {}

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
  static LRESULT DefaultAnswer(WNDPROC baseProc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return baseProc ? CallWindowProcW(baseProc, hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
  }
  HWND hwnd_ = nullptr;
  // The base class's procedure when the window's class is a superclass; none otherwise.
  WNDPROC baseProc_ = nullptr;
};

}  // namespace qel
