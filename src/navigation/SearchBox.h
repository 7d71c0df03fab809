#pragma once
// The search box: a one-line edit laid over the breadcrumb bar with the search symbol
// (edSearchImage) at the bar's right end. Closed, both are hidden and the edit disabled;
// its text stays between uses. While the edit has the focus a 50 ms timer
// (EdSearchTimer) closes the box once the focus has gone elsewhere or the program is no
// longer the active one. Enter submits the text, Esc and a click on the symbol close
// the box; what submitting and closing do is the owner's. GUI thread only.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "chrome/AeroEdit.h"
#include "win/Window.h"

namespace qel {

// edSearchImage: 16 by 14 pixels, the search symbol; a click closes the search box.
class SearchSymbol final : public Window {
 public:
  static constexpr wchar_t kClassName[] = L"TQelSearchImage";
  bool Create(HWND parent, const RECT& rect);
  void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Paint(HDC dc);
  std::function<void()> onClick_;
};

class SearchBox {
 public:
  static constexpr UINT_PTR kEdSearchTimer = 0x0BD3;
  static constexpr UINT kEdSearchTimerMs = 50;
  // The edit's control id: other programs (and tests) tell it from the address box by it.
  static constexpr UINT kEditId = 0x6303;

  struct Handlers {
    // Enter: the text as typed. The box is already disabled and its timer stopped.
    std::function<void(const std::wstring&)> submit;
    // Close the navigation edits (Esc, focus lost, the timer, a click on the symbol).
    std::function<void()> close;
  };

  // The edit and the symbol as children of the breadcrumb bar, hidden and disabled.
  bool Create(HWND bar, HFONT font, Handlers handlers);
  // Follows the bar's width: the edit reaches to 50 pixels short of its right edge, the
  // symbol stands 23 pixels from it.
  void Layout();

  // Enabled or visible.
  bool IsOpen() const;
  // Enabled, all text selected, shown with the symbol, focused.
  void Open();
  // Timer off, disabled and hidden with the symbol.
  void Close();
  // Stops the timer and disables the edit (which lets its focus go).
  void Disable();

  std::wstring Text() const;
  void SetText(const std::wstring& text);
  HWND Edit() const { return edit_.hwnd(); }
  HWND Symbol() const { return symbol_.hwnd(); }

 private:
  std::optional<LRESULT> Filter(UINT msg, WPARAM wp, LPARAM lp);
  void Tick();

  HWND bar_ = nullptr;
  TQelAeroEdit edit_;
  SearchSymbol symbol_;
  Handlers handlers_;
};

}  // namespace qel
