#pragma once
// TOptionsDlg: "Options", the settings on five pages (General, Tabs, View, Context Menus,
// Advanced). It only shows the values it is given and hands back what the user chose;
// the main window writes the choices into its settings and follows them at once. The
// page shown last is shown again at the next opening, for the life of the process.
// GUI thread only.
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

#include "settings/OptionsRules.h"
#include "win/CodeDialog.h"
#include "win/Handles.h"
#include "win/Looks.h"

namespace qel {

class TOptionsDlg final : private CodeDialog {
 public:
  // Control ids, for the keyboard and for programs that drive the dialog. The pages'
  // controls are children of their pages.
  enum ControlId : int {
    kPC = 200,
    kHelp,
    // General
    kEdTabFolder = 210,
    kButBrowse,
    kImage1,
    kEdHistory,
    kUdHistory,
    kHistoryFullPaths,
    kAlwaysClearHistory,
    kMouseAppCommand,
    kRestoreWindows,
    kAlwaysSave,
    kAskReuse,
    // Tabs
    kRbTabClose = 230,
    kRbTabDupe,
    kRbTabNew,
    kRbHostSelFolder,
    kRbHostNewTab,
    kTB,
    // View
    kTabIcons = 250,
    kTabCloseButtons,
    kBreadcrumbIcons,
    kUseGlass,
    kVMCombo,
    kIconCombo,
    kBack,  // the toolbar boxes: Back, Forward, Up, History
    kForward,
    kUp,
    kHistory,
    kIBack,  // their pictures, in the same order
    kIForward,
    kIUp,
    kIHistory,
    kThemeCombo,
    // Context Menus
    kCMTab = 270,
    kCMNewWindow,
    kCMClose,
    kCMFav,
    // Advanced
    kAdvFolderContext = 280,
  };
  static constexpr int kClientWidth = 377;
  static constexpr int kClientHeight = 360;
  static constexpr int kPageCount = 5;

  struct Input {
    OptionsChoices choices;
    // The start folder (none: its stored text did not parse, or Computer) and the text
    // shown for it when there is none.
    LPCITEMIDLIST startFolder = nullptr;
    std::wstring startFolderText;
    // Both shell verb keys exist now.
    bool advanced = false;
    // "&Don't ask again" kept an answer to "Use Existing Window?".
    bool reuseAnswerKept = false;
    bool win7OrLater = false;
    // The button bar's images; Back, Forward, Up and History are copied from it.
    HIMAGELIST buttonImages = nullptr;
    HFONT font = nullptr;
  };

  explicit TOptionsDlg(Input input);
  ~TOptionsDlg() override;

  // True on OK; the results below then hold the user's choices.
  bool ShowModal(HWND owner);
  const OptionsChoices& Choices() const { return choices_; }
  bool Advanced() const { return advanced_; }
  // The kept answer is to be forgotten: the question comes again.
  bool AskReuseAgain() const { return askReuseAgain_; }
  // Whether the user browsed to another start folder, and that folder.
  bool FolderChosen() const { return folderChosen_; }
  unique_pidl TakeFolder() { return std::move(folder_); }

 private:
  void OnInitDialog() override;
  bool OnCommand(int id, int code) override;
  INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) override;
  // Ctrl+Tab and Ctrl+PageDown show the next page, with Shift or PageUp the one before.
  bool OnDialogKey(const MSG& msg) override;
  static INT_PTR CALLBACK PageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp) noexcept;

  HWND MakePage(const wchar_t* title);
  HWND Add(HWND page, const wchar_t* className, const std::wstring& text, DWORD style, int x, int y, int width,
           int height, int id, DWORD exStyle = 0);
  HWND Label(HWND page, const std::wstring& text, int x, int y, int width = 0);
  HWND KeyLabel(HWND page, const std::wstring& text, int x, int y);
  HWND CheckBox(HWND page, const std::wstring& text, int x, int y, int id, int width = 330, int height = 20);
  HWND Picture(HWND page, HICON icon, int x, int y, int id);
  int TextWidth(const std::wstring& text) const;
  void BuildGeneral();
  void BuildTabs();
  void BuildView();
  void BuildContextMenus();
  void BuildAdvanced();
  void Fill();
  void ShowPage(int index);
  void ShowFolder();
  void butBrowseClick();
  void ReadChoices();
  HWND Control(int id) const;
  bool Checked(int id) const;
  void Check(int id, bool on);

  Input input_;
  OptionsChoices choices_;
  bool advanced_ = false;
  bool askReuseAgain_ = false;
  unique_pidl folder_;
  bool folderChosen_ = false;
  std::vector<HWND> pages_;
  std::vector<unique_hicon> icons_;
  unique_hicon folderIcon_;
  ColourBrush page_;
  ColourBrush band_;
};

}  // namespace qel
