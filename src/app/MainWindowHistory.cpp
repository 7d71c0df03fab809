// The main window's folder history: every completed navigation is recorded by the
// history writer thread, the History button's menu lists the visits of every window with
// the hints over its items, Clear History and Show Paths, and closing waits for the
// writer before the history is cleared. GUI thread only.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/Commands.h"
#include "app/MainWindow.h"
#include "app/NavigationAids.h"
#include "navigation/HistoryList.h"
#include "settings/Settings.h"
#include "shell/Helpers.h"
#include "shell/PathText.h"
#include "win/Text.h"

namespace qel {

using namespace nav;

void TEHostClientWin::HostVisited(TExplorerHost&, LPCITEMIDLIST folder) {
  int capacity = AppSettings().maxHistory;
  if (!nav_ || capacity <= 0) return;
  std::wstring entry = PathOrParsingName(folder);
  if (!entry.empty()) nav_->history.Record(ToU16(entry), capacity);
}

void TEHostClientWin::HistoryPopupPopup() {
  HMENU menu = historyPopup_.get();
  ClearMenuFrom(menu, kHistoryFixedItems);
  nav_->historyItems.clear();
  const bool fullPaths = AppSettings().historyPaths;
  CheckMenuItem(menu, kCmdShowFullPaths, MF_BYCOMMAND | (fullPaths ? MF_CHECKED : MF_UNCHECKED));
  TExplorerHost* host = ActiveHost();
  std::wstring current = host && host->FolderPidl() ? PathOrParsingName(host->FolderPidl()) : std::wstring();
  // Read without the update lock: a menu opened during an update may show the list as
  // it was.
  if (nav_->registry.CreateKey(kHistoryKey)) {
    auto resolve = [](std::u16string_view entry) -> std::optional<ResolvedEntry> {
      unique_pidl pidl = PidlFromPath(ToWide(entry));
      if (!pidl) return std::nullopt;
      return ResolvedEntry{ToU16(DisplayNameOf(pidl.get())), ToU16(PathFromPidl(pidl.get())), SmallIconOf(pidl.get())};
    };
    std::vector<HistoryMenuItem> items = PlanHistoryMenu(ReadHistory(nav_->registry, AppSettings().maxHistory),
                                                         fullPaths, ToU16(current), resolve,
                                                         [this](std::u16string_view entry) {
                                                           EnsureNetworkIcons();
                                                           return NetworkIconOf(entry);
                                                         });
    for (const HistoryMenuItem& item : items) {
      unsigned id = kHistoryItemIds.first + static_cast<unsigned>(nav_->historyItems.size());
      if (id > kHistoryItemIds.last) break;
      nav_->historyItems.push_back({ToWide(item.entry), ToWide(item.caption)});
      // -1 and -2 are the network placeholders, which the warm-up replaces.
      bool network = IsNetworkEntry(item.entry);
      AppendIconItem(menu, id, item.caption, network || item.imageIndex >= 0 ? item.imageIndex : kNoIcon);
      if (item.isCurrent) SetMenuDefaultItem(menu, id, FALSE);
    }
  }
  EnableMenuItem(menu, kCmdClearHistory,
                 MF_BYCOMMAND | (nav_->historyItems.empty() ? MF_GRAYED : MF_ENABLED));
}

// Entries that name files open as they are: the file rule is not applied here.
void TEHostClientWin::OpenHistoryEntry(unsigned id) {
  size_t index = id - kHistoryItemIds.first;
  if (index >= nav_->historyItems.size()) return;
  unique_pidl location = PidlFromPath(nav_->historyItems[index].entry);
  if (location) NavigateToLocation(location.get());
}

void TEHostClientWin::ClearHistory1Click() {
  if (MessageBoxW(hwnd(), L"Are you sure you want to delete the folder history?", L"Clear History?",
                  MB_YESNO | MB_ICONQUESTION) == IDYES)
    ClearHistoryNow(nav_->registry, kCloseWaitMs);
}

void TEHostClientWin::ShowFullPaths1Click() { AppSettings().historyPaths = !AppSettings().historyPaths; }

void TEHostClientWin::FinishHistory() {
  if (!nav_) return;
  // An update still writing would put back what is cleared next: it ends first.
  bool clear = AppSettings().clearHistoryOnExit;
  const DWORD start = GetTickCount();
  nav_->history.Finish(kCloseWaitMs, clear);
  // One budget for both waits: closing never stalls much longer than it.
  const DWORD spent = GetTickCount() - start;
  if (clear) ClearHistoryNow(nav_->registry, spent < kCloseWaitMs ? kCloseWaitMs - spent : 0);
}

// ---- Network icons and menu hints ----

void TEHostClientWin::OnNetworkIcons() {
  nav_->networkIcons.TakeResult();
  HMENU menu = historyPopup_.get();
  ReplaceNetworkPlaceholders(
      GetMenuItemCount(menu), kHistoryFixedItems - 1, [&](int i) { return ItemIcon(menu, i); },
      [&](int i, int image) { SetItemIcon(menu, i, image); });
}

void TEHostClientWin::OnMenuSelect(WPARAM wp, LPARAM lp) {
  UINT id = LOWORD(wp);
  UINT flags = HIWORD(wp);
  auto menu = reinterpret_cast<HMENU>(lp);
  MenuItemHintHide();
  nav_->hintItem = false;
  if (flags == 0xFFFF && !menu) return;
  if (menu == favourites_.Menu() && !(flags & MF_POPUP)) {
    favourites_.OnMenuSelect(id);
    return;
  }
  if (menu != historyPopup_.get() || AppSettings().historyPaths || (flags & MF_POPUP)) return;
  if (id < kHistoryItemIds.first || id > kHistoryItemIds.last) return;
  size_t index = id - kHistoryItemIds.first;
  if (index >= nav_->historyItems.size() || nav_->historyItems[index].entry.empty()) return;
  nav_->hintItem = true;
  nav_->hintText = nav_->historyItems[index].entry;
  nav_->hintCaption = nav_->historyItems[index].caption;
  StartMenuItemHint();
}

void TEHostClientWin::ShowMenuItemHint(const std::wstring& caption, const std::wstring& text) {
  if (!nav_) return;
  nav_->hintItem = true;
  nav_->hintText = text;
  nav_->hintCaption = caption;
  StartMenuItemHint();
}

void TEHostClientWin::StartMenuItemHint() {
  // Both count from the selection: the hint shows after the hint pause and goes ten
  // pauses later.
  UINT pause = GetDoubleClickTime();
  SetTimer(hwnd(), TimerId(WindowTimer::kMenuHintShow), pause, nullptr);
  SetTimer(hwnd(), TimerId(WindowTimer::kMenuHintHide), pause * 10, nullptr);
}

void TEHostClientWin::MenuItemHintShow() {
  KillTimer(hwnd(), TimerId(WindowTimer::kMenuHintShow));
  if (!nav_->hintItem || !hintWindow_) return;
  std::wstring text = ToWide(MenuHintText(ToU16(nav_->hintText), ToU16(nav_->hintCaption)));
  HDC dc = GetDC(hwnd());
  HGDIOBJ old = SelectObject(dc, App().interfaceFont.get());
  RECT measured{};
  // A folder group's hint has a line per folder.
  UINT lines = text.find(L'\n') == std::wstring::npos ? DT_SINGLELINE : 0;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT | lines | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT rect{cursor.x + 16, cursor.y + 16, cursor.x + 16 + measured.right + 6, cursor.y + 16 + measured.bottom + 2};
  hintWindow_->ActivateHint(rect, text);
}

void TEHostClientWin::MenuItemHintHide() {
  KillTimer(hwnd(), TimerId(WindowTimer::kMenuHintShow));
  KillTimer(hwnd(), TimerId(WindowTimer::kMenuHintHide));
  if (hintWindow_) hintWindow_->HideNativeTip();
}

}  // namespace qel
