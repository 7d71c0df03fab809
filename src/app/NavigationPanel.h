#pragma once
// The navigation panel at the top of the main window: the bars and the tab strip stand on
// it, and it draws them in their places until their windows come. GUI thread only.
#include <windows.h>

#include <functional>

#include "chrome/DpiScale.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace qel {

// The navigation panel at the top of the window.
class NavigationPanel final : public Window {
 public:
  // At 96 DPI; the panel is as high as that scaled to its window's DPI.
  static constexpr int kHeight = 63;
  static int HeightAt(DpiScale scale) { return scale.Size(kHeight); }
  bool Create(HWND parent, int width, int height);
  // White, or black while the glass frame is extended over the panel (black lets the
  // glass through). Repaints the panel.
  void SetColor(COLORREF color);
  COLORREF Color() const { return color_; }
  // A left press on the panel's own background, between its bars and strip.
  std::function<void()> OnPress;
  // Draws over the panel's background what stands on it without a window yet.
  std::function<void(HDC)> OnPaint;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  COLORREF color_ = RGB(255, 255, 255);
  unique_hbrush brush_;
};

}  // namespace qel
