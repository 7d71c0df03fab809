// The custom filter dialog on an in-memory registry: what it proposes, suggests from its
// history, returns and saves.
#include <windows.h>

#include <gtest/gtest.h>

#include "../../support/ModalDialog.h"
#include "host/CustomFilterDialog.h"
#include "host/FilterRules.h"
#include "settings/MemoryRegistry.h"

namespace qel {
namespace {

using test::ModalDriver;

// GetWindowTextW counts the closing null within its 255, so a text of more than 254 characters
// would come back cut.
std::wstring TextOf(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 255);
  return text;
}

class CustomFilterDialog : public testing::Test {
 protected:
  // The suggestion list is a COM object, as on the program's GUI thread.
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (const char16_t* entry : {u"*.log", u"*.txt;*.md", u"report*"})
      history_.push_back(entry);
    SaveFilterHistory(registry_, history_);
  }
  void TearDown() override { CoUninitialize(); }
  MemoryRegistry registry_;
  std::vector<std::u16string> history_;
};

TEST_F(CustomFilterDialog, ProposesTheTabsFilterAndListsTheHistory) {
  TCustomFilterDlg dialog(registry_);
  // This text is the second history entry, so the combo box should select index 1. The true asks
  // for hiding matches, which is read back through the kRbNeg button.
  dialog.Prefill(u"*.txt;*.md", true);
  std::wstring caption, text;
  // These start values and the two flags below differ from the expected ones, so the checks fail
  // if the driver's callback never ran.
  int count = 0, selected = -1;
  bool hideChecked = false, showChecked = true;
  RECT client{};
  // The driver has to exist before ShowModal, which does not return until the dialog closes. The
  // click that ends the callback is what closes it.
  ModalDriver driver([&](HWND hwnd) {
    caption = TextOf(hwnd);
    GetClientRect(hwnd, &client);
    HWND combo = GetDlgItem(hwnd, TCustomFilterDlg::kCombo);
    text = TextOf(combo);
    count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    selected = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    hideChecked = IsDlgButtonChecked(hwnd, TCustomFilterDlg::kRbNeg) == BST_CHECKED;
    showChecked = IsDlgButtonChecked(hwnd, TCustomFilterDlg::kRbPos) == BST_CHECKED;
    SendMessageW(GetDlgItem(hwnd, IDCANCEL), BM_CLICK, 0, 0);
  });
  EXPECT_FALSE(dialog.ShowModal(nullptr, nullptr));
  EXPECT_EQ(caption, L"Custom Filter");
  EXPECT_EQ(client.right, TCustomFilterDlg::kClientWidth);
  EXPECT_EQ(client.bottom, TCustomFilterDlg::kClientHeight);
  EXPECT_EQ(text, L"*.txt;*.md");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(hideChecked);
  EXPECT_FALSE(showChecked);
  // Cancel saves nothing.
  EXPECT_EQ(LoadFilterHistory(registry_), history_);
}

BOOL CALLBACK CountSuggestions(HWND window, LPARAM lp) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (_wcsicmp(name, L"ListBox") == 0 && IsWindowVisible(window))
    *reinterpret_cast<LRESULT*>(lp) += SendMessageW(window, LB_GETCOUNT, 0, 0);
  return TRUE;
}

