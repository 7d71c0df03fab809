// The main window's shell view commands: the Edit and View menus with their state rules,
// the tab menu's pane items, the hidden shortcut menu and FormShortCut, which together
// make the window's keyboard map, and the command handlers. Every command acts on the
// active tab's frame, except the tab menu's, which act on the tab whose menu was opened.
#include <windows.h>

#include <optional>
#include <string>

#include "app/AppContext.h"
#include "app/Commands.h"
#include "app/KeyboardMap.h"
#include "app/MainWindow.h"
#include "app/ViewMenus.h"
#include "host/ViewCommands.h"
#include "shell/Helpers.h"

namespace qel {
namespace {

uint8_t CurrentModifiers() {
  uint8_t modifiers = 0;
  if (GetKeyState(VK_SHIFT) < 0) modifiers |= kShift;
  if (GetKeyState(VK_CONTROL) < 0) modifiers |= kCtrl;
  if (GetKeyState(VK_MENU) < 0) modifiers |= kAlt;
  return modifiers;
}

bool IsTextBoxClass(const std::wstring& className) {
  return className == L"Edit" || className == L"TQelAeroEdit" || className.rfind(L"RichEdit", 0) == 0;
}

MenuSystem ThisSystem() { return {App().isWin7OrLater, App().isWin8OrLater}; }

}  // namespace

void TEHostClientWin::BuildViewCommandMenus() {
  editPopup_.reset(CreatePopupMenu());
  BuildEditMenu(editPopup_.get());
  viewPopup_.reset(CreatePopupMenu());
  viewModeItems_ = BuildViewMenu(viewPopup_.get(), ThisSystem());
  if (tabPopup_) AppendTabMenuPaneItems(tabPopup_.get(), ThisSystem());
  hiddenPopup_.reset(CreatePopupMenu());
  BuildHiddenMenu(hiddenPopup_.get(), ThisSystem());

  commands_[kCmdUndo] = [this] { Undo1Click(); };
  commands_[kCmdRedo] = [this] { redo1Click(); };
  commands_[kCmdCut] = [this] { Cut1Click(); };
  commands_[kCmdCopy] = [this] { Copy1Click(); };
  commands_[kCmdPaste] = [this] { Paste1Click(); };
  commands_[kCmdPasteShortcut] = [this] { PasteShortcut1Click(); };
  commands_[kCmdDelete] = [this] { Delete1Click(); };
  commands_[kCmdRename] = [this] { Rename1Click(); };
  commands_[kCmdProperties] = [this] { properties1Click(); };
  commands_[kCmdFolderProperties] = [this] { FolderProperties1Click(); };
  commands_[kCmdSelectAll] = [this] { SelectAll1Click(); };
  commands_[kCmdInvertSelection] = [this] { InvertSelection1Click(); };
  for (unsigned command = kCmdViewAuto; command <= kCmdViewContent; ++command)
    commands_[command] = [this, mode = ViewModeOfCommand(command)] { Auto1Click(mode); };
  commands_[kCmdRefresh] = [this] { Refresh1Click(); };
  commands_[kCmdBack] = [this] { Back1Click(); };
  commands_[kCmdForward] = [this] { Forward1Click(); };
  commands_[kCmdUp] = [this] { Up1Click(); };
  commands_[kCmdPreviewPane] = [this] { PreviewPane1Click(); };
  commands_[kCmdDetailsPane] = [this] { DetailsPane1Click(); };
  commands_[kCmdPreviewPane3] = [this] { PreviewPane3Click(); };
  commands_[kCmdDetailsPane3] = [this] { DetailsPane3Click(); };
}

void TEHostClientWin::OnInitMenuPopup(HMENU menu) {
  if (!menu) return;
  if (menu == editPopup_.get()) {
    EditPopupPopup();
  } else if (menu == viewPopup_.get()) {
    ViewPopupPopup();
  } else if (menu == tabPopup_.get()) {
    TExplorerHost* host = HostOfTab(TabFromMenuTag());
    UpdateTabMenuPaneItems(menu, host && host->FPreviewPane, host && host->FDetailsPane);
  }
}

void TEHostClientWin::EditPopupPopup() {
  ApplyEditMenuState(editPopup_.get(), ComputeEditMenuState(ReadEditMenuInput(ActiveHost(), App().englishUI)));
}

void TEHostClientWin::ViewPopupPopup() {
  TExplorerHost* host = ActiveHost();
  if (!host) return;
  int index = tabStrip_.IndexOfTab(tabStrip_.TabOfExplorerHost(host));
  ViewMenuState state;
  state.viewMode = host->ViewMode();
  state.previousTab = index > 0;
  state.nextTab = index >= 0 && index < tabStrip_.TabCount() - 1;
  state.previewPane = host->FPreviewPane;
  state.detailsPane = host->FDetailsPane;
  UpdateViewMenu(viewPopup_.get(), viewModeItems_, state, ThisSystem());
}

// --- Keyboard ---

bool TEHostClientWin::TranslateShortcut(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  if (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd)) return false;
  KeyChord chord{static_cast<uint16_t>(msg.wParam), CurrentModifiers()};
  std::optional<unsigned> command = HiddenShortcutCommand(chord);
  if (command && HiddenItemEnabled(hiddenPopup_.get(), *command)) {
    OnCommand(*command);
    return true;
  }
  return FormShortCut(chord);
}

