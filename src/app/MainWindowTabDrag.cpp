// Dragging tabs: reordering along the strip; with Ctrl the tab leaves the window as its tab
// drag text, which another window opens with its filter; and while an outside drag rests
// on a tab or a crumb, that tab is selected or that crumb's folder shown.
#include <windows.h>

#include "app/MainWindow.h"
#include "app/TextDragSource.h"
#include "chrome/TabDragText.h"
#include "settings/Settings.h"
#include "shell/Helpers.h"
#include "win/Text.h"

namespace qel {
namespace {

std::wstring ClassNameOf(HWND window) {
  wchar_t name[64] = {};
  if (window) GetClassNameW(window, name, 64);
  return name;
}

}  // namespace

void TEHostClientWin::SetUpTabDrag() {
  // The system's "no" cursor shows wherever a dragged tab cannot go.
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
  tabDrag_->OnDragOut = [this](TQelAeroTab& tab) { DragTabOut(tab); };
}

// The tab's folder, filter and filter direction go as text; the tab itself stays.
void TEHostClientWin::DragTabOut(TQelAeroTab& tab) {
  TExplorerHost* host = HostOfTab(&tab);
  const TabState* state = tabs_.StateOf(windowTabs_.TabIdOf(&tab));
  if (!host || !state || !host->FolderPidl()) return;
  TabDragText text{ToU16(PathOrParsingName(host->FolderPidl())), state->FFilter, state->FFilterHide};
  bool dropped = RunTextDrag(ToWide(FormatTabDragText(text)));
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  if (dropped) SetTimer(hwnd(), TimerId(WindowTimer::kDragTab), 100, nullptr);
}

void TEHostClientWin::DragTabTimerTimer() {
  KillTimer(hwnd(), TimerId(WindowTimer::kDragTab));
  tabDrag_->Cancel();
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

bool TEHostClientWin::OnTabDragTimer(WPARAM id) {
  if (id == TimerId(WindowTimer::kHover)) {
    HoverTimerTimer();
    return true;
  }
  if (id == TimerId(WindowTimer::kKeptViews)) {
    KeptViewsTimerTimer();
    return true;
  }
  if (id == TimerId(WindowTimer::kDragTab)) {
    DragTabTimerTimer();
    return true;
  }
  return false;
}

void TEHostClientWin::StartHoverSwitching() {
  hover_.Reset();
  SetTimer(hwnd(), TimerId(WindowTimer::kHover), HoverSwitch::kTickMs, nullptr);
}

void TEHostClientWin::StopHoverSwitching() { KillTimer(hwnd(), TimerId(WindowTimer::kHover)); }

void TEHostClientWin::HoverTimerTimer() {
  POINT pointer{};
  GetCursorPos(&pointer);
  HWND under = WindowFromPoint(pointer);
  std::wstring className = ClassNameOf(under);
  HoverSample sample;
  sample.buttonHeld = GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0;
  sample.selectedTab = tabStrip_.SelectedIndex();
  if (className == L"TQelAeroTab") {
    sample.place = HoverPlace::kTab;
    POINT inStrip = pointer;
    ScreenToClient(tabStrip_.hwnd(), &inStrip);
    for (int i = 0; i < tabStrip_.TabCount(); ++i) {
      RECT rect = tabStrip_.TabRect(i);
      if (PtInRect(&rect, inStrip)) {
        sample.index = i;
        break;
      }
    }
  } else if (className == TQelComboButton::kClassName) {
    sample.place = HoverPlace::kButton;
    for (int i = 0; i < breadcrumbBar_.ButtonCount(); ++i) {
      TQelComboButton* crumb = breadcrumbBar_.ButtonAt(i);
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

void TEHostClientWin::HoverSelectTab(int index) {
  int id = tabs_.IdAt(index);
  if (id >= 0) tabs_.Select(id);
}

// The last crumb is the folder shown already; the root crumb has no caption unless the tab
// is at the desktop, and without one it does nothing.
void TEHostClientWin::HoverNavigateCrumb(int index) {
  if (index < 0 || index >= breadcrumbBar_.ButtonCount() - 1) return;
  TQelComboButton* crumb = breadcrumbBar_.ButtonAt(index);
  if (!crumb || crumb->Caption().empty()) return;
  hover_.LockCrumbs();
  if (TExplorerHost* host = ActiveHost()) KeepDragSourceView(*host);
  CrumbClick(*crumb);
}

// The drag resting on the crumb may have started in the view the tab now leaves, and the
// view is its drag source. The shell's view does not hold itself for its drag: released
// by the browser at the navigation, it was freed while the drag still called it (Esc
// then ended the program). The window holds it until the drag is surely over: both
// mouse buttons up for two ticks in a row (the drag ends as it takes the release).
void TEHostClientWin::KeepDragSourceView(TExplorerHost& host) {
  if (!host.ShellView()) return;
  keptViews_.emplace_back(host.ShellView());
  keptViewsIdleTicks_ = 0;
  SetTimer(hwnd(), TimerId(WindowTimer::kKeptViews), 250, nullptr);
}

void TEHostClientWin::KeptViewsTimerTimer() {
  bool buttonHeld = GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0;
  keptViewsIdleTicks_ = buttonHeld ? 0 : keptViewsIdleTicks_ + 1;
  if (keptViewsIdleTicks_ < 2) return;
  KillTimer(hwnd(), TimerId(WindowTimer::kKeptViews));
  keptViews_.clear();
}

}  // namespace qel
