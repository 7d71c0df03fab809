#include "win/Window.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "win/Trace.h"

namespace qel {
namespace {

// The base procedure of every superclass registered by RegisterSuperclass, by class atom.
// Classes are registered rarely and looked up once per window (and for the few messages
// that come before WM_NCCREATE or after the object let go), on whatever thread makes the
// window.
class SuperclassTable {
 public:
  void Add(std::wstring name, ATOM atom, WNDPROC baseProc) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({std::move(name), atom, baseProc});
  }
  WNDPROC BaseProcOf(ATOM atom) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Entry& entry : entries_)
      if (entry.atom == atom) return entry.baseProc;
    return nullptr;
  }
  bool Has(const wchar_t* name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Entry& entry : entries_)
      if (entry.name == name) return true;
    return false;
  }

 private:
  struct Entry {
    std::wstring name;
    ATOM atom;
    WNDPROC baseProc;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

SuperclassTable& Superclasses() {
  static SuperclassTable table;
  return table;
}

ATOM ClassAtomOf(HWND hwnd) { return static_cast<ATOM>(GetClassLongPtrW(hwnd, GCW_ATOM)); }

WNDPROC BaseProcOf(HWND hwnd) { return Superclasses().BaseProcOf(ClassAtomOf(hwnd)); }

bool HasFrame(HWND hwnd) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
  return !(style & WS_CHILD) || (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL)) ||
         (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME));
}

}  // namespace

namespace {
thread_local PendingMessageFilter* t_pendingFilter = nullptr;
}  // namespace

// A message hook of this thread sees each message as a pump removes it, before the pump
// translates or dispatches it; a taken one becomes WM_NULL, which nothing handles.
PendingMessageFilter::PendingMessageFilter(std::function<bool(const MSG&)> take)
    : take_(std::move(take)), previous_(t_pendingFilter) {
  t_pendingFilter = this;
  if (!previous_) hook_ = SetWindowsHookExW(WH_GETMESSAGE, Taken, nullptr, GetCurrentThreadId());
}

PendingMessageFilter::~PendingMessageFilter() {
  if (hook_) UnhookWindowsHookEx(hook_);
  t_pendingFilter = previous_;
}

LRESULT CALLBACK PendingMessageFilter::Taken(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && wp == PM_REMOVE && t_pendingFilter) {
    auto* msg = reinterpret_cast<MSG*>(lp);
    if (t_pendingFilter->take_(*msg)) msg->message = WM_NULL;
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

void ProcessPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

RECT BoundsInParent(HWND window) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

void MoveTo(HWND window, const RECT& bounds) {
  MoveWindow(window, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
}

Window::~Window() {
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

bool Window::RegisterWindowClass(const wchar_t* className, UINT style, HBRUSH background, HICON icon,
                                 HICON smallIcon) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{sizeof(existing)};
  if (GetClassInfoExW(instance, className, &existing)) return true;
  WNDCLASSEXW wc{sizeof(wc)};
  wc.style = style;
  wc.lpfnWndProc = &Window::WndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.hIconSm = smallIcon;
  wc.lpszClassName = className;
  return RegisterClassExW(&wc) != 0;
}

bool Window::RegisterSuperclass(const wchar_t* className, const wchar_t* baseClassName) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{sizeof(existing)};
  if (GetClassInfoExW(instance, className, &existing)) return Superclasses().Has(className);
  WNDCLASSEXW wc{sizeof(wc)};
  if (!GetClassInfoExW(nullptr, baseClassName, &wc)) return false;
  WNDPROC baseProc = wc.lpfnWndProc;
  wc.lpfnWndProc = &Window::WndProc;
  wc.hInstance = instance;
  wc.lpszClassName = className;
  wc.style &= ~CS_GLOBALCLASS;
  ATOM atom = RegisterClassExW(&wc);
  if (!atom) return false;
  Superclasses().Add(className, atom, baseProc);
  return true;
}

HWND Window::CreateWindowOf(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, int x, int y,
                            int width, int height, HWND parent, HMENU menuOrId) {
  return CreateWindowExW(exStyle, className, text, style, x, y, width, height, parent, menuOrId,
                         GetModuleHandleW(nullptr), this);
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }

LRESULT CALLBACK Window::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  Window* self = nullptr;
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    self = static_cast<Window*>(cs->lpCreateParams);
    if (self) {
      self->hwnd_ = hwnd;
      self->baseProc_ = BaseProcOf(hwnd);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  // Before WM_NCCREATE and once the object let go, the class answers alone.
  if (!self) return DefaultAnswer(BaseProcOf(hwnd), hwnd, msg, wp, lp);
  // A child without border or scroll bars has no frame to draw; the system's default still
  // takes a device context of the whole window for it, for each of the bars' many windows
  // whenever the window shows or changes size.
  if (msg == WM_NCPAINT && !HasFrame(hwnd)) return 0;

  LRESULT result = 0;
  try {
    result = self->HandleMessage(msg, wp, lp);
  } catch (...) {
    // Dropped: the window stays unchanged and the message gets its default answer.
    Trace(L"Window::HandleMessage", CurrentExceptionResult());
    result = DefaultAnswer(self->baseProc_, hwnd, msg, wp, lp);
  }
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    self->OnFinalMessage();
  }
  return result;
}

}  // namespace qel
