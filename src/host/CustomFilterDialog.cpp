#include "host/CustomFilterDialog.h"

#include <commctrl.h>

#include "host/FilterRules.h"
#include "shell/SoundAndHelp.h"
#include "win/Text.h"

namespace qel {
namespace {

std::wstring WindowTextOf(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
  return text;
}

constexpr int kDroppedRows = 16;

}  // namespace

TCustomFilterDlg::TCustomFilterDlg(Registry& registry) : registry_(registry), history_(LoadFilterHistory(registry)) {}

void TCustomFilterDlg::Prefill(const std::u16string& text, bool hide) {
  result_ = text;
  hide_ = hide;
}

bool TCustomFilterDlg::ShowModal(HWND owner, HFONT font) {
  return RunModal(owner, L"Custom Filter", kClientWidth, kClientHeight, font) == IDOK;
}

void TCustomFilterDlg::OnInitDialog() {
  AddControl(L"STATIC", L"&Filter:", SS_LEFT, 12, 12, 336, 16, -1);
  HWND combo = AddControl(L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 12,
                          30, 336, 300, kCombo);
  for (const std::u16string& entry : history_)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(entry)));
  SendMessageW(combo, CB_SETMINVISIBLE, kDroppedRows, 0);
  AddControl(L"BUTTON", L"&Show files matching this filter (hide others)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
             12, 68, 336, 20, kRbPos);
  AddControl(L"BUTTON", L"Hi&de files matching this filter", BS_AUTORADIOBUTTON, 12, 92, 336, 20, kRbNeg);
  AddControl(L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 114, 138, 75, 25, IDOK);
  AddControl(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 195, 138, 75, 25, IDCANCEL);
  AddControl(L"BUTTON", L"&Help", BS_PUSHBUTTON | WS_TABSTOP, 276, 138, 75, 25, kHelp);

  // The prefill: the equal history entry selected, the text, the mode.
  for (size_t i = 0; i < history_.size(); ++i)
    if (history_[i] == result_) SendMessageW(combo, CB_SETCURSEL, i, 0);
  SetWindowTextW(combo, W(result_));
  typedLength_ = result_.size();
  CheckRadioButton(hwnd(), kRbPos, kRbNeg, hide_ ? kRbNeg : kRbPos);
  SetFocus(combo);
}

bool TCustomFilterDlg::OnCommand(int id, int code) {
  switch (id) {
    case IDOK:
      Accept();
      End(IDOK);
      return true;
    case kHelp:
      if (code == BN_CLICKED) ShowHelpTopic(L"ExplorerFilterDlg");
      return true;
    case kCombo:
      if (code == CBN_EDITUPDATE && !completing_) CompleteTypedText();
      return true;
    default:
      return false;
  }
}

INT_PTR TCustomFilterDlg::OnMessage(UINT msg, WPARAM, LPARAM, bool& handled) {
  if (msg != WM_HELP) return 0;
  handled = true;
  ShowHelpTopic(L"ExplorerFilterDlg");
  return TRUE;
}

// While the user types, the first history entry that begins with the text (letter case
// ignored) fills the box, its untyped rest selected so that typing goes on over it.
void TCustomFilterDlg::CompleteTypedText() {
  HWND combo = Item(kCombo);
  std::wstring typed = WindowTextOf(combo);
  bool growing = typed.size() > typedLength_;
  typedLength_ = typed.size();
  if (!growing || typed.empty()) return;
  LRESULT found = SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed.c_str()));
  if (found == CB_ERR) return;
  LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, found, 0);
  if (length == CB_ERR || static_cast<size_t>(length) <= typed.size()) return;
  std::wstring entry(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(combo, CB_GETLBTEXT, found, reinterpret_cast<LPARAM>(entry.data()));
  entry.resize(static_cast<size_t>(length));
  completing_ = true;
  SetWindowTextW(combo, entry.c_str());
  SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(typed.size(), -1));
  completing_ = false;
}

void TCustomFilterDlg::Accept() {
  result_ = NormaliseFilterText(ToU16(SystemLower(WindowTextOf(Item(kCombo)))));
  hide_ = IsDlgButtonChecked(hwnd(), kRbNeg) == BST_CHECKED;
  if (result_.empty()) return;
  AddToFilterHistory(history_, result_);
  SaveFilterHistory(registry_, history_);
}

}  // namespace qel
