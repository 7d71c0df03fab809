#pragma once
// A modal dialog whose controls are made in code: an empty dialog frame from a template
// in memory, sized to a client area in pixels and centred on its owner, with the dialog
// manager's keyboard handling (Tab, Enter for the default button, Esc for Cancel).
// Subclasses add their controls in OnInitDialog. Sizes and places are given at 96 DPI
// and scaled to the owner's DPI. Exceptions stop at the dialog procedure. GUI thread
// only.
#include <windows.h>

#include <string>

#include "chrome/DpiScale.h"

namespace qel {

class CodeDialog {
 public:
  virtual ~CodeDialog() = default;

  // Runs the dialog; returns what End was given (IDOK, IDCANCEL), or -1 when it could
  // not be shown. `font` is given to every control (none: the GUI font); it is made for
  // the owner's DPI.
  INT_PTR RunModal(HWND owner, const std::wstring& caption, int clientWidth, int clientHeight, HFONT font);
  HWND hwnd() const { return hwnd_; }

 protected:
  virtual void OnInitDialog() = 0;
  // A WM_COMMAND from a control. OK and Cancel end the dialog unless handled here.
  virtual bool OnCommand(int id, int code) {
    (void)id;
    (void)code;
    return false;
  }
  // A key pressed in the dialog, before the dialog manager sees it (which would take
  // Ctrl+Tab for Tab); true when it was used up.
  virtual bool OnDialogKey(const MSG& msg) {
    (void)msg;
    return false;
  }
  // Any other message; set `handled` to answer it.
  virtual INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) {
    (void)msg;
    (void)wp;
    (void)lp;
    (void)handled;
    return 0;
  }

  // x, y, width and height at 96 DPI.
  HWND AddControl(const wchar_t* className, const std::wstring& text, DWORD style, int x, int y, int width,
                  int height, int id, DWORD exStyle = 0);
  // The owner's DPI, which the dialog draws at; a size the dialog measures in its font is
  // one of that DPI already.
  DpiScale Scale() const { return scale_; }
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  void End(INT_PTR result) { EndDialog(hwnd_, result); }
  HFONT Font() const { return font_; }

 private:
  static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
  static LRESULT CALLBACK KeyFilter(int code, WPARAM wp, LPARAM lp) noexcept;
  INT_PTR Handle(UINT msg, WPARAM wp, LPARAM lp);
  void PlaceOverOwner();

  HWND hwnd_ = nullptr;
  HWND owner_ = nullptr;
  // The dialog whose keys the filter hook sees first: the innermost one running.
  CodeDialog* outer_ = nullptr;
  HFONT font_ = nullptr;
  DpiScale scale_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
};

}  // namespace qel
