#pragma once
// A stand-in for the main window around explorer hosts: a shown top-level window, a
// HostOwner that records what the hosts tell it, and a fresh folder tree under the
// temporary folder that is removed afterwards. Waits pump messages until a condition
// holds, with a timeout; nothing sleeps for a fixed time.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "../../support/Text.h"
#include "../../support/Wait.h"
#include "shell/ChildWindows.h"
#include "shell/Files.h"
#include "shell/Pidls.h"
#include "shell/SoundAndHelp.h"
#include "win/Text.h"
#include "host/ExplorerHost.h"

namespace qel::test {

inline std::wstring ListItemText(HWND list, int index) {
  wchar_t text[MAX_PATH] = {};
  LVITEMW item{};
  item.iSubItem = 0;
  item.pszText = text;
  item.cchTextMax = MAX_PATH;
  SendMessageW(list, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
  return text;
}

inline std::vector<std::wstring> ListTexts(HWND list, UINT which = LVNI_ALL) {
  std::vector<std::wstring> texts;
  for (int i = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), which)); i >= 0;
       i = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, i, which)))
    texts.push_back(ListItemText(list, i));
  return texts;
}

class HostTestWindow : public ::testing::Test, public HostOwner {
 protected:
  struct Caption {
    TExplorerHost* host;
    std::wstring text;
    int imageIndex;
  };

  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    oleInitialized_ = true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QelHostTestWindow";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, wc.lpszClassName, L"host test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                              20, 20, 800, 600, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(window_);
    std::wstring temp = TempFolder();
    ASSERT_FALSE(temp.empty());
    root_ = temp + L"qel-host-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
    ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
  }

  void TearDown() override {
    BYTE keys[256] = {};
    if (GetKeyboardState(keys)) {
      keys[VK_CONTROL] = 0;
      SetKeyboardState(keys);
    }
    hosts_.clear();
    if (window_) DestroyWindow(window_);
    if (!root_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::path(root_), ignored);
    }
    if (oleInitialized_) OleUninitialize();
  }

  // A host filling the window, its browser made at `path` (none: no folder given).
  TExplorerHost& AddHost(const std::wstring& path, int viewMode = -1, const std::wstring& selectName = L"") {
    states_.push_back(std::make_unique<TabState>());
    states_.back()->FViewMode = viewMode;
    states_.back()->FSelectName = ToU16(selectName);
    auto host = std::make_unique<TExplorerHost>(*this, *states_.back());
    RECT client{};
    GetClientRect(window_, &client);
    EXPECT_TRUE(host->Create(window_, client, static_cast<int>(hosts_.size())));
    hosts_.push_back(std::move(host));
    TExplorerHost& added = *hosts_.back();
    unique_pidl folder = path.empty() ? unique_pidl() : PidlFromPath(path);
    EXPECT_TRUE(path.empty() || folder) << "cannot parse " << Narrow(path);
    EXPECT_TRUE(added.CreateBrowser(folder.get()));
    return added;
  }

  static std::wstring FolderOf(const TExplorerHost& host) { return PathOrParsingName(host.FolderPidl()); }

  // The host shows `path` and the watch of the folders it needs is in place (the window's
  // watch thread opens them on its own time).
  bool WaitForFolder(const TExplorerHost& host, const std::wstring& path, DWORD timeoutMs = kWaitTimeoutMs) {
    return WaitUntil(
        [&] {
          return SamePath(FolderOf(host), path) &&
                 watcher_.Settled();
        },
        timeoutMs);
  }

  // The host's list view once it shows `count` items.
  HWND WaitForList(const TExplorerHost& host, int count) {
    HWND list = nullptr;
    WaitUntil([&] {
      list = FindDescendant(host.hwnd(), L"SysListView32");
      return list && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == count;
    });
    return list;
  }

  const std::wstring& Root() const { return root_; }
  std::wstring PathOf(const std::wstring& relative) const { return root_ + L"\\" + relative; }
  std::wstring MakeFile(const std::wstring& relative, const std::string& bytes = "x") const {
    std::wstring path = PathOf(relative);
    std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
    return path;
  }
  std::wstring MakeFolder(const std::wstring& relative) const {
    std::wstring path = PathOf(relative);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path), ignored);
    return path;
  }

  // HostOwner
  TExplorerHost* OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int viewMode) override {
    openedTabs_.push_back(PathOrParsingName(folder));
    openedSelectNames_.push_back(selectName);
    openedViewModes_.push_back(viewMode);
    return nullptr;
  }
  void HostCaptionChanged(TExplorerHost& host, const std::wstring& caption, int imageIndex) override {
    captions_.push_back({&host, caption, imageIndex});
  }
  void HostLocationChanged(TExplorerHost& host) override { locations_.push_back(FolderOf(host)); }
  void HostVisited(TExplorerHost&, LPCITEMIDLIST folder) override {
    visited_.push_back(PathOrParsingName(folder));
    if (onVisited_) onVisited_(visited_.back());
  }
  void SetSearchText(const std::wstring& text) override { searchTexts_.push_back(text); }
  std::vector<TExplorerHost*> HostsInTabOrder() override {
    std::vector<TExplorerHost*> hosts;
    for (auto& h : hosts_) hosts.push_back(h.get());
    return hosts;
  }
  void PlayNavigationSound() override {}
  FolderWatchService& FolderWatcher() override { return watcher_; }
  bool ShowSavedSearchResults(TExplorerHost&, const std::wstring& savedSearch) override {
    failedSavedSearches_.push_back(savedSearch);
    return showsSavedSearchResults_;
  }

  HWND window_ = nullptr;
  // Before the hosts, which it outlives.
  FolderWatchService watcher_;
  // The tabs' states outlive their hosts, as in the window's tab set.
  std::vector<std::unique_ptr<TabState>> states_;
  std::vector<std::unique_ptr<TExplorerHost>> hosts_;
  std::vector<Caption> captions_;
  std::vector<std::wstring> locations_;
  std::vector<std::wstring> visited_;
  // Runs inside the host's handling of a completed navigation, before its arrival's work.
  std::function<void(const std::wstring& folder)> onVisited_;
  std::vector<std::wstring> searchTexts_;
  std::vector<std::wstring> openedTabs_;
  std::vector<std::wstring> openedSelectNames_;
  std::vector<int> openedViewModes_;
  // Saved searches the browser could not open, and what the owner answers about them.
  std::vector<std::wstring> failedSavedSearches_;
  bool showsSavedSearchResults_ = false;

 private:
  bool oleInitialized_ = false;
  std::wstring root_;
};

}  // namespace qel::test
