#pragma once
// Dragging a tab along the strip to reorder it. A left press on a tab notes the origin;
// once the pointer has moved more than 4 pixels and then the system's drag distance
// further, the selected tab is dragged: a picture of it follows the pointer, the drop
// arrow stands above the tab under the pointer (or its close button) and the system's
// "no" cursor shows everywhere else. Releasing on another tab asks the owner to move the
// selected tab there. With Ctrl held when the drag starts the owner takes the tab out
// instead (OnDragOut), and the in-window drag ends at once.
//
// The drag rides on the tab's own mouse capture (the tab captures the mouse while its
// left button is down), so it needs no window of its own apart from the arrow.
// GUI thread only.
#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "chrome/AeroTabs.h"
#include "chrome/TabDragRules.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace qel {

// The 16 by 16 downward arrow above the strip; its tip is at its horizontal middle.
class TDropArrow final : public Window {
 public:
  static constexpr int kSize = 16;
  bool Create(HWND panel);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

class TabDrag {
 public:
  explicit TabDrag(TQelAeroTabHost& strip) : strip_(strip) {}
  ~TabDrag();
  TabDrag(const TabDrag&) = delete;
  TabDrag& operator=(const TabDrag&) = delete;

  // `panel` holds the strip; the arrow becomes its child when a drag first shows it.
  void Create(HWND panel) { panel_ = panel; }

  // The strip's mouse events, wired by the owner.
  void MouseDown(TQelAeroTab& tab, TabMouseButton button, POINT tabPoint);
  void MouseMove(TQelAeroTab& tab, WPARAM keys, POINT tabPoint);
  // `lost`: the tab lost the mouse; the drag ends without a drop.
  void MouseUp(TQelAeroTab& tab, POINT tabPoint, bool lost);

  // Ends any drag without a drop.
  void Cancel() { End(); }
  bool Dragging() const { return state_ == State::kDragging; }
  HWND Arrow() const { return arrow_.hwnd(); }

  // The selected tab dropped on the tab at `targetIndex` (another one).
  std::function<void(int targetIndex)> OnMove;
  // Ctrl was held when the drag started: the owner runs its own drag of `tab`.
  std::function<void(TQelAeroTab& tab)> OnDragOut;

 private:
  enum class State { kIdle, kPressed, kArmed, kDragging };
  void Start(TQelAeroTab& tab, POINT tabPoint);
  void Over(POINT screen);
  void End();
  // The index of the tab under a screen point, through its close button too; -1 elsewhere.
  int TabIndexAt(POINT screen) const;
  void ShowDropArrow(int targetIndex);
  void MakeDragImage(TQelAeroTab& tab);

  TQelAeroTabHost& strip_;
  HWND panel_ = nullptr;
  TDropArrow arrow_;
  unique_himagelist image_;
  State state_ = State::kIdle;
  DragPoint origin_;
  DragPoint armedAt_;
  bool imageShown_ = false;
};

}  // namespace qel
