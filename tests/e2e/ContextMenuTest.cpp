// The program's items in the shell's context menus, chosen with the real mouse in the real
// program. The menu belongs to the program's process and cannot be read from here, so
// where an item stands is measured on a menu of the same captions shown by this process.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "SessionDriver.h"

namespace qel::test {
namespace {

// Where the centre of item `index` of a menu of these captions lies relative to the menu
// window's top-left corner, or (with `fromBottom`) its bottom-left corner.
struct Measure {
  std::vector<std::wstring> captions;
  int index = 0;
  bool fromBottom = false;
  std::optional<POINT> offset;
};
Measure* g_measure = nullptr;

LRESULT CALLBACK MeasureWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && wp == MSGF_MENU && g_measure && !g_measure->offset) {
    (void)lp;
    HWND menuWindow = ShownMenuWindow(GetCurrentProcessId());
    auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    RECT item{}, window{};
    GetWindowRect(menuWindow, &window);
    if (GetMenuItemRect(nullptr, menu, static_cast<UINT>(g_measure->index), &item))
      g_measure->offset = POINT{(item.left + item.right) / 2 - window.left,
                                (item.top + item.bottom) / 2 - (g_measure->fromBottom ? window.bottom : window.top)};
    EndMenu();
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

std::optional<POINT> MeasureItemOnce(const std::vector<std::wstring>& captions, int index, bool fromBottom) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = MeasureWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QelMenuMeasure";
  RegisterClassW(&wc);
  HWND owner = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                               wc.hInstance, nullptr);
  HMENU menu = CreatePopupMenu();
  for (size_t i = 0; i < captions.size(); ++i)
    AppendMenuW(menu, captions[i].empty() ? MF_SEPARATOR : MF_STRING, 100 + i, captions[i].c_str());
  if (captions[0] == L"&Select") SetMenuDefaultItem(menu, 0, TRUE);
  Measure measure{captions, index, fromBottom, std::nullopt};
  g_measure = &measure;
  SetForegroundWindow(owner);
  TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, 100, 100, 0, owner, nullptr);
  g_measure = nullptr;
  DestroyMenu(menu);
  DestroyWindow(owner);
  return measure.offset;
}

// The menu measured opens only while its window is in front, which another program's
// window may still be as a test starts: tried a few times, with the pointer out of its way.
std::optional<POINT> MeasureItem(const std::vector<std::wstring>& captions, int index, bool fromBottom) {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  std::optional<POINT> offset;
  WaitUntil([&] { return (offset = MeasureItemOnce(captions, index, fromBottom)).has_value(); }, 5000);
  return offset;
}

class ContextMenu : public ProgramTest {
 protected:
  ContextMenu() : ProgramTest(L"Root", {L"Alpha", L"Bravo"}) {}
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    SetProgramDword(L"ViewMode", 3);
  }
  void TearDown() override {
    for (HWND extra : extraWindows_) PostMessageW(extra, WM_CLOSE, 0, 0);
    ProgramTest::TearDown();
  }

  // Right-clicks the view with the mouse: on its first item (the views show a list, so
  // the first item stands at the top-left), or on its empty background; the menu window,
  // once shown.
  HWND OpenViewMenu(HWND main, bool onFirstItem) {
    Foreground(main);
    HWND view = nullptr;
    WaitUntil([&] { return (view = VisibleFolderView(main)) != nullptr; });
    if (!view) return nullptr;
    RECT client{};
    GetClientRect(view, &client);
    POINT at = onFirstItem ? POINT{12, 8} : POINT{client.right - 20, client.bottom - 20};
    ClientToScreen(view, &at);
    SendMouse(MOUSEEVENTF_MOVE, at);
    RoundTrip(main);
    SendMouse(MOUSEEVENTF_RIGHTDOWN);
    SendMouse(MOUSEEVENTF_RIGHTUP);
    HWND menu = nullptr;
    WaitUntil([&] { return (menu = ShownMenuWindow(program_->id())) != nullptr; }, 5000);
    return menu;
  }

  // Clicks the point of the open menu at `offset` from its top-left (or bottom-left).
  void ClickMenuAt(HWND menu, POINT offset, bool fromBottom) {
    // The menu loop runs once it answers a sent message; its window has its place by then.
    RoundTrip(menu);
    RECT window = WindowRectOf(menu);
    POINT at{window.left + offset.x, (fromBottom ? window.bottom : window.top) + offset.y};
    for (POINT p : {POINT{at.x - 1, at.y}, at}) {
      SendMouse(MOUSEEVENTF_MOVE, p);
      WaitUntil([&] {
        POINT now{};
        return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
      }, 2000);
      RoundTrip(menu);
    }
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
  }

  std::vector<HWND> extraWindows_;
};

// The shell's folder menu in a tab here: its default "&Select" (a view in a browser that
// can choose items), "E&xplore", "&Open", then the program's three items.
const std::vector<std::wstring> kFolderMenuHead{L"&Select", L"E&xplore", L"&Open", L"Open in &new tab",
                                                L"Op&en in New Window", L"&Add to Favorites..."};

