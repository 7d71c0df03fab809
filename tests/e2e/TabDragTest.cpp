// Dragging tabs with the real mouse: the pointer is moved and its button pressed through
// the system's input queue, as a user's hand would, and the order is read back from the
// tab windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"

namespace qel::test {
namespace {

// Moves the pointer to `to` in steps of a few pixels, letting the window handle each: a
// window that falls behind gets the moves merged into one, which starts no drag.
void MoveMouse(HWND main, POINT from, POINT to, int step = 6) {
  int dx = to.x - from.x, dy = to.y - from.y;
  int steps = std::max(1, std::max(std::abs(dx), std::abs(dy)) / step);
  for (int i = 1; i <= steps; ++i) {
    SendMouse(MOUSEEVENTF_MOVE, {from.x + dx * i / steps, from.y + dy * i / steps});
    InputTaken(main);
  }
}

POINT Centre(HWND window) {
  RECT r = WindowRectOf(window);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

HWND VisibleChildOfClass(HWND parent, const wchar_t* className) {
  struct Search {
    const wchar_t* name;
    HWND found;
  } search{className, nullptr};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (ClassOf(child) == s->name && IsWindowVisible(child)) {
          s->found = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Five tabs: Root, then Alpha to Delta handed over as another process hands folders over.
class TabDrag : public ProgramTest {
 protected:
  TabDrag() : ProgramTest(L"Root", {L"Alpha", L"Bravo", L"Charlie", L"Delta"}) {}
  void TearDown() override {
    SendMouse(MOUSEEVENTF_LEFTUP);
    ProgramTest::TearDown();
  }

  HWND StartWithFiveTabs() {
    HWND main = StartWithTabs({L"Alpha", L"Bravo", L"Charlie", L"Delta"});
    if (main) Foreground(main);
    return main;
  }

  // Presses on the tab `from` at `grip` (screen), drags to `to` and releases there.
  // `during` runs before the release, once the window has handled the pointer at `to`.
  // Returns once the window has handled the release.
  void Drag(HWND main, POINT grip, POINT to, const std::function<void()>& during = {}) {
    SendMouse(MOUSEEVENTF_MOVE, grip);
    InputTaken(main);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    InputTaken(main);
    MoveMouse(main, grip, to);
    if (during) during();
    SendMouse(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(InputTaken(main));
  }

};

TEST_F(TabDrag, DroppingOnATabMovesTheDraggedTabBesideItWithTheArrowAtThatEdge) {
  HWND main = StartWithFiveTabs();
  ASSERT_NE(main, nullptr);

  // Tab 0 onto tab 3: it lands right of it; the arrow's tip stands at tab 3's right edge.
  std::optional<RECT> arrow;
  RECT target = WindowRectOf(TabWindows(main)[3]);
  Drag(main, Centre(TabWindows(main)[0]), Centre(TabWindows(main)[3]), [&] {
    if (HWND a = VisibleChildOfClass(main, L"TQelDropArrow")) arrow = WindowRectOf(a);
  });
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Bravo", L"Charlie", L"Root", L"Delta"}));
  ASSERT_TRUE(arrow.has_value()) << "no drop arrow while over another tab";
  int tip = (arrow->left + arrow->right) / 2;
  EXPECT_LE(std::abs(tip - target.right), 4) << tip << " vs " << target.right;
  EXPECT_LE(arrow->bottom, target.top + 1);
  EXPECT_EQ(VisibleChildOfClass(main, L"TQelDropArrow"), nullptr) << "the arrow stays after the drop";

  // Tab 4 onto tab 1: it lands left of it; the arrow's tip stands at tab 1's left edge.
  arrow.reset();
  target = WindowRectOf(TabWindows(main)[1]);
  Drag(main, Centre(TabWindows(main)[4]), Centre(TabWindows(main)[1]), [&] {
    if (HWND a = VisibleChildOfClass(main, L"TQelDropArrow")) arrow = WindowRectOf(a);
  });
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Delta", L"Bravo", L"Charlie", L"Root"}));
  ASSERT_TRUE(arrow.has_value());
  tip = (arrow->left + arrow->right) / 2;
  EXPECT_LE(std::abs(tip - target.left), 4) << tip << " vs " << target.left;
  // The dragged tab stays selected.
  EXPECT_TRUE(WaitForTitle(main, L"Delta - Qel Explorer"));
}

TEST_F(TabDrag, DroppingOnACloseButtonMovesAsOntoItsTabAndElsewhereNothingMoves) {
  HWND main = StartWithFiveTabs();
  ASSERT_NE(main, nullptr);
  HWND closeButton = FindWindowExW(TabWindows(main)[2], nullptr, L"TQelCloseBtn", nullptr);
  ASSERT_NE(closeButton, nullptr);
  ASSERT_TRUE(IsWindowVisible(closeButton));
  Drag(main, Centre(TabWindows(main)[0]), Centre(closeButton));
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Bravo", L"Root", L"Charlie", L"Delta"}));
  // No tab was closed by the release over the close button.
  EXPECT_EQ(TabTexts(main).size(), 5u);

  // Released over the folder view, below the strip: the order stays.
  HWND view = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (view = VisibleFolderView(main)) != nullptr; }));
  Drag(main, Centre(TabWindows(main)[1]), Centre(view));
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Alpha", L"Bravo", L"Root", L"Charlie", L"Delta"}));
}

// A press followed by moves of at most 4 pixels from it is no drag, even when the pointer
// ends up over the neighbouring tab; a move of a few pixels more is.
TEST_F(TabDrag, MovesOfFourPixelsStartNoDrag) {
  HWND main = StartWithFiveTabs();
  ASSERT_NE(main, nullptr);
  RECT tab1 = WindowRectOf(TabWindows(main)[1]);
  POINT grip{tab1.right - 2, (tab1.top + tab1.bottom) / 2};
  POINT over2{grip.x + 4, grip.y};  // inside tab 2
  ASSERT_EQ(WindowFromPoint(over2), TabWindows(main)[2]);
  SendMouse(MOUSEEVENTF_MOVE, grip);
  InputTaken(main);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  InputTaken(main);
  for (POINT p : {over2, POINT{grip.x + 4, grip.y + 4}, POINT{grip.x + 4, grip.y - 4}, over2}) {
    SendMouse(MOUSEEVENTF_MOVE, p);
    InputTaken(main);
  }
  SendMouse(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(InputTaken(main));
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Root", L"Alpha", L"Bravo", L"Charlie", L"Delta"}));

  // A press carried a few pixels further drags (pressed away from the first press, which
  // would make a double click).
  POINT press{grip.x - 20, grip.y};
  POINT further{grip.x + 12, grip.y};
  ASSERT_EQ(WindowFromPoint(press), TabWindows(main)[1]);
  ASSERT_EQ(WindowFromPoint(further), TabWindows(main)[2]);
  Drag(main, press, further);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Bravo", L"Alpha", L"Charlie", L"Delta"}));
}

// Two windows side by side, each started on Root.
class TabDragBetweenWindows : public ProgramTest {
 protected:
  TabDragBetweenWindows() : ProgramTest(L"Root", {L"Alpha"}) {}
  void TearDown() override {
    SendKey(VK_CONTROL, true);
    SendMouse(MOUSEEVENTF_LEFTUP);
    ProgramTest::TearDown();
  }
  HWND StartAt(std::optional<RunningProgram>& program, int left) {
    HWND main = Start(program, RootName());
    if (!main) return nullptr;
    SetWindowPos(main, HWND_TOP, left, 0, 620, 500, SWP_NOACTIVATE);
    RoundTrip(main);
    return main;
  }
  std::optional<RunningProgram> first_, second_;
};

TEST_F(TabDragBetweenWindows, CtrlDraggingATabOntoAnotherWindowOpensItThereAndTheSourceKeepsIt) {
  HWND source = StartAt(first_, 0);
  ASSERT_NE(source, nullptr);
  HWND target = StartAt(second_, 640);
  ASSERT_NE(target, nullptr);
  OpenItemInView(source, L"A");
  ASSERT_TRUE(WaitForTitle(source, L"Alpha - Qel Explorer"));
  ASSERT_TRUE(WaitForTabTexts(source, {L"Alpha"}));
  Foreground(source);

  POINT grip = Centre(TabWindows(source)[0]);
  POINT drop = Centre(TabWindows(target)[0]);
  SendMouse(MOUSEEVENTF_MOVE, grip);
  RoundTrip(source);
  // The press activates the window, so that Ctrl goes to it; Ctrl counts when the drag starts.
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  RoundTrip(source);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == source; }));
  SendKey(VK_CONTROL, false);
  RoundTrip(source);
  // Once the drag has left the strip the source runs the system's drag loop, which takes
  // the pointer's moves from its queue and answers sent messages between them.
  int steps = 30;
  for (int i = 1; i <= steps; ++i) {
    POINT p{grip.x + (drop.x - grip.x) * i / steps, grip.y + (drop.y - grip.y) * i / steps};
    // A held key repeats.
    SendKey(VK_CONTROL, false);
    if (i <= 2) RoundTrip(source);
    SendMouse(MOUSEEVENTF_MOVE, p);
    WaitUntil([&] {
      POINT now{};
      return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
    }, 1000);
    // Two trips: the first may be answered before the move is taken, the second after.
    RoundTrip(source);
    RoundTrip(source);
  }
  // The pointer settles over the other window's tab before the button goes up, as a hand's
  // would: the source's drag loop takes each move and asks the window below about it.
  for (int i = 0; i < 5; ++i) {
    SendKey(VK_CONTROL, false);
    SendMouse(MOUSEEVENTF_MOVE, {drop.x + (i % 2), drop.y});
    RoundTrip(source);
    RoundTrip(source);
    RoundTrip(target);
  }
  SendMouse(MOUSEEVENTF_LEFTUP);
  SendKey(VK_CONTROL, true);
  EXPECT_TRUE(WaitForTabTexts(target, {L"Root", L"Alpha"}));
  EXPECT_TRUE(WaitForTitle(target, L"Alpha - Qel Explorer"));
  EXPECT_EQ(TabTexts(source), (std::vector<std::wstring>{L"Alpha"}));
}

// A file dragged out of one tab's view rests on another tab: that tab comes forward after
// the DragHover delay, not before.
TEST_F(TabDragBetweenWindows, AFileDragRestingOnATabSelectsItAfterTheDelay) {
  SetProgramDword(L"DragHover", 800);
  SetProgramDword(L"ViewMode", 3);
  std::wstring file = root_.path() + L"\\moved.txt";
  HANDLE created = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  CloseHandle(created);
  HWND main = StartAt(first_, 0);
  ASSERT_NE(main, nullptr);
  // Tab 1 on Alpha, then tab 0 (Root, with the file) in front.
  OpenItemInView(main, L"A", /*ctrl=*/true);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha"}));
  ClickWindow(TabWindows(main)[0]);
  ASSERT_TRUE(WaitForTitle(main, L"Root - Qel Explorer"));
  Foreground(main);
  HWND view = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (view = VisibleFolderView(main)) != nullptr; }));
  // The list shows Alpha, then moved.txt, one row each from the top.
  RECT rows = WindowRectOf(view);
  POINT grip{rows.left + 20, rows.top + 8 + 17};
  POINT rest = Centre(TabWindows(main)[1]);
  SendMouse(MOUSEEVENTF_MOVE, grip);
  RoundTrip(main);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  RoundTrip(main);
  // Through the view to just below the tab, then onto it in one move: the rest starts there.
  POINT below{rest.x, rows.top + 20};
  const int steps = 20;
  for (int i = 1; i <= steps; ++i) {
    SendMouse(MOUSEEVENTF_MOVE, {grip.x + (below.x - grip.x) * i / steps, grip.y + (below.y - grip.y) * i / steps});
    RoundTrip(main);
    RoundTrip(main);
  }
  ULONGLONG restedAt = GetTickCount64();
  SendMouse(MOUSEEVENTF_MOVE, rest);
  bool switched = WaitForTitle(main, L"Alpha - Qel Explorer");
  ULONGLONG waited = GetTickCount64() - restedAt;
  EXPECT_TRUE(switched);
  EXPECT_GE(waited, 800u) << "switched before the delay";
  // Escape ends the drag without a drop.
  SendKey(VK_ESCAPE, false);
  SendKey(VK_ESCAPE, true);
  SendMouse(MOUSEEVENTF_LEFTUP);
  RoundTrip(main);
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Root", L"Alpha"}));
}


