#include <windows.h>

#include "app/WindowTabDrag.h"
#include "app/WindowIds.h"
#include "app/TextDragSource.h"
#include "chrome/TabDragText.h"
#include "settings/Settings.h"
#include "shell/Pidls.h"
#include "win/Text.h"

namespace qel {
namespace {

std::wstring ClassNameOf(HWND window) {
  wchar_t name[64] = {};
  if (window) GetClassNameW(window, name, 64);
  return name;
}

}  // namespace

void WindowTabDrag::SetUp(HWND panel) {
  // The system's "no" cursor shows wherever a dragged tab cannot go.
  drag_ = std::make_unique<TabDrag>(tabs_.Strip());
  drag_->Create(panel);
  tabs_.Strip().OnTabMouseDown = [this](TQelAeroTab& tab, TabMouseButton button, POINT pt) {
    drag_->MouseDown(tab, button, pt);
  };
  tabs_.Strip().OnTabMouseMove = [this](TQelAeroTab& tab, WPARAM keys, POINT pt) { drag_->MouseMove(tab, keys, pt); };
  tabs_.Strip().OnTabLeftUp = [this](TQelAeroTab& tab, POINT pt, bool lost) { drag_->MouseUp(tab, pt, lost); };
  drag_->OnMove = [this](int targetIndex) {
    int id = tabs_.Set().IdAt(tabs_.Strip().SelectedIndex());
    if (id >= 0) tabs_.Set().Move(id, targetIndex);
  };
  drag_->OnDragOut = [this](TQelAeroTab& tab) { DragTabOut(tab); };
}

// The tab's folder, filter and filter direction go as text; the tab itself stays.
void WindowTabDrag::DragTabOut(TQelAeroTab& tab) {
  // A tab not shown yet has its folder in its state alone.
  const TabState* state = tabs_.Set().StateOf(tabs_.TabIdOf(&tab));
  if (!state || state->FFolderPidl.empty()) return;
  unique_pidl folder = BytesToPidl(state->FFolderPidl);
  if (!folder) return;
  TabDragText text{ToU16(PathOrParsingName(folder.get())), state->FFilter, state->FFilterHide};
  bool dropped = RunTextDrag(ToWide(FormatTabDragText(text)));
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  if (dropped) SetTimer(site_.Window(), TimerId(WindowTimer::kDragTab), 100, nullptr);
}

void WindowTabDrag::DragEnded() {
  KillTimer(site_.Window(), TimerId(WindowTimer::kDragTab));
  drag_->Cancel();
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

bool WindowTabDrag::OnTimer(WPARAM id) {
  if (id == TimerId(WindowTimer::kHover)) {
    HoverTick();
    return true;
  }
  if (id == TimerId(WindowTimer::kKeptViews)) {
    KeptViewsTick();
    return true;
  }
  if (id == TimerId(WindowTimer::kDragTab)) {
    DragEnded();
    return true;
  }
  return false;
}

void WindowTabDrag::StartHoverSwitching() {
  hover_.Reset();
  SetTimer(site_.Window(), TimerId(WindowTimer::kHover), HoverSwitch::kTickMs, nullptr);
}

void WindowTabDrag::StopHoverSwitching() { KillTimer(site_.Window(), TimerId(WindowTimer::kHover)); }

void WindowTabDrag::HoverTick() {
  POINT pointer{};
  GetCursorPos(&pointer);
  HWND under = WindowFromPoint(pointer);
  std::wstring className = ClassNameOf(under);
  HoverSample sample;
  sample.buttonHeld = GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0;
  sample.selectedTab = tabs_.Strip().SelectedIndex();
  if (className == L"TQelAeroTab") {
    sample.place = HoverPlace::kTab;
    POINT inStrip = pointer;
    ScreenToClient(tabs_.Strip().hwnd(), &inStrip);
    for (int i = 0; i < tabs_.Strip().TabCount(); ++i) {
      RECT rect = tabs_.Strip().TabRect(i);
      if (PtInRect(&rect, inStrip)) {
        sample.index = i;
        break;
      }
    }
  } else if (className == TQelComboButton::kClassName) {
    sample.place = HoverPlace::kButton;
    for (int i = 0; i < site_.Crumbs().ButtonCount(); ++i) {
      TQelComboButton* crumb = site_.Crumbs().ButtonAt(i);
      RECT bounds{};
      if (!crumb || !crumb->hwnd()) continue;
      GetWindowRect(crumb->hwnd(), &bounds);
      if (PtInRect(&bounds, pointer)) {
        sample.index = i;
        break;
      }
    }
  }
  HoverResult result = hover_.Tick(sample, AppSettings().dragHover);
  if (result.action == HoverAction::kSelectTab) HoverSelectTab(result.index);
  if (result.action == HoverAction::kNavigateCrumb) HoverNavigateCrumb(result.index);
}

void WindowTabDrag::HoverSelectTab(int index) {
  int id = tabs_.Set().IdAt(index);
  if (id >= 0) tabs_.Set().Select(id);
}

// The last crumb is the folder shown already; the root crumb has no caption unless the tab
// is at the desktop, and without one it does nothing.
void WindowTabDrag::HoverNavigateCrumb(int index) {
  if (index < 0 || index >= site_.Crumbs().ButtonCount() - 1) return;
  TQelComboButton* crumb = site_.Crumbs().ButtonAt(index);
  if (!crumb || crumb->Caption().empty()) return;
  hover_.LockCrumbs();
  if (TExplorerHost* host = tabs_.ActiveHost()) KeepDragSourceView(*host);
  site_.CrumbClick(*crumb);
}

// The drag resting on the crumb may have started in the view the tab now leaves, and the
// view is its drag source. The shell's view does not hold itself for its drag: released
// by the browser at the navigation, it was freed while the drag still called it (Esc
// then ended the program). The window holds it until the drag is surely over: both
// mouse buttons up for two ticks in a row (the drag ends as it takes the release).
void WindowTabDrag::KeepDragSourceView(TExplorerHost& host) {
  if (!host.ShellView()) return;
  keptViews_.emplace_back(host.ShellView());
  keptViewsIdleTicks_ = 0;
  SetTimer(site_.Window(), TimerId(WindowTimer::kKeptViews), 250, nullptr);
}

void WindowTabDrag::KeptViewsTick() {
  bool buttonHeld = GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0;
  keptViewsIdleTicks_ = buttonHeld ? 0 : keptViewsIdleTicks_ + 1;
  if (keptViewsIdleTicks_ < 2) return;
  KillTimer(site_.Window(), TimerId(WindowTimer::kKeptViews));
  keptViews_.clear();
}

}  // namespace qel
