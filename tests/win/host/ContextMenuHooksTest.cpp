// The program's items in the shell's own context menus of a view: the view is right-clicked
// with the real mouse, the shell opens its menu, and the menu is read in this process while
// it is open (another process cannot read a menu here).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../support/Input.h"
#include "HostTestWindow.h"
#include "host/ContextMenuHooks.h"

namespace qel::test {
namespace {

struct ShownItem {
  std::wstring caption;
  unsigned id;
};

// What the open menu showed, and what to do with it once it is up.
struct MenuWatch {
  std::vector<ShownItem> items;
  bool seen = false;
  // The menu loop has ended: a command clicked has been handed over by then.
  bool ended = false;
  // The id of an item to click with the mouse; 0 closes the menu without a choice.
  unsigned clickId = 0;
  HHOOK hook = nullptr;
};
MenuWatch* g_watch = nullptr;

// Runs when the shell's menu loop goes idle with the menu shown (the hooks under test have
// edited it by then).
LRESULT CALLBACK WatchMenu(int code, WPARAM wp, LPARAM lp) {
  if (code >= 0 && g_watch && reinterpret_cast<const CWPSTRUCT*>(lp)->message == WM_EXITMENULOOP) g_watch->ended = true;
  if (code >= 0 && g_watch && !g_watch->seen) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (call->message == WM_ENTERIDLE && call->wParam == MSGF_MENU) {
      g_watch->seen = true;
      HWND menuWindow = FindWindowW(L"#32768", nullptr);
      auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
      int chosen = -1;
      for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        unsigned id = GetMenuItemID(menu, i);
        g_watch->items.push_back({text, id});
        if (g_watch->clickId != 0 && id == g_watch->clickId) chosen = i;
      }
      RECT item{};
      if (chosen >= 0 && GetMenuItemRect(nullptr, menu, static_cast<UINT>(chosen), &item)) {
        POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        SendMouse(MOUSEEVENTF_MOVE, centre);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        SendMouse(MOUSEEVENTF_LEFTUP);
      } else {
        EndMenu();
      }
    }
  }
  return CallNextHookEx(g_watch ? g_watch->hook : nullptr, code, wp, lp);
}

std::optional<size_t> PositionOf(const std::vector<ShownItem>& items, const std::wstring& caption) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].caption == caption) return i;
  return std::nullopt;
}

class ContextMenuHooksTest : public HostTestWindow, public ContextMenuSite {
 protected:
  void SetUp() override {
    HostTestWindow::SetUp();
    sub_ = MakeFolder(L"Sub");
    MakeFolder(L"Two");
    file_ = MakeFile(L"file.txt");
    host_ = &AddHost(Root(), 4);
    ASSERT_TRUE(WaitForFolder(*host_, Root()));
    list_ = WaitForList(*host_, 3);
    ASSERT_TRUE(list_);
    ASSERT_TRUE(hooks_.Install());
  }
  void TearDown() override {
    SendMouse(MOUSEEVENTF_LEFTUP);
    HostTestWindow::TearDown();
  }

  // ContextMenuSite
  ContextMenuInput ContextMenuState() override {
    ContextMenuInput input = state_;
    input.selectionCount = host_->SelectionCount();
    return input;
  }
  void StartContextCommand(unsigned id) override { started_.push_back(id); }

  int IndexOf(const std::wstring& name) {
    std::vector<std::wstring> texts = ListTexts(list_);
    for (size_t i = 0; i < texts.size(); ++i)
      if (texts[i] == name) return static_cast<int>(i);
    return -1;
  }

  void Select(const std::vector<std::wstring>& names) {
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    for (const std::wstring& name : names) {
      LVITEMW item{};
      item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(list_, LVM_SETITEMSTATE, IndexOf(name), reinterpret_cast<LPARAM>(&item));
    }
    WaitUntil([&] { return host_->SelectionCount() == static_cast<int>(names.size()); }, 3000);
  }

  // Right-clicks the item of that name (none: the empty background) and returns what the
  // menu showed; `clickId` is then clicked, or the menu closed.
  std::vector<ShownItem> RightClick(const std::wstring& name, unsigned clickId = 0) {
    POINT at{};
    if (name.empty()) {
      RECT client{};
      GetClientRect(list_, &client);
      at = {client.right - 20, client.bottom - 20};
    } else {
      RECT item{};
      item.left = LVIR_LABEL;
      SendMessageW(list_, LVM_GETITEMRECT, IndexOf(name), reinterpret_cast<LPARAM>(&item));
      at = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    }
    ClientToScreen(list_, &at);
    SetForegroundWindow(window_);
    MenuWatch watch;
    watch.clickId = clickId;
    g_watch = &watch;
    watch.hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchMenu, nullptr, GetCurrentThreadId());
    SendMouse(MOUSEEVENTF_MOVE, at);
    SendMouse(MOUSEEVENTF_RIGHTDOWN);
    SendMouse(MOUSEEVENTF_RIGHTUP);
    bool shown = WaitUntil([&] { return watch.seen; }, 5000);
    bool ended = WaitUntil([&] { return watch.ended && !IsWindowVisible(FindWindowW(L"#32768", nullptr)); });
    UnhookWindowsHookEx(watch.hook);
    g_watch = nullptr;
    EXPECT_TRUE(shown) << "no menu for " << Narrow(name);
    EXPECT_TRUE(ended) << "the menu for " << Narrow(name) << " stayed open";
    return watch.items;
  }

  ContextMenuHooks hooks_{*this};
  ContextMenuInput state_;
  std::vector<unsigned> started_;
  TExplorerHost* host_ = nullptr;
  HWND list_ = nullptr;
  std::wstring sub_, file_;
};

