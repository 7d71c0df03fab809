/*
 * Gathers the open tabs of this and the other running windows into one list and lets the user pick
 * one in a modal dialog. SwitcherEntries takes this window's tabs from its tab set and the others'
 * from session records in the registry, once their windows have answered. ChooseTab runs the
 * dialog: typing refills shown_, the indices of the matching entries, and painting and choosing
 * translate list rows through it. The window number in an entry indexes the vector that the same
 * SwitcherEntries call filled, so the two belong together.
 */
#include "app/TabSwitcher.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "app/ReuseRunningWindow.h"
#include "chrome/TabSetModel.h"
#include "settings/Win32Registry.h"
#include "shell/Icons.h"
#include "shell/Pidls.h"
#include "tabsets/SessionStore.h"
#include "win/CodeDialog.h"
#include "win/Looks.h"
#include "win/Text.h"

namespace qel {
namespace {

constexpr int kEdit = 100;
constexpr int kList = 101;
constexpr int kClientWidth = 460;
constexpr int kClientHeight = 300;
constexpr int kRowHeight = 20;
// Spent per window, one after the other: three slow windows can delay the list by up to 900 ms.
constexpr UINT kAnswerTimeoutMs = 300;

// A window of the program that takes messages now.
bool Answers(HWND window) {
  // A recorded handle may since have been reused by another program, so the class name must match
  // as well.
  wchar_t name[64] = {};
  if (!IsWindow(window) || !GetClassNameW(window, name, 64) || std::wstring(name) != kMainWindowClass) return false;
  DWORD_PTR result = 0;
  // WM_NULL asks nothing of the receiver; only the return value counts, and zero means a timeout
  // or a failure. SMTO_BLOCK keeps this thread from handling other sent messages while it waits.
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerTimeoutMs, &result) != 0;
}

std::u16string CaptionOf(const std::u16string& folder) {
  unique_pidl pidl = PidlFromPath(ToWide(folder));
  return pidl ? ToU16(DisplayNameOf(pidl.get())) : folder;
}

// The dialog behind ChooseTab. The focus starts in the edit box, which passes its navigation keys
// on to the list.
class TTabSwitcherDlg final : private CodeDialog {
 public:
  explicit TTabSwitcherDlg(const std::vector<SwitcherEntry>& entries) : entries_(entries) {}

  std::optional<SwitcherEntry> Run(HWND owner, HFONT font) {
    // Choose sets chosen_ just before it ends with IDOK; any other ending gives no entry.
    if (RunModal(owner, L"Search Tabs", kClientWidth, kClientHeight, font) != IDOK || !chosen_) return std::nullopt;
    return entries_[*chosen_];
  }

 private:
  void OnInitDialog() override {
    HWND edit = AddControl(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, 8, 8, kClientWidth - 16, 22, kEdit,
                           WS_EX_CLIENTEDGE);
    AddControl(L"LISTBOX", L"", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, 8,
               38, kClientWidth - 16, kClientHeight - 46, kList, WS_EX_CLIENTEDGE);
    SetWindowSubclass(edit, EditProc, 0, reinterpret_cast<DWORD_PTR>(this));
    images_ = SmallSystemImageList();
    Refill();
    ApplyDialogLook(hwnd(), CurrentPalette());
    SetFocus(edit);
  }

