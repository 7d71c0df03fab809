// The folder browser as the options dialog shows it: the classic dialog centred over its
// owner, titled, with the start folder preselected and its path on the status line.
#include <windows.h>
#include <shlobj.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "../../support/ModalDialog.h"
#include "../../support/Wait.h"
#include "ShellTestFolder.h"
#include "shell/BrowseForFolder.h"
#include "shell/Pidls.h"

namespace qel {
namespace {

using test::ModalDriver;

constexpr int kStatusLine = 0x3743;

class BrowseForFolderDialog : public test::ShellTestFolder {
 protected:
  void SetUp() override {
    ShellTestFolder::SetUp();
    owner_ = CreateWindowExW(0, L"STATIC", L"Options", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 90, 640, 480, nullptr,
                             nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    ShellTestFolder::TearDown();
  }

  struct Seen {
    std::wstring caption;
    std::wstring status;
    RECT window{};
    RECT client{};
  };
  static Seen Look(HWND dialog) {
    Seen seen;
    wchar_t text[MAX_PATH] = {};
    GetWindowTextW(dialog, text, MAX_PATH);
    seen.caption = text;
    GetDlgItemTextW(dialog, kStatusLine, text, MAX_PATH);
    seen.status = text;
    GetWindowRect(dialog, &seen.window);
    GetClientRect(dialog, &seen.client);
    return seen;
  }

  // The first item from `item` on among its siblings with that text.
  static HTREEITEM ChildNamed(HWND tree, HTREEITEM item, const std::wstring& name) {
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
      wchar_t text[MAX_PATH] = {};
      TVITEMW tv{};
      tv.mask = TVIF_TEXT;
      tv.hItem = item;
      tv.pszText = text;
      tv.cchTextMax = MAX_PATH;
      TreeView_GetItem(tree, &tv);
      if (name == text) return item;
    }
    return nullptr;
  }

  HWND owner_ = nullptr;
};

TEST_F(BrowseForFolderDialog, ClassicDialogCentredTitledWithTheStartFolderPreselected) {
  std::wstring start = MakeFolder(L"Start");
  unique_pidl startPidl = PidlFromPath(start);
  Seen seen;
  ModalDriver driver([&](HWND dialog) {
    // Once the start folder is selected (its path in the status line), as a user sees it.
    EXPECT_TRUE(test::WaitUntil([&] { return Look(dialog).status.ends_with(L"Start"); }));
    seen = Look(dialog);
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
  std::wstring path;
  std::string bytes;
  ASSERT_TRUE(BrowseForFolder(owner_, L"Choose the folder to be displayed when new tabs are opened.", L"Select Folder",
                              L"", PidlToBytes(startPidl.get()), true, false, path, bytes));
  EXPECT_EQ(seen.caption, L"Select Folder");
  // Centred over the owner by the dialog's client size.
  RECT owner{};
  GetWindowRect(owner_, &owner);
  EXPECT_EQ(seen.window.left, owner.left + (owner.right - owner.left - seen.client.right) / 2);
  EXPECT_EQ(seen.window.top, owner.top + (owner.bottom - owner.top - seen.client.bottom) / 2);
  // The status line shows the preselected folder's path (shortened in its middle when
  // long: its end always shows).
  EXPECT_TRUE(seen.status.ends_with(L"Start")) << seen.status;
  EXPECT_EQ(path, start);
  unique_pidl chosen = BytesToPidl(bytes);
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(ILIsEqual(chosen.get(), startPidl.get()));
}

TEST_F(BrowseForFolderDialog, ControlPanelSucceedsWithAnEmptyPathAndItsItemIdList) {
  unique_pidl controlPanel;
  ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_CONTROLS, controlPanel.put())));
  // Chosen in the tree as a user would: My Computer opened, Control Panel selected.
  auto choose = [](HWND dialog) {
    HWND tree = FindWindowExW(dialog, nullptr, L"SysTreeView32", nullptr);
    HTREEITEM item = ChildNamed(tree, TreeView_GetChild(tree, TreeView_GetRoot(tree)), L"My Computer");
    if (item) TreeView_Expand(tree, item, TVE_EXPAND);
    item = item ? ChildNamed(tree, TreeView_GetChild(tree, item), L"Control Panel") : nullptr;
    EXPECT_NE(item, nullptr);
    if (item) TreeView_SelectItem(tree, item);
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  };
  ModalDriver driver(choose);
  std::wstring path = L"unchanged";
  std::string bytes;
  ASSERT_TRUE(BrowseForFolder(owner_, L"Choose", L"Select Folder", L"", PidlToBytes(controlPanel.get()), true, false,
                              path, bytes));
  EXPECT_EQ(path, L"");
  unique_pidl chosen = BytesToPidl(bytes);
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(ILIsEqual(chosen.get(), controlPanel.get()));

  // Without accepting items that have no path, the same choice is no success.
  TryNewBrowseForFolderDialog strict;
  strict.InitialPidl = PidlToBytes(controlPanel.get());
  strict.Options = odStatusAvailable;
  ModalDriver again(choose);
  EXPECT_FALSE(strict.Execute(owner_));
}

TEST_F(BrowseForFolderDialog, ADirectoryIsPreselectedByPathAndCancelChangesNothing) {
  std::wstring folder = MakeFolder(L"Chosen");
  TryNewBrowseForFolderDialog dialog;
  dialog.Directory = folder;
  dialog.StatusText = L"Pick one";
  dialog.Options = odStatusAvailable;
  std::wstring status;
  std::vector<std::wstring> changes;
  dialog.OnChange = [&](const std::wstring& path) { changes.push_back(path); };
  ModalDriver ok([&](HWND hwnd) {
    status = Look(hwnd).status;
    // The tree selects the folder a moment after the dialog shows (on a loaded machine
    // later): a user clicks OK once it is selected.
    EXPECT_TRUE(test::WaitUntil([&] { return !changes.empty() && changes.back() == folder; }));
    SendMessageW(GetDlgItem(hwnd, IDOK), BM_CLICK, 0, 0);
  });
  ASSERT_TRUE(dialog.Execute(owner_));
  EXPECT_EQ(status, L"Pick one");
  EXPECT_EQ(dialog.Directory, folder);
  // The chosen item's display name (Wine gives its whole path).
  EXPECT_TRUE(dialog.DisplayName.ends_with(L"Chosen")) << dialog.DisplayName;
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), folder);

  dialog.Directory = folder;
  ModalDriver cancel([&](HWND hwnd) { SendMessageW(GetDlgItem(hwnd, IDCANCEL), BM_CLICK, 0, 0); });
  EXPECT_FALSE(dialog.Execute(owner_));
  EXPECT_EQ(dialog.Directory, folder);
}

}  // namespace
}  // namespace qel
