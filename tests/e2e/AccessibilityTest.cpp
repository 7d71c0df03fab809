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

  // The bar that holds a shown button with the window text `text`.
  static HWND BarWith(HWND main, const std::wstring& text) {
    HWND button = WaitForBarButton(main, text);
    return button ? GetParent(button) : nullptr;
  }

  // The window that has the keyboard in the program's thread.
  static HWND Focused(HWND main) {
    GUITHREADINFO info{sizeof(info)};
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info)) return nullptr;
    return info.hwndFocus;
  }

  static std::wstring FocusedText(HWND main) { return WindowText(Focused(main)); }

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

TEST_F(Accessibility, ButtonsAndCrumbsReadTheirNamesRolesAndStates) {
  HWND main = Start();
  ASSERT_TRUE(main);
  const HWND buttons = BarWith(main, L"Back");
  ASSERT_TRUE(buttons);
  auto unavailable = [&](size_t index) {
    std::vector<AccessibleElement> row = ChildrenOf(ClientObjectOf(buttons));
    return row.size() > index && row[index].Has(STATE_SYSTEM_UNAVAILABLE);
  };
  EXPECT_TRUE(WaitUntil([&] { return unavailable(0) && unavailable(1); })) << "at the first folder";
  EXPECT_FALSE(IsWindowEnabled(WaitForBarButton(main, L"Back")));

  for (const wchar_t* name : {L"Alpha", L"Inner", L"Deepest"}) EnterFolder(main, name);
  const HWND crumbs = BarWith(main, L"Deepest");
  ASSERT_TRUE(buttons && crumbs);

  std::vector<AccessibleElement> bar = ChildrenOf(ClientObjectOf(buttons));
  ASSERT_EQ(NamesOf(bar), (Names{L"Back", L"Forward", L"Up", L"History", L"Tabs", L"Edit", L"View", L"Favorites",
                                 L"Help"}));
  EXPECT_EQ(test::Describe(ClientObjectOf(buttons)).role, ROLE_SYSTEM_TOOLBAR);
  struct Row {
    size_t index;
    long role;
    bool popup;
    const wchar_t* shortcut;
  };
  for (const Row& row : {Row{0, ROLE_SYSTEM_PUSHBUTTON, false, L"Alt+Left"}, Row{2, ROLE_SYSTEM_PUSHBUTTON, false, L"Alt+Up"},
                         Row{3, ROLE_SYSTEM_BUTTONMENU, true, L""}, Row{4, ROLE_SYSTEM_BUTTONMENU, true, L"Alt+T"},
                         Row{7, ROLE_SYSTEM_BUTTONMENU, true, L"Alt+A"}}) {
    const AccessibleElement& button = bar[row.index];
    SCOPED_TRACE(Narrow(button.name));
    EXPECT_EQ(button.role, row.role);
    EXPECT_EQ(button.Has(STATE_SYSTEM_HASPOPUP), row.popup);
    EXPECT_EQ(button.shortcut, row.shortcut);
    EXPECT_FALSE(button.Has(STATE_SYSTEM_UNAVAILABLE));
  }
  EXPECT_TRUE(bar[1].Has(STATE_SYSTEM_UNAVAILABLE)) << "nowhere to go forward";

  // The crumbs left to right, the current folder last; a crumb's arrow names its folder.
  std::vector<AccessibleElement> row = ChildrenOf(ClientObjectOf(crumbs));
  const Names names = NamesOf(row);
  ASSERT_GE(names.size(), 4u) << Narrow(Joined(names));
  EXPECT_EQ(Names(names.end() - 4, names.end()), (Names{L"Root", L"Alpha", L"Inner", L"Deepest"}))
      << Narrow(Joined(names));
  for (const std::wstring& name : names) {
    EXPECT_FALSE(name.empty()) << "the first crumb shows only an icon, and is still named";
    EXPECT_NE(name.substr(0, 1), L" ") << Narrow(name);
  }
  const AccessibleElement& alpha = row[row.size() - 3];
  EXPECT_EQ(alpha.role, ROLE_SYSTEM_PUSHBUTTON);
  std::vector<AccessibleElement> arrow = ChildrenOf(alpha.object);
  ASSERT_EQ(arrow.size(), 1u);
  EXPECT_EQ(arrow[0].name, L"Subfolders of Alpha");
  EXPECT_EQ(arrow[0].role, ROLE_SYSTEM_BUTTONDROPDOWN);
  EXPECT_TRUE(arrow[0].Has(STATE_SYSTEM_HASPOPUP));
  EXPECT_TRUE(ChildrenOf(row.back().object).empty()) << "the deepest folder has no subfolders";

  // The address box and the search box, which have no label beside them.
  Names edits;
  for (HWND edit : DescendantsOfClass(main, L"TQelAeroEdit")) {
    AccessibleElement element = test::Describe(ClientObjectOf(edit));
    EXPECT_EQ(element.role, ROLE_SYSTEM_TEXT);
    edits.push_back(element.name);
  }
  std::sort(edits.begin(), edits.end());
  EXPECT_EQ(edits, (Names{L"Address", L"Search"}));

  // A reader's default action on a crumb navigates there; Back goes back, and then Forward
  // has somewhere to go.
  EXPECT_EQ(alpha.object->accDoDefaultAction(ChildVariant(CHILDID_SELF)), S_OK);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  bar = ChildrenOf(ClientObjectOf(buttons));
  ASSERT_GE(bar.size(), 2u);
  EXPECT_EQ(bar[0].object->accDoDefaultAction(ChildVariant(CHILDID_SELF)), S_OK);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Deepest")));
  EXPECT_TRUE(WaitUntil([&] { return !unavailable(0) && !unavailable(1); }));
}

