#pragma once
// A single-line edit whose painting stays opaque on glass: every paint goes through a
// buffered paint whose alpha is forced to 255. Its window class is the edit class's
// superclass "TQelAeroEdit". The parent (a TQelComboHost) answers its colour requests
// with the edit's background colour. GUI thread only.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "win/Handles.h"
#include "win/ThemeApi.h"
#include "win/Window.h"

namespace qel {

class TQelAeroEdit final : public Window {
 public:
  static constexpr wchar_t kClassName[] = L"TQelAeroEdit";
  // Gets every message first; a value answers it, none passes it on to the edit.
  using MessageFilter = std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)>;

  TQelAeroEdit();
  ~TQelAeroEdit() override;

  bool Create(HWND parent, const RECT& rect, DWORD style = WS_CHILD | ES_AUTOHSCROLL, UINT id = 0);
  static TQelAeroEdit* FromHandle(HWND hwnd);

  void SetMessageFilter(MessageFilter filter) { filter_ = std::move(filter); }
  // What screen readers call the edit (it has no label beside it): "Address", "Search".
  void SetAccessibleName(std::wstring name) { accessibleName_ = std::move(name); }

  // What WM_PAINT does, onto any device context: the edit's background and client area
  // drawn through a buffered paint of `area` with every alpha byte set to 255.
  void PaintTo(HDC target, const RECT& area);
  // The answer to the parent's WM_CTLCOLOREDIT / WM_CTLCOLORSTATIC: the palette's colours
  // for the address and search boxes.
  HBRUSH OnCtlColor(HDC dc);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void RepaintWhole();

  // The brush of the palette's box colour, made again when the look changes.
  uint32_t brushColour_ = 0;
  unique_hbrush brush_;
  MessageFilter filter_;
  std::wstring accessibleName_;
  // Made with the window; buffered painting is had while it is ready.
  std::optional<BufferedPaintSession> bufferedPaint_;
};

}  // namespace qel
