// The one-line input dialog, shown modally and driven through its controls.
#include <windows.h>

#include <gtest/gtest.h>

#include "../../support/ModalDialog.h"
#include "shell/InputDialog.h"

namespace qel {
namespace {

using test::ModalDriver;

// Opens the dialog through InputText and works its controls from a callback while it is up.
// InputText returns only once the dialog has closed, so each driver is set up before the call, and
// its callback must end by pressing OK or Cancel. What the callback sees goes into captured locals
// that are checked after the return, when the dialog's windows no longer exist.
std::wstring TextOf(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 255);
  return text;
}

RECT ClientOf(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

TEST(InputDialog, OkIsEnabledExactlyWhileTheEditHoldsACharacter) {
  std::wstring text;
  // Each flag starts as the opposite of what is expected, so a callback that never ran cannot
  // pass.
  bool okAtStart = true, okWithSpace = false, okEmptiedAgain = true;
  std::wstring caption;
  RECT client{};
  ModalDriver driver([&](HWND dialog) {
    caption = TextOf(dialog);
    client = ClientOf(dialog);
    HWND edit = GetDlgItem(dialog, TInputDlg::kEdit1);
    HWND ok = GetDlgItem(dialog, IDOK);
    okAtStart = IsWindowEnabled(ok);
    // A sent message is handled before SendMessageW returns, and the edit tells its parent about
    // the change within it, so the button's state can be read on the next line.
    SendMessageW(edit, WM_CHAR, L' ', 0);
    okWithSpace = IsWindowEnabled(ok);
    SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    okEmptiedAgain = IsWindowEnabled(ok);
    // Enter while OK is disabled leaves the dialog open.
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindowVisible(dialog));
    SendMessageW(edit, WM_CHAR, L' ', 0);
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
  EXPECT_TRUE(InputText(nullptr, L"Add Favorite", L"Name of the new favorite:", text));
  EXPECT_TRUE(driver.Drove());
  EXPECT_EQ(caption, L"Add Favorite");
  EXPECT_EQ(client.right, TInputDlg::kClientWidth);
  EXPECT_EQ(client.bottom, TInputDlg::kClientHeight);
  EXPECT_FALSE(okAtStart);
  EXPECT_TRUE(okWithSpace);
  EXPECT_FALSE(okEmptiedAgain);
  EXPECT_EQ(text, L" ") << "the text comes back unchanged, spaces and all";
}

TEST(InputDialog, OkReturnsTheEditedTextAndCancelChangesNothing) {
  std::wstring text = L"Projects";
  std::wstring prompt;
  bool okAtStart = false;
  ModalDriver edit([&](HWND dialog) {
    prompt = TextOf(GetDlgItem(dialog, TInputDlg::kLabel1));
    okAtStart = IsWindowEnabled(GetDlgItem(dialog, IDOK));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, TInputDlg::kEdit1)), L"Projects");
    // Setting the text from outside also notifies the dialog. The ampersand must come back as
    // typed, not as a mnemonic mark.
    SetWindowTextW(GetDlgItem(dialog, TInputDlg::kEdit1), L"Work & Play");
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
  EXPECT_TRUE(InputText(nullptr, L"Rename", L"New name:", text));
  EXPECT_TRUE(okAtStart);
  EXPECT_EQ(prompt, L"New name:");
  EXPECT_EQ(text, L"Work & Play");

  ModalDriver cancel([&](HWND dialog) {
    SetWindowTextW(GetDlgItem(dialog, TInputDlg::kEdit1), L"changed");
    SendMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  });
  EXPECT_FALSE(InputText(nullptr, L"Rename", L"New name:", text));
  EXPECT_TRUE(cancel.Drove());
  // The text still holds the first dialog's result: "changed" was in the edit, but Cancel does not
  // copy it out.
  EXPECT_EQ(text, L"Work & Play");
}

TEST(InputDialog, IsCentredOnItsOwner) {
  HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 700, 500, nullptr,
                               nullptr, nullptr, nullptr);
  RECT ownerRect{}, dialogRect{};
  GetWindowRect(owner, &ownerRect);
  std::wstring text;
  ModalDriver driver([&](HWND dialog) {
    // Taken while the dialog is open, since its rectangle cannot be read after InputText returns.
    GetWindowRect(dialog, &dialogRect);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
  });
  InputText(owner, L"Title", L"Prompt", text);
  DestroyWindow(owner);
  int ownerCentre = (ownerRect.left + ownerRect.right) / 2, dialogCentre = (dialogRect.left + dialogRect.right) / 2;
  // Halving whole pixels rounds, so centres may differ by one. An owner 700 wide at 100 spans 100
  // to 800 and has its centre at 450.
  EXPECT_NEAR(dialogCentre, ownerCentre, 1);
  EXPECT_NEAR((dialogRect.top + dialogRect.bottom) / 2, (ownerRect.top + ownerRect.bottom) / 2, 1);
}

}  // namespace
}  // namespace qel
