// The navigation aids' folder history: every completed navigation is recorded by the
// history writer thread, the History button's menu lists the visits of every window with
// the hints over its items, Clear History and Show Paths, and closing waits for the
// writer before the history is cleared. The hints over the favourites' items and the
// network icons of both menus are here too. GUI thread only.
#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/Commands.h"
#include "app/MenuItems.h"
#include "app/NavigationAids.h"
#include "app/WindowIds.h"
#include "chrome/NativeHintWindow.h"
#include "host/ExplorerHost.h"
#include "navigation/HistoryList.h"
#include "navigation/HistoryThread.h"
#include "navigation/NetworkIcons.h"
#include "settings/Settings.h"
#include "shell/Icons.h"
#include "shell/PathText.h"
#include "shell/Pidls.h"
#include "win/Text.h"

namespace qel {

using namespace nav;

namespace {

// The history menu's fixed items: Clear History, Show Paths and a separator.
constexpr int kHistoryFixedItems = 3;
// Closing waits this long for a history update under way.
constexpr DWORD kCloseWaitMs = 2000;

}  // namespace

void NavigationAids::RecordVisit(LPCITEMIDLIST folder) {
  int capacity = AppSettings().maxHistory;
  if (!history_ || capacity <= 0) return;
  std::wstring entry = PathOrParsingName(folder);
  if (!entry.empty()) history_->Record(ToU16(entry), capacity);
}

void NavigationAids::HistoryPopupPopup() {
  HMENU menu = historyMenu_.get();
  ClearMenuFrom(menu, kHistoryFixedItems);
  historyItems_.clear();
  const bool fullPaths = AppSettings().historyPaths;
  CheckMenuItem(menu, kCmdShowFullPaths, MF_BYCOMMAND | (fullPaths ? MF_CHECKED : MF_UNCHECKED));
  TExplorerHost* host = site_.ActiveHost();
  std::wstring current = host && host->FolderPidl() ? PathOrParsingName(host->FolderPidl()) : std::wstring();
  // Read without the update lock: a menu opened during an update may show the list as
  // it was.
  if (registry_.CreateKey(kHistoryKey)) {
    auto resolve = [](std::u16string_view entry) -> std::optional<ResolvedEntry> {
      unique_pidl pidl = PidlFromPath(ToWide(entry));
      if (!pidl) return std::nullopt;
      return ResolvedEntry{ToU16(DisplayNameOf(pidl.get())), ToU16(PathFromPidl(pidl.get())), SmallIconIndex(pidl.get())};
    };
    std::vector<HistoryMenuItem> items = PlanHistoryMenu(ReadHistory(registry_, AppSettings().maxHistory), fullPaths,
                                                         ToU16(current), resolve, [this](std::u16string_view entry) {
                                                           EnsureNetworkIcons();
                                                           return NetworkIconOf(entry);
                                                         });
    for (const HistoryMenuItem& item : items) {
      unsigned id = kHistoryItemIds.first + static_cast<unsigned>(historyItems_.size());
      if (id > kHistoryItemIds.last) break;
      historyItems_.push_back({ToWide(item.entry), ToWide(item.caption)});
      // -1 and -2 are the network placeholders, which the warm-up replaces.
      bool network = IsNetworkEntry(item.entry);
      AppendIconItem(menu, id, item.caption, network || item.imageIndex >= 0 ? item.imageIndex : kNoIcon);
      if (item.isCurrent) SetMenuDefaultItem(menu, id, FALSE);
    }
  }
  EnableMenuItem(menu, kCmdClearHistory, MF_BYCOMMAND | (historyItems_.empty() ? MF_GRAYED : MF_ENABLED));
}

void NavigationAids::TabWayPopup(HMENU menu, int direction) {
  ClearMenuFrom(menu, 0);
  TExplorerHost* host = site_.ActiveHost();
  if (!host) return;
  const TabHistory& history = host->State().history;
  const std::vector<HistoryPlace>& places = direction < 0 ? history.Back() : history.Forward();
  for (size_t i = 0; i < places.size(); ++i) {
    int steps = direction * static_cast<int>(i + 1);
    unique_pidl place = BytesToPidl(places[i].folder);
    if (!place) continue;
    AppendIconItem(menu, kTabWayMiddle + static_cast<unsigned>(steps), ToU16(DisplayNameOf(place.get())),
                   SmallIconIndex(place.get()));
  }
}

// Entries that name files open as they are: the file rule is not applied here.
void NavigationAids::OpenHistoryEntry(unsigned id) {
  size_t index = id - kHistoryItemIds.first;
  if (index >= historyItems_.size()) return;
  unique_pidl location = PidlFromPath(historyItems_[index].entry);
  if (location) NavigateToLocation(location.get());
}

void NavigationAids::ClearHistory() {
  if (MessageBoxW(site_.Window(), L"Are you sure you want to delete the folder history?", L"Clear History?",
                  MB_YESNO | MB_ICONQUESTION) == IDYES)
    ClearHistoryNow(registry_, kCloseWaitMs);
}

void NavigationAids::ToggleFullPaths() { AppSettings().historyPaths = !AppSettings().historyPaths; }

void NavigationAids::FinishHistory() {
  if (!history_) return;
  // An update still writing would put back what is cleared next: it ends first.
  bool clear = AppSettings().clearHistoryOnExit;
  const DWORD start = GetTickCount();
  history_->Finish(kCloseWaitMs, clear);
  // One budget for both waits: closing never stalls much longer than it.
  const DWORD spent = GetTickCount() - start;
  if (clear) ClearHistoryNow(registry_, spent < kCloseWaitMs ? kCloseWaitMs - spent : 0);
}

// ---- Network icons and menu hints ----

void NavigationAids::OnNetworkIcons() {
  networkIcons_.TakeResult();
  HMENU menu = historyMenu_.get();
  ReplaceNetworkPlaceholders(
      GetMenuItemCount(menu), kHistoryFixedItems - 1, [&](int i) { return ItemIcon(menu, i); },
      [&](int i, int image) { SetItemIcon(menu, i, image); });
}

void NavigationAids::OnMenuSelect(WPARAM wp, LPARAM lp) {
  UINT id = LOWORD(wp);
  UINT flags = HIWORD(wp);
  auto menu = reinterpret_cast<HMENU>(lp);
  MenuItemHintHide();
  hintItem_ = false;
  if (flags == 0xFFFF && !menu) return;
  if (menu == site_.FavouritesPopup() && !(flags & MF_POPUP)) {
    site_.FavouriteMenuSelect(id);
    return;
  }
  if (menu != historyMenu_.get() || AppSettings().historyPaths || (flags & MF_POPUP)) return;
  if (!kHistoryItemIds.Contains(id)) return;
  size_t index = id - kHistoryItemIds.first;
  if (index >= historyItems_.size() || historyItems_[index].entry.empty()) return;
  ShowMenuItemHint(historyItems_[index].caption, historyItems_[index].entry);
}

void NavigationAids::ShowMenuItemHint(const std::wstring& caption, const std::wstring& text) {
  hintItem_ = true;
  hintText_ = text;
  hintCaption_ = caption;
  StartMenuItemHint();
}

void NavigationAids::StartMenuItemHint() {
  // Both count from the selection: the hint shows after the hint pause and goes ten
  // pauses later.
  UINT pause = GetDoubleClickTime();
  SetTimer(site_.Window(), TimerId(WindowTimer::kMenuHintShow), pause, nullptr);
  SetTimer(site_.Window(), TimerId(WindowTimer::kMenuHintHide), pause * 10, nullptr);
}

void NavigationAids::MenuItemHintShow() {
  HWND window = site_.Window();
  KillTimer(window, TimerId(WindowTimer::kMenuHintShow));
  THintWindowFix* hintWindow = site_.HintWindow();
  if (!hintItem_ || !hintWindow) return;
  std::wstring text = ToWide(MenuHintText(ToU16(hintText_), ToU16(hintCaption_)));
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, App().interfaceFont.get());
  RECT measured{};
  // A folder group's hint has a line per folder.
  UINT lines = text.find(L'\n') == std::wstring::npos ? DT_SINGLELINE : 0;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT | lines | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT rect{cursor.x + 16, cursor.y + 16, cursor.x + 16 + measured.right + 6, cursor.y + 16 + measured.bottom + 2};
  hintWindow->ActivateHint(rect, text);
}

void NavigationAids::MenuItemHintHide() {
  HWND window = site_.Window();
  KillTimer(window, TimerId(WindowTimer::kMenuHintShow));
  KillTimer(window, TimerId(WindowTimer::kMenuHintHide));
  if (THintWindowFix* hintWindow = site_.HintWindow()) hintWindow->HideNativeTip();
}

}  // namespace qel
