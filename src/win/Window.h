#pragma once
// The base of every window of the program: the static window procedure stores `this`
// at WM_NCCREATE and forwards each message to the virtual HandleMessage. Exceptions
// never leave a window procedure: whatever reaches it is dropped and the message gets
// its default answer, so the window stays as it was. GUI thread only.
#include <windows.h>

namespace qel {

// Handles every message waiting in this thread's queue, then returns.
void ProcessPendingMessages();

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

 protected:
  HWND CreateWindowOf(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, int x, int y,
                      int width, int height, HWND parent, HMENU menuOrId = nullptr);

  virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Default(UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd_, msg, wp, lp); }

  // Called after WM_NCDESTROY; the HWND is gone by then.
  virtual void OnFinalMessage() {}

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
  HWND hwnd_ = nullptr;
};

}  // namespace qel
