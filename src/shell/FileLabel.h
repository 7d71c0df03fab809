#pragma once
// TFileLabel: a label that shows a long path shortened to its width (the drive, "...",
// and as many folders next to the last part as fit), with a menu to copy the path or
// open its location. Its window text is the text it shows. GUI thread only.
#include <windows.h>

#include <string>

#include "shell/FileLabelText.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace qel {

class TFileLabel final : public Window {
 public:
  static constexpr const wchar_t* kClassName = L"TFileLabel";
  // The commands of the label's own menu.
  static constexpr UINT kCmdCopy = 1;
  static constexpr UINT kCmdOpenLocation = 2;

  bool Create(HWND parent, const RECT& bounds, HFONT font);

  void SetFileName(const std::wstring& fileName);
  void SetSeparator(const std::wstring& separator);
  void SetDirection(FileLabelDirection direction);
  void SetFont(HFONT font);
  // A menu of the caller's: the label then shows it instead of its own.
  void SetPopupMenu(HMENU menu) { popupMenu_ = menu; }

  const std::wstring& FileName() const { return fileName_; }
  const std::wstring& ShownText() const { return shown_; }
  bool IsShortened() const { return shown_ != fileName_; }

  // The label's own menu ("Copy", "Open Location") when it has no menu of the caller's
  // and its file name names an existing folder or file; none otherwise.
  unique_hmenu ContextMenu() const;
  // Copy puts the file name on the clipboard as text; Open Location opens a folder in
  // the shell, or shows a file selected in a new shell window.
  void RunCommand(UINT command);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Relayout();
  void Paint();
  void ShowContextMenu(POINT screen);

  std::wstring fileName_;
  std::wstring separator_ = L"\\";
  FileLabelDirection direction_ = FileLabelDirection::drFromLeft;
  HFONT font_ = nullptr;
  HMENU popupMenu_ = nullptr;
  std::wstring shown_;
};

}  // namespace qel
