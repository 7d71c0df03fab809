#pragma once
// The file-open and file-save dialogs: thin layers over the platform's common file
// dialogs. One of each serves the whole process; its settings stay from one use to the
// next. GUI thread only.
#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

namespace qel {

class TVistaDialog {
 public:
  virtual ~TVistaDialog() = default;

  // None: the foreground window.
  HWND owner = nullptr;
  std::wstring defaultExt;
  // "description|pattern" pairs.
  std::wstring filter;
  int filterIndex = 1;
  std::wstring initialDir;
  std::wstring fileName;
  // Empty: the platform's "Open" or "Save As".
  std::wstring title;
  bool allowMultiSelect = false;
  bool overwritePrompt = false;
  bool fileMustExist = false;
  std::vector<std::wstring> files;

  // True when the user confirmed; fileName (and files) then hold the choice.
  virtual bool Execute() = 0;

 protected:
  // The structure both dialogs fill; `buffer` holds the initial file name and receives
  // the result.
  OPENFILENAMEW Prepare(std::wstring& buffer, std::wstring& filterText, bool open) const;
};

class TVistaOpenDialog final : public TVistaDialog {
 public:
  bool Execute() override;
};

class TVistaSaveDialog final : public TVistaDialog {
 public:
  bool Execute() override;
};

// The process's dialogs.
TVistaOpenDialog& OpenDialog();
TVistaSaveDialog& SaveDialog();

}  // namespace qel
