/*
 * Runs a modal dialog that edits one filter text and its show-or-hide mode, starting from the
 * prefilled values. The constructor loads the history, which fills both the combo box's list and
 * the suggestion list below its edit. Prefill must come before ShowModal, because the controls
 * take their first values from it when the dialog is initialised. OK reads the controls back into
 * the same two members before the dialog ends; closing it any other way leaves them as prefilled.
 */
#include "host/CustomFilterDialog.h"

#include <commctrl.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

#include <wrl/client.h>

#include "host/FilterRules.h"
#include "shell/SoundAndHelp.h"
#include "win/Text.h"

namespace qel {
namespace {

// The buffer has room for the terminator that GetWindowTextW writes; the final resize cuts it off
// again and goes by the count really copied. An empty window gives an empty string.
std::wstring WindowTextOf(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
  return text;
}

constexpr int kDroppedRows = 16;

// The history as the system's suggestion list reads it.
class HistoryStrings final : public IEnumString {
 public:
  // The entries are copied, so the list stays valid and unchanged when Accept later edits the
  // dialog's history, however long the system holds on to it.
  explicit HistoryStrings(const std::vector<std::u16string>& entries) : entries_(entries) {}
  IFACEMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IEnumString) return E_NOINTERFACE;
    *object = static_cast<IEnumString*>(this);
    AddRef();
    return S_OK;
  }
  IFACEMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  IFACEMETHODIMP_(ULONG) Release() override {
    LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  IFACEMETHODIMP Next(ULONG count, LPOLESTR* out, ULONG* fetched) override {
    // By the COM enumerator contract the fetched count may be left out only when a single string
    // is asked for.
    if (!out || (count > 1 && !fetched)) return E_INVALIDARG;
    ULONG n = 0;
    for (; n < count && next_ < entries_.size(); ++n, ++next_) {
      const std::u16string& entry = entries_[next_];
      auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((entry.size() + 1) * sizeof(wchar_t)));
      // When memory runs out, the strings already handed out stay the caller's, are counted in
      // `fetched`, and the short count returns S_FALSE. With three entries, Next(2) gives two and
      // S_OK, and a second Next(2) gives one and S_FALSE.
      if (!copy) break;
      std::copy(entry.begin(), entry.end(), copy);
      copy[entry.size()] = L'\0';
      out[n] = copy;
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  IFACEMETHODIMP Skip(ULONG count) override {
    next_ = std::min(entries_.size(), next_ + count);
    return next_ < entries_.size() ? S_OK : S_FALSE;
  }
  IFACEMETHODIMP Reset() override {
    next_ = 0;
    return S_OK;
  }
  IFACEMETHODIMP Clone(IEnumString** out) override {
    if (!out) return E_POINTER;
    // The copy starts at the same position, then moves on independently, and its first reference
    // passes to the caller.
    auto* copy = new HistoryStrings(entries_);
    copy->next_ = next_;
    *out = copy;
    return S_OK;
  }

 private:
  // Private, so that the object can only live on the heap and go through Release.
  ~HistoryStrings() = default;
  std::vector<std::u16string> entries_;
  size_t next_ = 0;
  // Starts at one: whoever creates the object owns that reference and has to release it.
  LONG refs_ = 1;
};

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
  // The height of 300 includes the dropped list, not just the closed box.
  HWND combo = AddControl(L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 12,
                          30, 336, 300, kCombo);
  for (const std::u16string& entry : history_)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(entry)));
  SendMessageW(combo, CB_SETMINVISIBLE, kDroppedRows, 0);
  // WS_GROUP here and on the OK button encloses the two radio buttons, so that the arrow keys move
  // between these two only.
  AddControl(L"BUTTON", L"&Show files matching this filter (hide others)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
             12, 68, 336, 20, kRbPos);
  AddControl(L"BUTTON", L"Hi&de files matching this filter", BS_AUTORADIOBUTTON, 12, 92, 336, 20, kRbNeg);
  AddControl(L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 114, 138, 75, 25, IDOK);
  AddControl(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 195, 138, 75, 25, IDCANCEL);
  AddControl(L"BUTTON", L"&Help", BS_PUSHBUTTON | WS_TABSTOP, 276, 138, 75, 25, kHelp);

  // The prefill: the equal history entry selected, the text, the mode.
  for (size_t i = 0; i < history_.size(); ++i)
    if (history_[i] == result_) SendMessageW(combo, CB_SETCURSEL, i, 0);
  // Comes after the selection, which puts its own text into the edit; a prefill that is not in the
  // history is shown this way too.
  SetWindowTextW(combo, W(result_));
  SuggestFromHistory(combo);
  CheckRadioButton(hwnd(), kRbPos, kRbNeg, hide_ ? kRbNeg : kRbPos);
  SetFocus(combo);
}

bool TCustomFilterDlg::OnCommand(int id, int code) {
  switch (id) {
    case IDOK:
      // Accept reads the controls, so it has to run before the dialog ends.
      Accept();
      End(IDOK);
      return true;
    case kHelp:
      if (code == BN_CLICKED) ShowHelpTopic(L"ExplorerFilterDlg");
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

// The history entries that begin with what is typed are offered under the box; what is
// typed stays as it is until one is chosen (an entry filled in would be taken by Enter).
void TCustomFilterDlg::SuggestFromHistory(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  // Suggestions attach to the edit control inside the combo box, not to the combo itself. Any
  // failure from here on leaves a working dialog without suggestions.
  if (history_.empty() || !GetComboBoxInfo(combo, &info) || !info.hwndItem) return;
  Microsoft::WRL::ComPtr<IAutoComplete2> suggestions;
  if (FAILED(CoCreateInstance(CLSID_AutoComplete, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&suggestions)))) return;
  auto* strings = new HistoryStrings(history_);
  HRESULT hr = suggestions->Init(info.hwndItem, strings, nullptr, nullptr);
  // Init takes its own reference on the strings if it keeps them; this gives up the one from
  // creation, whether Init succeeded or not.
  strings->Release();
  if (FAILED(hr)) return;
  suggestions->SetOptions(ACO_AUTOSUGGEST | ACO_UPDOWNKEYDROPSLIST);
  suggestions_ = suggestions;
}

void TCustomFilterDlg::Accept() {
  result_ = NormaliseFilterText(ToU16(SystemLower(WindowTextOf(Item(kCombo)))));
  hide_ = IsDlgButtonChecked(hwnd(), kRbNeg) == BST_CHECKED;
  // An empty text is a valid choice and still ends the dialog with OK; it is just not recorded.
  if (result_.empty()) return;
  AddToFilterHistory(history_, result_);
  SaveFilterHistory(registry_, history_);
}

}  // namespace qel
