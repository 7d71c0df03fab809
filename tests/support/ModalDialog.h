#pragma once
// Driving a modal dialog of this thread from inside its own loop: a thread timer finds
// the dialog (a visible "#32770" of this thread) once it shows and hands it to `drive`,
// which acts on it as the user would through its controls. Ends the dialog with Cancel
// when nothing closed it after `drive` returned, so a failing test never hangs.
#include <windows.h>

#include <functional>

namespace qel::test {

class ModalDriver {
 public:
  using Drive = std::function<void(HWND dialog)>;

  explicit ModalDriver(Drive drive) : drive_(std::move(drive)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 30, &ModalDriver::Tick);
  }
  ~ModalDriver() {
    if (timer_) KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  bool Drove() const { return drove_; }

 private:
  static HWND FindDialog() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lp) -> BOOL {
          wchar_t name[16] = {};
          GetClassNameW(hwnd, name, 16);
          if (lstrcmpW(name, L"#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
          *reinterpret_cast<HWND*>(lp) = hwnd;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalDriver* self = current_;
    if (!self || self->drove_) return;
    HWND dialog = FindDialog();
    if (!dialog) return;
    self->drove_ = true;
    KillTimer(nullptr, self->timer_);
    self->timer_ = 0;
    self->drive_(dialog);
    if (IsWindow(dialog) && IsWindowVisible(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  }

  static inline ModalDriver* current_ = nullptr;
  Drive drive_;
  UINT_PTR timer_ = 0;
  bool drove_ = false;
};

}  // namespace qel::test