// Walks done with the keyboard alone, each checked by what the window shows after it.
TEST_F(Accessibility, TheKeyboardAloneReachesTheStripTheButtonsAndTheCrumbs) {
  HWND main = StartOnThreeTabs();
  ASSERT_TRUE(main);
  const HWND strip = Strip(main);
  // The keyboard in the view, once the tab shown last has arrived (its crumbs show; a
  // view that comes later takes the keyboard) and its view has taken it.
  ASSERT_TRUE(WaitForBarButton(main, L"Charlie"));
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, kWaitTimeoutMs, &ignored);
  Foreground(main);
  HWND view = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (view = VisibleFolderView(main)) != nullptr; }));
  RECT client{};
  GetClientRect(view, &client);
  ClickWindow(view, client.right - 5, client.bottom - 5);
  ASSERT_TRUE(WaitUntil([&] { return Focused(main) == VisibleFolderView(main); }));
  {
    SCOPED_TRACE("F6 to the strip, Left, Enter switches, Delete closes");
    PressKey(VK_F6);
    ASSERT_TRUE(WaitUntil([&] { return FocusedText(main) == L"Charlie"; }))
        << Narrow(FocusedText(main)) << " in " << Narrow(ClassOf(Focused(main)));
    EXPECT_EQ(GetParent(Focused(main)), strip);
    PressKey(VK_LEFT);
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitForTitle(main, Title(L"Bravo")));
    EXPECT_TRUE(WaitUntil([&] { return FocusedText(main) == L"Bravo"; })) << "the keyboard stays in the strip";
    std::vector<AccessibleElement> tabs = TabsOf(main);
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_TRUE(tabs[1].Has(STATE_SYSTEM_SELECTED) && tabs[1].Has(STATE_SYSTEM_FOCUSED));
    PressKey(VK_DELETE);
    EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Charlie"}));
    EXPECT_TRUE(WaitForTitle(main, Title(L"Charlie")));
    EXPECT_TRUE(WaitUntil([&] { return FocusedText(main) == L"Charlie"; }));
  }
  {
    SCOPED_TRACE("F6 to the buttons, at Up: Back and Forward have nowhere to go; Enter goes up");
    PressKey(VK_F6);
    ASSERT_TRUE(WaitUntil([&] { return FocusedText(main) == L"Up"; })) << Narrow(FocusedText(main));
    PressKey(VK_LEFT);  // the disabled buttons take no keyboard
    PressKey(VK_RIGHT);
    ASSERT_TRUE(WaitUntil([&] { return FocusedText(main) == L"History"; })) << Narrow(FocusedText(main));
    PressKey(VK_LEFT);
    ASSERT_TRUE(WaitUntil([&] { return FocusedText(main) == L"Up"; })) << Narrow(FocusedText(main));
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitForTitle(main, Title(L"Root")))
        << Narrow(WindowText(main)) << "; the keyboard on " << Narrow(FocusedText(main)) << " in "
        << Narrow(ClassOf(Focused(main)));
  }
  {
    SCOPED_TRACE("Esc gives the view the keyboard: typing there enters a folder");
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return ClassOf(Focused(main)) == L"SysListView32"; })) << Narrow(ClassOf(Focused(main)));
    TypeText(L"A");
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  }
  {
    SCOPED_TRACE("Shift+F6 from the view to the crumbs, Left, Enter navigates there");
    ASSERT_TRUE(WaitForBarButton(main, L"Alpha"));
    PressKey(VK_F6, false, true);
    ASSERT_TRUE(WaitUntil([&] { return FocusedText(main) == L"Alpha"; })) << Narrow(FocusedText(main));
    PressKey(VK_LEFT);
    ASSERT_TRUE(WaitUntil([&] { return FocusedText(main) == L"Root"; })) << Narrow(FocusedText(main));
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitForTitle(main, Title(L"Root")));
  }
  {
    SCOPED_TRACE("F10 puts the keyboard on the first menu button, Right moves on, Esc returns");
    PressKey(VK_F10);
    ASSERT_TRUE(WaitUntil([&] { return FocusedText(main) == L"&Tabs"; })) << Narrow(FocusedText(main));
    PressKey(VK_RIGHT);
    EXPECT_TRUE(WaitUntil([&] { return FocusedText(main) == L"&Edit"; })) << Narrow(FocusedText(main));
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return ClassOf(Focused(main)) == L"SysListView32"; }));
  }
  {
    SCOPED_TRACE("Alt alone does the same");
    PressKey(VK_MENU);
    ASSERT_TRUE(WaitUntil([&] { return FocusedText(main) == L"&Tabs"; })) << Narrow(FocusedText(main));
    PressKey(VK_RIGHT);
    EXPECT_TRUE(WaitUntil([&] { return FocusedText(main) == L"&Edit"; })) << Narrow(FocusedText(main));
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return ClassOf(Focused(main)) == L"SysListView32"; }));
  }
}

}  // namespace
}  // namespace qel::test