TEST_F(ContextMenuHooksTest, OneFolderShowsTheThreeItemsAfterOpenAndFilesOrTwoItemsShowNone) {
  state_.win7OrLater = true;
  Select({L"Sub"});
  std::vector<ShownItem> menu = RightClick(L"Sub");
  auto open = PositionOf(menu, L"&Open");
  ASSERT_TRUE(open.has_value()) << "the shell's folder menu has no \"&Open\"";
  ASSERT_GE(menu.size(), *open + 4);
  EXPECT_EQ(menu[*open + 1].caption, L"Open in &new tab");
  EXPECT_EQ(menu[*open + 1].id, kCmOpenInNewTab);
  EXPECT_EQ(menu[*open + 2].caption, L"Op&en in New Window");
  EXPECT_EQ(menu[*open + 2].id, kCmOpenInNewWindow);
  EXPECT_EQ(menu[*open + 3].caption, L"&Add to Favorites...");
  EXPECT_EQ(menu[*open + 3].id, kCmAddToFavorites);

  Select({L"file.txt"});
  menu = RightClick(L"file.txt");
  EXPECT_FALSE(menu.empty());
  for (const ShownItem& item : menu) EXPECT_FALSE(IsContextMenuCommand(item.id)) << Narrow(item.caption);

  Select({L"Sub", L"Two"});
  menu = RightClick(L"Two");
  EXPECT_FALSE(menu.empty());
  for (const ShownItem& item : menu) EXPECT_FALSE(IsContextMenuCommand(item.id)) << Narrow(item.caption);
  EXPECT_TRUE(started_.empty());
}

TEST_F(ContextMenuHooksTest, TheBackgroundShowsFavouritesAndCloseTabAbovePropertiesWithTwoTabs) {
  state_.tabCount = 2;
  Select({});
  std::vector<ShownItem> menu = RightClick(L"");
  auto properties = PositionOf(menu, L"Properties");
  if (!properties) properties = PositionOf(menu, L"P&roperties");
  ASSERT_TRUE(properties.has_value()) << "the background menu has no Properties";
  ASSERT_GE(*properties, 2u);
  EXPECT_EQ(menu[*properties - 2].caption, L"&Add to Favorites...");
  EXPECT_EQ(menu[*properties - 1].id, kCmCloseTab);

  state_.tabCount = 1;
  menu = RightClick(L"");
  properties = PositionOf(menu, L"Properties");
  if (!properties) properties = PositionOf(menu, L"P&roperties");
  ASSERT_TRUE(properties.has_value());
  EXPECT_EQ(menu[*properties - 1].id, kCmAddToFavorites);
  for (const ShownItem& item : menu) EXPECT_NE(item.id, kCmCloseTab);
}

TEST_F(ContextMenuHooksTest, EachOptionOffRemovesExactlyItsItem) {
  state_.tabCount = 2;
  const unsigned itemOf[4] = {kCmOpenInNewTab, kCmOpenInNewWindow, kCmCloseTab, kCmAddToFavorites};
  for (size_t option = 0; option < 4; ++option) {
    state_.options = {1, 1, 1, 1};
    state_.options[option] = 0;
    std::vector<unsigned> shown;
    Select({L"Sub"});
    for (const ShownItem& item : RightClick(L"Sub"))
      if (IsContextMenuCommand(item.id)) shown.push_back(item.id);
    Select({});
    for (const ShownItem& item : RightClick(L""))
      if (IsContextMenuCommand(item.id)) shown.push_back(item.id);
    // Folder: new tab, new window, favourites; background: favourites, close tab.
    std::vector<unsigned> expected;
    for (unsigned id : {kCmOpenInNewTab, kCmOpenInNewWindow, kCmAddToFavorites, kCmAddToFavorites, kCmCloseTab})
      if (id != itemOf[option]) expected.push_back(id);
    EXPECT_EQ(shown, expected) << "option byte " << option;
  }
}

TEST_F(ContextMenuHooksTest, ClickingAnItemHandsItsCommandOverOnceTheMenuHasClosed) {
  Select({L"Sub"});
  RightClick(L"Sub", kCmOpenInNewTab);
  ASSERT_EQ(started_, (std::vector<unsigned>{kCmOpenInNewTab}));
  EXPECT_EQ(ContextMenuHooks::LastMenuItemId(), 0u);
  // The shell did nothing of its own with the id: the view still shows the same folder.
  EXPECT_EQ(FolderOf(*host_), Root());

  // Menus in another language are left alone.
  state_.englishUI = false;
  std::vector<ShownItem> menu = RightClick(L"Sub");
  EXPECT_FALSE(menu.empty());
  for (const ShownItem& item : menu) EXPECT_FALSE(IsContextMenuCommand(item.id)) << Narrow(item.caption);
}

}  // namespace
}  // namespace qel::test