  // Up, Down, Page Up and Page Down typed in the box move through the list.
  static LRESULT CALLBACK EditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<TTabSwitcherDlg*>(data);
    if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN || wp == VK_PRIOR || wp == VK_NEXT)) {
      HWND list = self->Item(kList);
      // The list handles the key as if it had the focus, scrolling included. Returning without
      // DefSubclassProc keeps the caret in the box still.
      SendMessageW(list, WM_KEYDOWN, wp, lp);
      return 0;
    }
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(edit, EditProc, 0);
    return DefSubclassProc(edit, msg, wp, lp);
  }

  // Rebuilds the rows from the text in the box; an empty box, as at the start, lists everything.
  // Only the first 511 characters typed take part.
  void Refill() {
    wchar_t typed[512] = {};
    GetWindowTextW(Item(kEdit), typed, 512);
    shown_ = FilterSwitcher(entries_, ToU16(typed),
                            [](std::u16string_view text) { return SystemLower(std::u16string(text)); });
    HWND list = Item(kList);
    // Drawing is off while the rows change, which avoids flicker; the list must be invalidated
    // afterwards to show them.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (size_t index : shown_) {
      const SwitcherEntry& entry = entries_[index];
      // The text is what a screen reader and a test read: caption, then the folder.
      std::wstring text = ToWide(entry.caption) + L" \x2014 " + ToWide(entry.path);
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // The top match is selected after a refill, so Enter can take it at once; -1 clears the
    // selection when nothing matches.
    SendMessageW(list, LB_SETCURSEL, shown_.empty() ? -1 : 0, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
  }

  void Choose() {
    const LRESULT row = SendMessageW(Item(kList), LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives -1 without a selection, and the dialog then stays open.
    if (row < 0 || static_cast<size_t>(row) >= shown_.size()) return;
    // With shown_ = {2, 5}, row 1 chooses entry 5.
    chosen_ = shown_[static_cast<size_t>(row)];
    End(IDOK);
  }

  bool OnCommand(int id, int code) override {
    if (id == kEdit && code == EN_CHANGE) {
      Refill();
      return true;
    }
    if ((id == kList && code == LBN_DBLCLK) || id == IDOK) {
      Choose();
      return true;
    }
    return false;
  }

  INT_PTR OnMessage(UINT msg, WPARAM, LPARAM lp, bool& handled) override {
    // Sent while AddControl is still creating the list, so nothing that OnInitDialog sets later,
    // such as images_, can be used here.
    if (msg == WM_MEASUREITEM) {
      reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = static_cast<UINT>(Scale().Size(kRowHeight));
      handled = true;
      return TRUE;
    }
    if (msg != WM_DRAWITEM) return 0;
    const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    if (draw.CtlID != kList) return 0;
    handled = true;
    // An empty list that takes the focus asks for item -1, which has no entry to draw.
    if (draw.itemID == static_cast<UINT>(-1) || draw.itemID >= shown_.size()) return TRUE;
    const SwitcherEntry& entry = entries_[shown_[draw.itemID]];
    const Palette& palette = CurrentPalette();
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    RECT rect = draw.rcItem;
    unique_hbrush fill(CreateSolidBrush(ColorRefOf(selected ? palette.selection : palette.listBackground)));
    FillRect(draw.hDC, &rect, fill.get());
    const int icon = SmallIconIndex(ToWide(entry.path));
    const int side = GetSystemMetrics(SM_CXSMICON);
    if (images_ && icon >= 0)
      ImageList_Draw(images_, icon, draw.hDC, rect.left + 2, rect.top + (rect.bottom - rect.top - side) / 2,
                     ILD_TRANSPARENT);
    RECT text = rect;
    text.left += side + 8;
    SetBkMode(draw.hDC, TRANSPARENT);
    // The selected tab of each window is marked by a bullet before its caption.
    std::wstring caption = (entry.selected ? L"\x2022 " : L"") + ToWide(entry.caption);
    SetTextColor(draw.hDC, ColorRefOf(selected ? palette.selectionText : palette.listText));
    // DT_CALCRECT draws nothing; it sets text.right to where the caption would end.
    DrawTextW(draw.hDC, caption.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_CALCRECT);
    // The caption gets at most the left half. In a row from 0 to 440, a caption ending at 120 puts
    // the path at 132; one that would end at 300 is cut at 220 and the path starts at 232.
    const int captionRight = std::min<LONG>(text.right, rect.left + (rect.right - rect.left) / 2);
    text = rect;
    text.left += side + 8;
    text.right = captionRight;
    DrawTextW(draw.hDC, caption.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    text.left = captionRight + 12;
    text.right = rect.right - 4;
    SetTextColor(draw.hDC, ColorRefOf(selected ? palette.selectionText : palette.dialogGrayText));
    DrawTextW(draw.hDC, ToWide(entry.path).c_str(), -1, &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);
    if (draw.itemState & ODS_FOCUS) DrawFocusRect(draw.hDC, &rect);
    return TRUE;
  }

  // A reference, so the caller's vector must outlive the dialog and stay unchanged while it runs.
  const std::vector<SwitcherEntry>& entries_;
  // List row n stands for entries_[shown_[n]].
  std::vector<size_t> shown_;
  std::optional<size_t> chosen_;
  HIMAGELIST images_ = nullptr;
};

}  // namespace

UINT SelectTabMessage() {
  // Processes that register the same string get the same number, so windows understand each other
  // only while the string is identical.
  static const UINT message = RegisterWindowMessageW(L"QelExplorer.SelectTab");
  return message;
}

std::vector<SwitcherEntry> SwitcherEntries(HWND self, const TabSetModel& tabs, std::vector<HWND>& windows) {
  std::vector<SwitcherEntry> entries;
  // Self takes index 0, matching the 0 in its own entries; earlier contents of the vector are
  // dropped.
  windows = {self};
  for (int i = 0; i < tabs.Count(); ++i) {
    const TabState* state = tabs.StateOf(tabs.IdAt(i));
    if (!state) continue;
    entries.push_back({state->ShownCaption(), state->FFolderName, 0, i, i == tabs.SelectedIndex()});
  }
  Win32Registry registry;
  for (const std::u16string& name : LiveRecordNames(registry)) {
    std::optional<SessionRecord> record = ReadSession(registry, LiveRecordPath(name), WithBounds::kNo);
    if (!record || !record->window) continue;
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(record->window));
    // This window's own record and repeated handles are skipped first; Answers comes last because
    // it may wait.
    if (window == self || std::find(windows.begin(), windows.end(), window) != windows.end() || !Answers(window))
      continue;
    // Read before the push, so it is the index the window is about to get.
    const size_t number = windows.size();
    windows.push_back(window);
    for (size_t i = 0; i < record->folders.size(); ++i) {
      const std::u16string& folder = record->folders[i];
      // Skipped folders still count in i: {A, empty, C} gives tabs 0 and 2, the positions in the
      // record.
      if (folder.empty()) continue;
      // The names may be fewer than the folders or blank; the caption then comes from the folder
      // itself.
      std::u16string caption = i < record->names.size() && !record->names[i].empty() ? record->names[i] : CaptionOf(folder);
      entries.push_back({std::move(caption), folder, number, static_cast<int>(i), record->index == i});
    }
  }
  return entries;
}

std::optional<SwitcherEntry> ChooseTab(HWND owner, const std::vector<SwitcherEntry>& entries, HFONT font) {
  TTabSwitcherDlg dialog(entries);
  return dialog.Run(owner, font);
}

}  // namespace qel