// The entries a visible list box of this thread offers (the suggestion list draws its
// entries itself: only their number can be read).
LRESULT SuggestionsShown() {
  LRESULT count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND top, LPARAM lp) -> BOOL {
        CountSuggestions(top, lp);
        EnumChildWindows(top, CountSuggestions, lp);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

// The history's entries are offered under the box while typing, and what is typed stays
// as typed: "r" is not made "report*", and OK takes the typed text.
TEST_F(CustomFilterDialog, TypingSuggestsFromTheHistoryWithoutExtendingTheTextAndOkNormalisesAndSaves) {
  TCustomFilterDlg dialog(registry_);
  dialog.Prefill(u"", false);
  std::wstring afterR;
  LRESULT suggested = 0;
  ModalDriver driver([&](HWND hwnd) {
    HWND combo = GetDlgItem(hwnd, TCustomFilterDlg::kCombo);
    HWND edit = GetWindow(combo, GW_CHILD);
    SetFocus(edit);
    SendMessageW(edit, WM_CHAR, L'r', 0);
    afterR = TextOf(combo);
    suggested = SuggestionsShown();
    SendMessageW(edit, WM_CHAR, L'E', 0);
    SendMessageW(edit, WM_CHAR, L'X', 0);
    SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    SendMessageW(edit, WM_CHAR, L'D', 0);
    SendMessageW(edit, WM_CHAR, L';', 0);
    SendMessageW(GetDlgItem(hwnd, IDOK), BM_CLICK, 0, 0);
  });
  ASSERT_TRUE(dialog.ShowModal(nullptr, nullptr));
  EXPECT_EQ(afterR, L"r");
  EXPECT_EQ(suggested, 1);  // "report*", the one entry that begins with "r"
  // "rED;": no ".", "*" or "?" gets "*.", the ";" goes, lower case.
  EXPECT_EQ(dialog.Result(), u"*.red");
  EXPECT_FALSE(dialog.HideMatches());
  EXPECT_EQ(LoadFilterHistory(registry_),
            (std::vector<std::u16string>{u"*.red", u"*.log", u"*.txt;*.md", u"report*"}));
}

// Alt and a marked letter, as the dialog manager takes it from the dialog's loop.
TEST_F(CustomFilterDialog, EveryControlHasAnAccessKey) {
  TCustomFilterDlg dialog(registry_);
  dialog.Prefill(u"*.log", false);
  bool hideByKey = false, showByKey = false, filterByKey = false, helpMarked = false;
  ModalDriver driver([&](HWND hwnd) {
    auto altKey = [&](wchar_t letter) {
      MSG msg{GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter), LPARAM{1} << 29, 0, {}};
      IsDialogMessageW(hwnd, &msg);
    };
    HWND combo = GetDlgItem(hwnd, TCustomFilterDlg::kCombo);
    altKey(L'd');
    hideByKey = IsDlgButtonChecked(hwnd, TCustomFilterDlg::kRbNeg) == BST_CHECKED;
    altKey(L's');
    showByKey = IsDlgButtonChecked(hwnd, TCustomFilterDlg::kRbPos) == BST_CHECKED;
    altKey(L'f');
    HWND focus = GetFocus();
    filterByKey = focus == combo || GetParent(focus) == combo;
    helpMarked = TextOf(GetDlgItem(hwnd, TCustomFilterDlg::kHelp)) == L"&Help";
    SendMessageW(GetDlgItem(hwnd, IDCANCEL), BM_CLICK, 0, 0);
  });
  EXPECT_FALSE(dialog.ShowModal(nullptr, nullptr));
  EXPECT_TRUE(hideByKey);
  EXPECT_TRUE(showByKey);
  EXPECT_TRUE(filterByKey);
  EXPECT_TRUE(helpMarked);
}

TEST_F(CustomFilterDialog, AnEmptyTextClearsTheFilterAndLeavesTheHistory) {
  TCustomFilterDlg dialog(registry_);
  dialog.Prefill(u"*.log", false);
  ModalDriver driver([&](HWND hwnd) {
    SetWindowTextW(GetDlgItem(hwnd, TCustomFilterDlg::kCombo), L"");
    // Prefill chose showing matches, so HideMatches() can only turn true by reading the buttons
    // when OK is clicked.
    CheckRadioButton(hwnd, TCustomFilterDlg::kRbPos, TCustomFilterDlg::kRbNeg, TCustomFilterDlg::kRbNeg);
    SendMessageW(GetDlgItem(hwnd, IDOK), BM_CLICK, 0, 0);
  });
  // An empty text is still an accepted answer: the true here is what tells "clear the filter" from
  // Cancel, which returns false.
  ASSERT_TRUE(dialog.ShowModal(nullptr, nullptr));
  EXPECT_EQ(dialog.Result(), u"");
  EXPECT_TRUE(dialog.HideMatches());
  EXPECT_EQ(LoadFilterHistory(registry_), history_);
}

}  // namespace
}  // namespace qel