TEST_F(ContextMenu, OpenInNewTabOnAFolderOpensItInANewTabAndTheViewsTabStays) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  std::optional<POINT> offset = MeasureItem(kFolderMenuHead, 3, false);
  ASSERT_TRUE(offset.has_value());
  HWND menu = OpenViewMenu(main, true);
  ASSERT_NE(menu, nullptr) << "no context menu";
  ClickMenuAt(menu, *offset, false);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha"}));
  EXPECT_TRUE(WaitForTitle(main, L"Alpha - Qel Explorer"));
  EXPECT_EQ(ShownMenuWindow(program_->id()), nullptr);
}

TEST_F(ContextMenu, OpenInNewWindowStartsAnotherWindowOnTheFolder) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  std::optional<POINT> offset = MeasureItem(kFolderMenuHead, 4, false);
  ASSERT_TRUE(offset.has_value());
  HWND menu = OpenViewMenu(main, true);
  ASSERT_NE(menu, nullptr);
  ClickMenuAt(menu, *offset, false);
  HWND other = nullptr;
  EXPECT_TRUE(WaitUntil([&] {
    other = FindWindowW(L"TEHostClientWin", L"Alpha - Qel Explorer");
    return other != nullptr;
  }));
  if (other) extraWindows_.push_back(other);
  EXPECT_NE(other, main);
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Root"}));
  if (other) {
    EXPECT_EQ(TabTexts(other), (std::vector<std::wstring>{L"Alpha"}));
  }
}

// The favourites item names the clicked folder through the favourites' own prompt, which
// offers the folder's name: Enter keeps it under that name.
TEST_F(ContextMenu, AddToFavoritesOnAFolderKeepsItUnderTheNameThePromptOffers) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  std::optional<POINT> offset = MeasureItem(kFolderMenuHead, 5, false);
  ASSERT_TRUE(offset.has_value());
  HWND menu = OpenViewMenu(main, true);
  ASSERT_NE(menu, nullptr);
  ClickMenuAt(menu, *offset, false);
  HWND prompt = WaitForDialogTitled(program_->id(), L"Add Favorite");
  ASSERT_NE(prompt, nullptr) << "no prompt";
  SetForegroundWindow(prompt);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == prompt; }));
  PressKey(VK_RETURN);
  std::wstring stored;
  EXPECT_TRUE(WaitUntil([&] {
    wchar_t value[MAX_PATH] = {};
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\QelExplorer\\Favorites", L"Alpha", RRF_RT_REG_SZ,
                     nullptr, value, &size) != ERROR_SUCCESS)
      return false;
    stored = value;
    return true;
  }, 5000));
  EXPECT_EQ(CompareStringOrdinal(stored.c_str(), -1, (root_.path() + L"\\Alpha").c_str(), -1, TRUE), CSTR_EQUAL);
  // The tab stays where it was.
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Root"}));
}

// The menu asked for from the keyboard carries the program's items too: with the folder
// the right-click selected, Shift+F10 and the Apps key open a menu as tall as the
// right-click's (three items shorter without them).
TEST_F(ContextMenu, TheKeyboardsMenuOnAFolderHasTheProgramsItemsAsTheMouseOneHas) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  HWND menu = OpenViewMenu(main, true);
  ASSERT_NE(menu, nullptr) << "no context menu";
  RoundTrip(menu);
  const RECT byMouse = WindowRectOf(menu);
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(program_->id()) == nullptr; }));
  for (bool apps : {false, true}) {
    SCOPED_TRACE(apps ? "Apps" : "Shift+F10");
    if (apps)
      PressKey(VK_APPS);
    else
      PressKey(VK_F10, false, /*shift=*/true);
    HWND keyed = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (keyed = ShownMenuWindow(program_->id())) != nullptr; }));
    RoundTrip(keyed);
    const RECT byKey = WindowRectOf(keyed);
    EXPECT_EQ(byKey.bottom - byKey.top, byMouse.bottom - byMouse.top);
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(program_->id()) == nullptr; }));
  }
  EXPECT_EQ(TabTexts(main), (std::vector<std::wstring>{L"Root"}));
}

TEST_F(ContextMenu, CloseTabOnTheBackgroundClosesTheTab) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  // A second tab on Alpha: Ctrl+Enter on it.
  OpenItemInView(main, L"A", /*ctrl=*/true);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Root", L"Alpha"}));
  ClickWindow(TabWindows(main)[1]);
  ASSERT_TRUE(WaitForTitle(main, L"Alpha - Qel Explorer"));
  // The background menu ends with "&Add to Favorites...", "Close &tab", "Properties".
  std::optional<POINT> offset = MeasureItem({L"&Add to Favorites...", L"Close &tab", L"Properties"}, 1, true);
  ASSERT_TRUE(offset.has_value());
  HWND menu = OpenViewMenu(main, false);
  ASSERT_NE(menu, nullptr);
  ClickMenuAt(menu, *offset, true);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root"}));
}

}  // namespace
}  // namespace qel::test