FocusPlace TEHostClientWin::FocusPlaceNow() const {
  HWND focus = GetFocus();
  if (!focus || (focus != hwnd() && !IsChild(hwnd(), focus))) return FocusPlace::Elsewhere;
  // A name being edited inside a view is IsEditingName's.
  for (const auto& host : hosts_)
    if (host->hwnd() && IsChild(host->hwnd(), focus)) return FocusPlace::Elsewhere;
  HWND parent = GetParent(focus);
  if (IsTextBoxClass(WindowClassName(focus)) || (parent && IsTextBoxClass(WindowClassName(parent))))
    return FocusPlace::OtherTextBox;
  return FocusPlace::Elsewhere;
}

bool TEHostClientWin::FormShortCut(KeyChord chord) {
  TExplorerHost* host = ActiveHost();
  ShortcutContext context{host && IsEditingName(*host), FocusPlaceNow()};
  ShortcutDecision decision = DecideShortcut(chord, context);
  switch (decision.action) {
    case ShortcutAction::None: break;
    case ShortcutAction::HelpTopics: HelpTopics1Click(); break;
    case ShortcutAction::Back: Back1Click(); break;
    case ShortcutAction::Delete: Delete1Click(); break;
    // Ctrl+Enter in the address and search boxes belongs to those boxes' own commands.
    case ShortcutAction::OpenAddressInNewTab:
    case ShortcutAction::RunSearchInNewTab: break;
    case ShortcutAction::OpenInNewTab: OpenInNewTab1Click(); break;
    case ShortcutAction::Copy: Copy1Click(); break;
    case ShortcutAction::Cut: Cut1Click(); break;
    case ShortcutAction::Paste: Paste1Click(); break;
    case ShortcutAction::Undo: Undo1Click(); break;
    case ShortcutAction::HideUnderlines: HideUnderlines(); break;
    case ShortcutAction::FolderProperties: FolderProperties1Click(); break;
    case ShortcutAction::Properties:
      HideUnderlines();
      properties1Click();
      break;
    case ShortcutAction::ForwardToFocus:
      // Straight to the list or tree, so that nothing on the way takes the arrows.
      if (HWND focus = GetFocus()) SendMessageW(focus, WM_KEYDOWN, chord.key, 0);
      break;
  }
  return decision.handled;
}

void TEHostClientWin::HideUnderlines() {
  if (buttonBar_.hwnd()) buttonBar_.HideUnderlines();
}

// --- Handlers ---

void TEHostClientWin::OnActiveHost(void (*command)(TExplorerHost&)) {
  if (TExplorerHost* host = ActiveHost()) command(*host);
}

void TEHostClientWin::Back1Click() {
  HideUnderlines();
  OnActiveHost(GoBack);
}

void TEHostClientWin::Forward1Click() {
  HideUnderlines();
  OnActiveHost(GoForward);
}

void TEHostClientWin::Up1Click() {
  HideUnderlines();
  OnActiveHost(GoUp);
}

void TEHostClientWin::Cut1Click() {
  if (TExplorerHost* host = ActiveHost()) InvokeVerb(*host, "cut");
}

void TEHostClientWin::Copy1Click() {
  if (TExplorerHost* host = ActiveHost()) InvokeVerb(*host, "copy");
}

void TEHostClientWin::Paste1Click() {
  if (TExplorerHost* host = ActiveHost()) InvokeVerb(*host, "paste");
}

void TEHostClientWin::PasteShortcut1Click() {
  if (TExplorerHost* host = ActiveHost()) InvokeVerb(*host, "pastelink");
}

void TEHostClientWin::Delete1Click() {
  if (TExplorerHost* host = ActiveHost()) InvokeVerb(*host, "delete");
}

void TEHostClientWin::properties1Click() {
  if (TExplorerHost* host = ActiveHost()) InvokeVerb(*host, "properties");
}

void TEHostClientWin::Rename1Click() { OnActiveHost(RenameSelection); }
void TEHostClientWin::Undo1Click() { OnActiveHost(UndoLast); }
void TEHostClientWin::redo1Click() { OnActiveHost(RedoLast); }

void TEHostClientWin::FolderProperties1Click() {
  HideUnderlines();
  OnActiveHost(ShowFolderProperties);
}

void TEHostClientWin::Refresh1Click() { OnActiveHost(RefreshView); }
void TEHostClientWin::SelectAll1Click() { OnActiveHost(SelectAllItems); }
void TEHostClientWin::InvertSelection1Click() { OnActiveHost(InvertSelection); }

void TEHostClientWin::Auto1Click(int mode) {
  if (TExplorerHost* host = ActiveHost()) host->SetViewMode(mode);
}

void TEHostClientWin::PreviewPane1Click() {
  HideUnderlines();
  if (TExplorerHost* host = ActiveHost()) ToggleViewPane(*host, ViewPane::Preview);
}

void TEHostClientWin::DetailsPane1Click() {
  HideUnderlines();
  if (TExplorerHost* host = ActiveHost()) ToggleViewPane(*host, ViewPane::Details);
}

void TEHostClientWin::PreviewPane3Click() {
  if (TExplorerHost* host = HostOfTab(TabFromMenuTag())) ToggleViewPane(*host, ViewPane::Preview);
}

void TEHostClientWin::DetailsPane3Click() {
  if (TExplorerHost* host = HostOfTab(TabFromMenuTag())) ToggleViewPane(*host, ViewPane::Details);
}

}  // namespace qel
