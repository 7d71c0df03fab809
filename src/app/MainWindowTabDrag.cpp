// Dragging tabs: reordering along the strip, and with Ctrl the tab leaves the window as
// its tab drag text, which another window opens with its filter.
#include <windows.h>

#include "app/MainWindow.h"

namespace qel {

void TEHostClientWin::SetUpTabDrag() {
  tabDrag_ = std::make_unique<TabDrag>(tabStrip_);
  tabDrag_->Create(panel1_.hwnd());
  tabStrip_.OnTabMouseDown = [this](TQelAeroTab& tab, TabMouseButton button, POINT pt) {
    tabDrag_->MouseDown(tab, button, pt);
  };
  tabStrip_.OnTabMouseMove = [this](TQelAeroTab& tab, WPARAM keys, POINT pt) { tabDrag_->MouseMove(tab, keys, pt); };
  tabStrip_.OnTabLeftUp = [this](TQelAeroTab& tab, POINT pt, bool lost) { tabDrag_->MouseUp(tab, pt, lost); };
  tabDrag_->OnMove = [this](int targetIndex) {
    int id = tabs_.IdAt(tabStrip_.SelectedIndex());
    if (id >= 0) tabs_.Move(id, targetIndex);
  };
}

}  // namespace qel
