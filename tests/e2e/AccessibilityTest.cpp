// The program as a screen reader and a keyboard user meet it: the strip, the bars and the
// crumbs read through oleacc from this process (as a reader does, across processes), the
// events the window raises, and walks done with the keyboard alone, each checked by what
// the window then shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../support/Accessibility.h"
#include "../support/Input.h"
#include "AppDriver.h"
#include "ProgramTest.h"

namespace qel::test {
namespace {

using Names = std::vector<std::wstring>;

POINT Centre(HWND window) {
  RECT r = WindowRectOf(window);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Presses on `from`, moves in steps of a few pixels that the window handles one by one (a
// window that falls behind gets them merged, which starts no drag) and releases on `to`.
void DragTab(HWND main, HWND from, HWND to) {
  const POINT start = Centre(from);
  const POINT end = Centre(to);
  SendMouse(MOUSEEVENTF_MOVE, start);
  InputTaken(main);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  InputTaken(main);
  const int steps = std::max(1, static_cast<int>(std::abs(end.x - start.x)) / 6);
  for (int i = 1; i <= steps; ++i) {
    SendMouse(MOUSEEVENTF_MOVE, {start.x + (end.x - start.x) * i / steps, start.y});
    InputTaken(main);
  }
  SendMouse(MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(InputTaken(main));
}

class Accessibility : public ProgramTest {
 protected:
  Accessibility() : ProgramTest(L"Root", {L"Alpha", L"Bravo", L"Charlie", L"Alpha\\Inner\\Deepest"}) {}

  // Tabs Alpha, Bravo, Charlie, the last one selected.
  HWND StartOnThreeTabs() {
    HWND main = Start();
    if (!main) return nullptr;
    EnterFolder(main, L"Alpha");
    for (const wchar_t* name : {L"Bravo", L"Charlie"}) {
      std::wstring path = Folder(name);
      std::string text(path.begin(), path.end());  // the scratch paths are plain ASCII
      COPYDATASTRUCT data{0, static_cast<DWORD>(text.size()), text.data()};
      SendMessageW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
    EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Bravo", L"Charlie"}));
    EXPECT_TRUE(WaitForTitle(main, Title(L"Charlie")));
    return main;
  }

  static HWND Strip(HWND main) {
    std::vector<HWND> strips = DescendantsOfClass(main, L"TQelAeroTabHost");
    return strips.empty() ? nullptr : strips.front();
  }

  static std::vector<AccessibleElement> TabsOf(HWND main) { return ChildrenOf(ClientObjectOf(Strip(main))); }

  static std::vector<std::wstring> SelectedNames(const std::vector<AccessibleElement>& elements) {
    std::vector<std::wstring> names;
    for (const AccessibleElement& element : elements)
      if (element.Has(STATE_SYSTEM_SELECTED)) names.push_back(element.name);
    return names;
  }
};

TEST_F(Accessibility, TheStripReadsItsTabsInOrderAndFollowsSwitchesClosesAndMoves) {
  HWND main = StartOnThreeTabs();
  ASSERT_TRUE(main);
  const HWND strip = Strip(main);
  ASSERT_TRUE(strip);
  AccessibleEventLog log(ProcessOf(main));
  ASSERT_TRUE(log.Hooked());

  std::vector<AccessibleElement> tabs = TabsOf(main);
  ASSERT_EQ(NamesOf(tabs), (Names{L"Alpha", L"Bravo", L"Charlie"}));
  for (const AccessibleElement& tab : tabs) {
    SCOPED_TRACE(Narrow(tab.name));
    EXPECT_EQ(tab.role, ROLE_SYSTEM_PAGETAB);
    EXPECT_EQ(NamesOf(ChildrenOf(tab.object)), (Names{L"Close " + tab.name}));
  }
  EXPECT_EQ(SelectedNames(tabs), (Names{L"Charlie"}));

  // Ctrl+Tab from the last tab to the first, and on to the second.
  Foreground(main);
  PressKey(VK_TAB, true);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  PressKey(VK_TAB, true);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Bravo")));
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_SELECTION, strip, OBJID_CLIENT, 1));
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_SELECTION, strip, OBJID_CLIENT, 2));
  EXPECT_EQ(SelectedNames(TabsOf(main)), (Names{L"Bravo"}));

  // A reader's default action on the close button closes that tab.
  log.Clear();
  tabs = TabsOf(main);
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0].object->accDoDefaultAction(ChildVariant(1)), S_OK);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Bravo", L"Charlie"}));
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_DESTROY, strip, OBJID_CLIENT, 1));
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_REORDER, strip));
  EXPECT_EQ(NamesOf(TabsOf(main)), (Names{L"Bravo", L"Charlie"}));

  // A tab dragged onto the one after it is read there.
  log.Clear();
  Foreground(main);
  DragTab(main, TabWindows(main)[0], TabWindows(main)[1]);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Charlie", L"Bravo"}));
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_REORDER, strip));
  EXPECT_EQ(NamesOf(TabsOf(main)), (Names{L"Charlie", L"Bravo"}));
  EXPECT_EQ(SelectedNames(TabsOf(main)), (Names{L"Bravo"}));

  // A new tab (Ctrl+T) is read at the end, selected.
  log.Clear();
  PressKey('T', true);
  EXPECT_TRUE(WaitUntil([&] { return TabsOf(main).size() == 3; }));
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_CREATE, strip, OBJID_CLIENT, 3));
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_SELECTION, strip, OBJID_CLIENT, 3));
}

}  // namespace
}  // namespace qel::test
