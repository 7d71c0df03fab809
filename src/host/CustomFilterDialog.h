#pragma once
// TCustomFilterDlg: "Custom Filter", where the user types file masks for the active tab
// and chooses whether matching files are shown alone or hidden. Its combo box offers the
// filter history (most recent first) and completes a typed text from it. On OK the text
// is normalised (txt -> *.txt) and, when not empty, goes to the top of the history,
// which is saved at once. GUI thread only.
#include <windows.h>

#include <wrl/client.h>

#include <string>
#include <vector>

#include "win/CodeDialog.h"

namespace qel {

class Registry;

class TCustomFilterDlg final : private CodeDialog {
 public:
  // Control ids, for the keyboard and for programs that drive the dialog.
  static constexpr int kCombo = 100;
  static constexpr int kRbPos = 101;
  static constexpr int kRbNeg = 102;
  static constexpr int kHelp = 103;
  static constexpr int kClientWidth = 360;
  static constexpr int kClientHeight = 174;

  // Reads the history; the registry also receives it when OK saves it.
  explicit TCustomFilterDlg(Registry& registry);

  // The text and mode shown when the dialog opens; a history entry equal to the text is
  // the combo's selection.
  void Prefill(const std::u16string& text, bool hide);
  // True on OK: Result() and HideMatches() then hold the choice.
  bool ShowModal(HWND owner, HFONT font);
  const std::u16string& Result() const { return result_; }
  bool HideMatches() const { return hide_; }
  const std::vector<std::u16string>& History() const { return history_; }

 private:
  void OnInitDialog() override;
  bool OnCommand(int id, int code) override;
  INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) override;
  void SuggestFromHistory(HWND combo);
  void Accept();

  Registry& registry_;
  std::vector<std::u16string> history_;
  std::u16string result_;
  bool hide_ = false;
  // The suggestion list attached to the combo's edit, kept while the dialog lives.
  Microsoft::WRL::ComPtr<IUnknown> suggestions_;
};

}  // namespace qel
