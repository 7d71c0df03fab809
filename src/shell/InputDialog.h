#pragma once
// TInputDlg: a one-line text input with a prompt above it, used to name things. OK is
// enabled exactly while the edit holds at least one character (a space counts). GUI
// thread only.
#include <windows.h>

#include <string>

#include "win/Looks.h"
#include "win/CodeDialog.h"

namespace qel {

class TInputDlg final : private CodeDialog {
 public:
  static constexpr int kEdit1 = 100;
  static constexpr int kLabel1 = 101;
  static constexpr int kPicture = 102;
  static constexpr int kClientWidth = 337;
  static constexpr int kClientHeight = 137;
  static constexpr int kTopPanelHeight = 56;
  static constexpr int kBottomPanelHeight = 41;

  // With `allowEmpty` OK takes an empty text too (else it waits for one).
  TInputDlg(std::wstring caption, std::wstring prompt, std::wstring text, bool allowEmpty = false)
      : caption_(std::move(caption)), prompt_(std::move(prompt)), text_(std::move(text)), allowEmpty_(allowEmpty) {}
  // True on OK; Text() is then the edit's text, unchanged.
  bool ShowModal(HWND owner, HFONT font);
  const std::wstring& Text() const { return text_; }

 private:
  void OnInitDialog() override;
  bool OnCommand(int id, int code) override;
  INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) override;
  void UpdateOk();
  void PlaceLabel(HWND label);

  std::wstring caption_;
  std::wstring prompt_;
  std::wstring text_;
  bool allowEmpty_ = false;
  ColourBrush top_;
};

// Shows the dialog owned by `owner` in `font`: the title as caption, the prompt, `text`
// in the edit. True and the edited text on OK; false (and `text` unchanged) otherwise.
bool InputText(HWND owner, const std::wstring& title, const std::wstring& prompt, std::wstring& text,
               HFONT font = nullptr, bool allowEmpty = false);

}  // namespace qel