// A file dragged out of the view rests on a crumb: the tab goes to that crumb's folder once;
// the last crumb never navigates.
TEST_F(TabDragBetweenWindows, AFileDragRestingOnACrumbGoesThereOnce) {
  SetProgramDword(L"DragHover", 400);
  SetProgramDword(L"ViewMode", 3);
  SetProgramString(L"SetRoot", root_.path() + L"\\Alpha");
  std::wstring file = root_.path() + L"\\Alpha\\carried.txt";
  HANDLE created = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  CloseHandle(created);
  HWND main = Start(first_, L"Alpha");
  ASSERT_NE(main, nullptr);
  SetWindowPos(main, HWND_TOP, 0, 0, 620, 500, SWP_NOACTIVATE);
  Foreground(main);
  HWND view = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (view = VisibleFolderView(main)) != nullptr; }));
  HWND last = nullptr, parent = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] { return (last = ShownBarButton(main, L"Alpha")) && (parent = ShownBarButton(main, L"Root")); }));

  RECT rows = WindowRectOf(view);
  POINT grip{rows.left + 20, rows.top + 8};
  SendMouse(MOUSEEVENTF_MOVE, grip);
  RoundTrip(main);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  RoundTrip(main);
  POINT onLast = Centre(last);
  for (int i = 1; i <= 10; ++i) {
    SendMouse(MOUSEEVENTF_MOVE, {grip.x + (onLast.x - grip.x) * i / 10, grip.y + (onLast.y - grip.y) * i / 10});
    RoundTrip(main);
    RoundTrip(main);
  }
  // Three times the delay on the last crumb: the folder stays.
  Pause(1200, "the hover timer must not fire on the last crumb");
  EXPECT_EQ(WindowText(main), L"Alpha - Qel Explorer");

  POINT onParent = Centre(parent);
  SendMouse(MOUSEEVENTF_MOVE, onParent);
  EXPECT_TRUE(WaitForTitle(main, L"Root - Qel Explorer"));
  // Resting on where the crumbs were rebuilt navigates no further.
  Pause(1200, "the hover timer must not fire again where the crumbs were rebuilt");
  EXPECT_EQ(WindowText(main), L"Root - Qel Explorer");
  SendKey(VK_ESCAPE, false);
  SendKey(VK_ESCAPE, true);
  SendMouse(MOUSEEVENTF_LEFTUP);
  RoundTrip(main);
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Root"}));
}

}  // namespace
}  // namespace qel::test
