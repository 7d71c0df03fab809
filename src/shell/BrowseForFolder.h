#pragma once
// TryNewBrowseForFolderDialog: the system's folder browser (SHBrowseForFolder) with the
// program's placement, caption, preselection and status line. It runs modally and tells
// whether a folder was chosen, with its path and its item ID list bytes. GUI thread only.
#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace qel {

// The dialog's options, in this bit order.
enum BrowseOption : uint32_t {
  odBrowseForComputer = 1u << 0,
  odOnlyDirectory = 1u << 1,
  odOnlyPrinters = 1u << 2,
  odNoBelowDomain = 1u << 3,
  odSystemAncestorsOnly = 1u << 4,
  odFileSystemDirectoryOnly = 1u << 5,
  odStatusAvailable = 1u << 6,
  odIncludeFiles = 1u << 7,
  odIncludeUrls = 1u << 8,
  odEditBox = 1u << 9,
  odNewDialogStyle = 1u << 10,
  odShareable = 1u << 11,
};

enum class FolderDialogPosition { fpDefault, fpScreenCenter, fpFormCenter, fpTopLeft, fpTopRight, fpBottomLeft, fpBottomRight };

// The special folder at the top of the tree; fdRootFolder is the desktop, no root.
enum class FolderDialogRoot {
  fdRootFolder, fdRecycleBin, fdControlPanel, fdDesktop, fdDesktopDirectory, fdMyComputer, fdFonts, fdNetHood,
  fdNetWork, fdPersonal, fdPrinters, fdPrograms, fdRecent, fdSendTo, fdStartMenu, fdStartup, fdTemplates,
};

// A shell older than version 4.0.
struct ShellNotCompatible : std::runtime_error {
  ShellNotCompatible() : std::runtime_error("Shell not compatible with BrowseForFolder") {}
};

class TryNewBrowseForFolderDialog {
 public:
  // In: a folder path to preselect. Out, on success: the chosen folder's path (unchanged
  // when the chosen item has none).
  std::wstring Directory;
  // Preselected when Directory is empty: item ID list bytes, terminator included.
  std::string InitialPidl;
  std::wstring Title;          // the instruction line inside the dialog
  std::wstring DialogCaption;  // the window caption; empty keeps the system's
  uint32_t Options = odStatusAvailable | odNewDialogStyle;
  FolderDialogPosition Position = FolderDialogPosition::fpDefault;
  FolderDialogRoot RootDirectory = FolderDialogRoot::fdRootFolder;
  // Shown on the status line instead of the selected folder's path.
  std::wstring StatusText;
  // Succeed also when the chosen item has no file-system path (Control Panel).
  bool AcceptPIDL = false;
  // The font the status line's path is shortened with; none: the status line's own.
  HFONT MeasureFont = nullptr;
  // Results: the chosen item's display name and item ID list bytes.
  std::wstring DisplayName;
  std::string ChosenPidl;

  std::function<void()> OnInitialized;
  std::function<void(const std::wstring& path)> OnChange;
  // False keeps OK disabled for that folder.
  std::function<bool(const std::wstring& path)> OnAcceptChange;

  // Throws ShellNotCompatible for a shell older than 4.0; otherwise true when a folder
  // was chosen. `owner`'s top-level window owns the dialog (none: the active window,
  // else the one with the focus).
  bool Execute(HWND owner);

  // For the dialog's callback.
  void Initialized(HWND dialog);
  void SelectionChanged(HWND dialog, LPCITEMIDLIST folder);
  void Place(HWND dialog);

 private:
  void SetStatus(HWND dialog, const std::wstring& path);
  HWND owner_ = nullptr;
  // The path of the folder selected last; empty for one without a path.
  std::wstring current_;
};

// The browser as the options dialog asks for it: returns whether a folder was chosen,
// with its path (empty for an item without one) and its item ID list bytes.
bool BrowseForFolder(HWND owner, const std::wstring& instruction, const std::wstring& caption,
                     const std::wstring& initialDirectory, const std::string& initialPidl, bool acceptPidl,
                     bool newDialogStyle, std::wstring& path, std::string& pidlBytes, HFONT measureFont = nullptr);

// The system shell's version as major * 100 + minor (4.71 is 471); 0 when unknown.
int ShellVersion();

}  // namespace qel
