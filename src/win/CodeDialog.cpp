#include "win/CodeDialog.h"

#include <algorithm>
#include <vector>

#include "win/Dpi.h"
#include "win/Trace.h"

namespace qel {

namespace {

// The dialogs running on this thread, innermost first, for the key filter.
thread_local CodeDialog* runningDialog = nullptr;
thread_local HHOOK keyFilterHook = nullptr;

}  // namespace

// The dialog manager's loop hands every message to the thread's message filter before it
// dispatches it: the one place a modal dialog's keys can be seen before IsDialogMessage.
LRESULT CALLBACK CodeDialog::KeyFilter(int code, WPARAM wp, LPARAM lp) noexcept {
  if (code == MSGF_DIALOGBOX && runningDialog) {
    const MSG* msg = reinterpret_cast<const MSG*>(lp);
    CodeDialog* dialog = runningDialog;
    if (msg && msg->message == WM_KEYDOWN && dialog->hwnd_ &&
        (msg->hwnd == dialog->hwnd_ || IsChild(dialog->hwnd_, msg->hwnd))) {
      try {
        if (dialog->OnDialogKey(*msg)) return 1;
      } catch (...) {
        Trace(L"CodeDialog::KeyFilter", CurrentExceptionResult());
      }
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

INT_PTR CodeDialog::RunModal(HWND owner, const std::wstring& caption, int clientWidth, int clientHeight, HFONT font) {
  owner_ = owner;
  scale_ = ScaleOfWindow(owner);
  clientWidth_ = scale_.Size(clientWidth);
  clientHeight_ = scale_.Size(clientHeight);
  font_ = font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // DLGTEMPLATE, then the menu, class and title arrays (each an empty string) and no
  // controls; the size is set in pixels once the window exists.
  std::vector<WORD> buffer(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3 + caption.size() + 1, 0);
  auto* tmpl = reinterpret_cast<DLGTEMPLATE*>(buffer.data());
  tmpl->style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  tmpl->dwExtendedStyle = WS_EX_DLGMODALFRAME;
  tmpl->cx = 100;
  tmpl->cy = 50;
  WORD* title = buffer.data() + sizeof(DLGTEMPLATE) / sizeof(WORD) + 2;
  for (size_t i = 0; i < caption.size(); ++i) title[i] = caption[i];
  const bool firstHook = keyFilterHook == nullptr;
  if (firstHook) keyFilterHook = SetWindowsHookExW(WH_MSGFILTER, &CodeDialog::KeyFilter, nullptr, GetCurrentThreadId());
  outer_ = runningDialog;
  runningDialog = this;
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), tmpl, owner, &CodeDialog::Proc,
                                                 reinterpret_cast<LPARAM>(this));
  runningDialog = outer_;
  if (firstHook && keyFilterHook) {
    UnhookWindowsHookEx(keyFilterHook);
    keyFilterHook = nullptr;
  }
  return result;
}

HWND CodeDialog::AddControl(const wchar_t* className, const std::wstring& text, DWORD style, int x, int y, int width,
                            int height, int id, DWORD exStyle) {
  HWND control = CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, scale_.Size(x),
                                 scale_.Size(y), scale_.Size(width), scale_.Size(height), hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  return control;
}

// The client area as asked, centred over the owner (or the screen), kept on the work area.
void CodeDialog::PlaceOverOwner() {
  RECT frame{0, 0, clientWidth_, clientHeight_};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  RECT area{};
  if (!owner_ || !GetWindowRect(owner_, &area)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  int left = area.left + (area.right - area.left - width) / 2;
  int top = area.top + (area.bottom - area.top - height) / 2;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The outer max wins when the dialog is larger than the work area, which keeps its top left
  // corner in view: with a work area from 0 to 1000 and a width of 1200, min gives -200 and max
  // brings it back to 0.
  left = std::max<int>(work.left, std::min<int>(left, work.right - width));
  top = std::max<int>(work.top, std::min<int>(top, work.bottom - height));
  SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK CodeDialog::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  auto* self = reinterpret_cast<CodeDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (msg == WM_INITDIALOG) {
    self = reinterpret_cast<CodeDialog*>(lp);
    SetWindowLongPtrW(hwnd, DWLP_USER, lp);
    self->hwnd_ = hwnd;
  }
  // Messages that arrive before WM_INITDIALOG find DWLP_USER still zero and are left to the dialog
  // manager.
  if (!self) return FALSE;
  try {
    return self->Handle(msg, wp, lp);
  } catch (...) {
    Trace(L"CodeDialog::Proc", CurrentExceptionResult());
    return FALSE;
  }
}

INT_PTR CodeDialog::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      // Sized first, so that OnInitDialog adds its controls to a client area that already has its
      // final size.
      PlaceOverOwner();
      OnInitDialog();
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wp);
      // The subclass is asked first: returning true for IDOK keeps the dialog open, for instance
      // while a field is not filled in.
      if (OnCommand(id, HIWORD(wp))) return TRUE;
      if (id == IDOK || id == IDCANCEL) {
        End(id);
        return TRUE;
      }
      return FALSE;
    }
    default: {
      bool handled = false;
      INT_PTR result = OnMessage(msg, wp, lp, handled);
      if (!handled) return FALSE;
      // The colour messages answer with the brush itself.
      if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) return result;
      // Here TRUE only says that the message was handled; its actual result travels in
      // DWLP_MSGRESULT.
      SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
      return TRUE;
    }
  }
}

}  // namespace qel
