#include "shell/InputDialog.h"

#include <algorithm>

#include "win/Handles.h"

namespace qel {
namespace {

// The extra character holds the terminator that GetWindowTextW writes, and the second resize drops
// it: "abc" gets a buffer of 4 and ends at size 3.
std::wstring WindowTextOf(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
  return text;
}

// The program's own icon at `side` pixels, else the system's question mark.
HICON Picture(int side) {
  if (HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, side, side,
                                                 LR_SHARED)))
    return icon;
  return LoadIconW(nullptr, IDI_QUESTION);
}

}  // namespace

bool TInputDlg::ShowModal(HWND owner, HFONT font) {
  return RunModal(owner, caption_, kClientWidth, kClientHeight, font) == IDOK;
}

void TInputDlg::OnInitDialog() {
  HWND picture = AddControl(L"STATIC", L"", SS_ICON | SS_REALSIZEIMAGE, 12, 12, 32, 32, kPicture);
  SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(Picture(Scale().Size(32))), 0);
  PlaceLabel(AddControl(L"STATIC", prompt_, SS_LEFT | SS_NOPREFIX, 50, 4, 280, 48, kLabel1));
  HWND edit = AddControl(L"EDIT", text_, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, 36, 70, 269, 21, kEdit1,
                         WS_EX_CLIENTEDGE);
  const int buttonTop = kClientHeight - kBottomPanelHeight + 8;
  AddControl(L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, kClientWidth - 164, buttonTop, 75, 25, IDOK);
  AddControl(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, kClientWidth - 83, buttonTop, 75, 25, IDCANCEL);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  UpdateOk();
  ApplyDialogLook(hwnd(), CurrentPalette());
}

// The prompt wraps within 280 by 48 pixels and is centred vertically in that box.
void TInputDlg::PlaceLabel(HWND label) {
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, Font());
  const DpiScale scale = Scale();
  const int boxHeight = scale.Size(48);
  RECT box{0, 0, scale.Size(280), 0};
  DrawTextW(dc, prompt_.c_str(), static_cast<int>(prompt_.size()), &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  int height = std::min<int>(box.bottom, boxHeight);
  SetWindowPos(label, nullptr, scale.Size(50), scale.Size(4) + (boxHeight - height) / 2, scale.Size(280), height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TInputDlg::UpdateOk() { EnableWindow(Item(IDOK), allowEmpty_ || GetWindowTextLengthW(Item(kEdit1)) > 0); }

bool TInputDlg::OnCommand(int id, int code) {
  if (id == kEdit1 && code == EN_CHANGE) {
    UpdateOk();
    return true;
  }
  if (id == IDOK) {
    // Enter reaches here even while OK is disabled.
    if (!IsWindowEnabled(Item(IDOK))) return true;
    // Read before End, because Text() returns this member and not the edit.
    text_ = WindowTextOf(Item(kEdit1));
    End(IDOK);
    return true;
  }
  return false;
}

// A white top panel (the look's page colour) with a line below it; the rest in the
// dialog's own colour.
INT_PTR TInputDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) {
  switch (msg) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wp);
      RECT client{};
      GetClientRect(hwnd(), &client);
      const int panel = Scale().Size(kTopPanelHeight);
      const int below = panel + Scale().Line(1);
      RECT top{0, 0, client.right, panel};
      RECT line{0, panel, client.right, below};
      RECT rest{0, below, client.right, client.bottom};
      const Palette& palette = CurrentPalette();
      auto fill = [dc](const RECT& rect, uint32_t colour) {
        unique_hbrush brush(CreateSolidBrush(ColorRefOf(colour)));
        FillRect(dc, &rect, brush.get());
      };
      fill(top, palette.dialogBackground);
      fill(line, palette.dialogLine);
      fill(rest, palette.dialogBand);
      handled = true;
      return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
      int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
      if (id != kLabel1 && id != kPicture) return 0;
      handled = true;
      const Palette& palette = CurrentPalette();
      return reinterpret_cast<INT_PTR>(
          top_.Answer(reinterpret_cast<HDC>(wp), palette.dialogBackground, palette.dialogText));
    }
    default:
      return 0;
  }
}

bool InputText(HWND owner, const std::wstring& title, const std::wstring& prompt, std::wstring& text, HFONT font,
               bool allowEmpty) {
  TInputDlg dialog(title, prompt, text, allowEmpty);
  if (!dialog.ShowModal(owner, font)) return false;
  text = dialog.Text();
  return true;
}

}  // namespace qel
