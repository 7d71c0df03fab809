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
#include "shell/ChildWindows.h"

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

}  // namespace

// Every handler has its case: a handler added to the command table without one does not
// build. `id` is the item that ran it (the view modes share one handler).
void TEHostClientWin::RunCommand(CommandHandler handler, unsigned id) {
  using H = CommandHandler;
  switch (handler) {
    case H::kNone: return;
    case H::kNewTab: windowTabs_.NewTab(); return;
    case H::kDuplicateTab: windowTabs_.DuplicateTab(tabStrip_.SelectedTab()); return;
    case H::kDuplicateMenuTab: windowTabs_.DuplicateTab(windowTabs_.MenuTab()); return;
    case H::kCloseTab: windowTabs_.CloseSelectedTab(); return;
    case H::kCloseMenuTab:
      if (TQelAeroTab* tab = windowTabs_.MenuTab()) windowTabs_.CloseTab(*tab);
      return;
    case H::kUndoCloseTab: windowTabs_.UndoCloseTab(); return;
    case H::kCloseOtherTabs: windowTabs_.CloseOtherTabs(tabStrip_.SelectedTab()); return;
    case H::kCloseOtherTabsThanMenuTab: windowTabs_.CloseOtherTabs(windowTabs_.MenuTab()); return;
    case H::kCloseAllTabs: CloseAllTabs1Click(); return;
    case H::kPreviousTab: windowTabs_.SelectPrevious(); return;
    case H::kNextTab: windowTabs_.SelectNext(); return;
    case H::kOpenTabset: sessions_.OpenTabset1Click(); return;
    case H::kSaveTabset: sessions_.SaveTabset1Click(); return;
    case H::kSaveActiveTab: sessions_.SaveActiveTab1Click(); return;
    case H::kFolderOptions: FolderOptions1Click(); return;
    case H::kOptions: Options1Click(); return;
    case H::kExitAndSaveSession: sessions_.ExitandSaveSession1Click(); return;
    case H::kExit: Close1Click(); return;
    case H::kMenuTabPreviewPane:
      if (TExplorerHost* host = HostOfTab(windowTabs_.MenuTab())) ToggleViewPane(*host, ViewPane::Preview);
      return;
    case H::kMenuTabDetailsPane:
      if (TExplorerHost* host = HostOfTab(windowTabs_.MenuTab())) ToggleViewPane(*host, ViewPane::Details);
      return;
    case H::kClearMenuTabFilter: return filters_.ClearFilter3Click();
    case H::kUndo: return OnActiveHost(UndoLast);
    case H::kRedo: return OnActiveHost(RedoLast);
    case H::kCut: return OnActiveHost([](TExplorerHost& host) { InvokeVerb(host, "cut"); });
    case H::kCopy: return OnActiveHost([](TExplorerHost& host) { InvokeVerb(host, "copy"); });
    case H::kPaste: return OnActiveHost([](TExplorerHost& host) { InvokeVerb(host, "paste"); });
    case H::kPasteShortcut: return OnActiveHost([](TExplorerHost& host) { InvokeVerb(host, "pastelink"); });
    case H::kDelete: return OnActiveHost([](TExplorerHost& host) { InvokeVerb(host, "delete"); });
    case H::kRename: return OnActiveHost(RenameSelection);
    case H::kProperties: return OnActiveHost([](TExplorerHost& host) { InvokeVerb(host, "properties"); });
    case H::kFolderProperties:
      HideUnderlines();
      return OnActiveHost(ShowFolderProperties);
    case H::kSelectAll: return OnActiveHost(SelectAllItems);
    case H::kInvertSelection: return OnActiveHost(InvertSelection);
    case H::kViewMode:
      if (TExplorerHost* host = ActiveHost()) host->SetViewMode(ViewModeOfCommand(id));
      return;
    case H::kRefresh: return OnActiveHost(RefreshView);
    case H::kPreviewPane:
      HideUnderlines();
      return OnActiveHost([](TExplorerHost& host) { ToggleViewPane(host, ViewPane::Preview); });
    case H::kDetailsPane:
      HideUnderlines();
      return OnActiveHost([](TExplorerHost& host) { ToggleViewPane(host, ViewPane::Details); });
    case H::kCustomFilter: return filters_.CustomFilter1Click();
    case H::kFilterShowSelection: return filters_.FilterSelection(false);
    case H::kFilterHideSelection: return filters_.FilterSelection(true);
    case H::kClearFilter: return filters_.ClearFilter1Click();
    case H::kBack:
      HideUnderlines();
      return OnActiveHost(GoBack);
    case H::kForward:
      HideUnderlines();
      return OnActiveHost(GoForward);
    case H::kUp:
      HideUnderlines();
      return OnActiveHost(GoUp);
    case H::kToggleSearch: search_.Toggle(); return;
    case H::kAddressBar: navigation_.ToggleAddressBox(); return;
    case H::kClearHistory: navigation_.ClearHistory(); return;
    case H::kShowFullPaths: navigation_.ToggleFullPaths(); return;
    case H::kAddThisFolder: favourites_.AddThisFolder(); return;
    case H::kAddThisFolderGroup: favourites_.AddThisFolderGroup(); return;
    case H::kEditFavorites: favourites_.EditFavorites(); return;
    case H::kHelpTopics: HelpTopics1Click(); return;
    case H::kAbout: About1Click(); return;
  }
}

void TEHostClientWin::OnInitMenuPopup(HMENU menu) {
  if (!menu) return;
  if (menu == favourites_.Menu()) {
    favourites_.OnPopup();
  } else if (menu == editPopup_.get()) {
    EditPopupPopup();
  } else if (menu == viewPopup_.get()) {
    ViewPopupPopup();
  } else if (menu == tabPopup_.get()) {
    TExplorerHost* host = HostOfTab(windowTabs_.MenuTab());
    UpdateTabMenuPaneItems(menu, host && host->State().FPreviewPane, host && host->State().FDetailsPane);
    UpdateTabMenuFilterItem(menu, host && host->IsFiltered());
  }
}

void TEHostClientWin::EditPopupPopup() {
  ApplyEditMenuState(editPopup_.get(), ComputeEditMenuState(ReadEditMenuInput(ActiveHost(), App().englishUI)));
}

void TEHostClientWin::ViewPopupPopup() {
  TExplorerHost* host = ActiveHost();
  if (!host) return;
  int index = tabs_.SelectedIndex();
  ViewMenuState state;
  state.viewMode = host->ViewMode();
  state.previousTab = index > 0;
  state.nextTab = index >= 0 && index < tabs_.Count() - 1;
  state.previewPane = host->State().FPreviewPane;
  state.detailsPane = host->State().FDetailsPane;
  state.hasSelection = host->SelectionCount() > 0;
  state.filtered = host->IsFiltered();
  UpdateViewMenu(viewPopup_.get(), viewModeItems_, state, {App().isWin7OrLater, App().isWin8OrLater});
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
  for (const auto& [id, host] : windowTabs_.AllHosts())
    if (host->hwnd() && IsChild(host->hwnd(), focus)) return FocusPlace::Elsewhere;
  if (focus == search_.Edit()) return FocusPlace::SearchBox;
  if (navigation_.IsAddressBox(focus)) return FocusPlace::AddressBox;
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
    case ShortcutAction::Back: RunCommand(CommandHandler::kBack, kCmdBack); break;
    case ShortcutAction::Delete: RunCommand(CommandHandler::kDelete, kCmdDelete); break;
    case ShortcutAction::OpenAddressInNewTab: navigation_.SubmitTypedLocationInNewTab(); break;
    case ShortcutAction::RunSearchInNewTab: search_.RunInNewTabFromBox(); break;
    case ShortcutAction::OpenInNewTab: windowTabs_.OpenSelectionInNewTab(); break;
    case ShortcutAction::Copy: RunCommand(CommandHandler::kCopy, kCmdCopy); break;
    case ShortcutAction::Cut: RunCommand(CommandHandler::kCut, kCmdCut); break;
    case ShortcutAction::Paste: RunCommand(CommandHandler::kPaste, kCmdPaste); break;
    case ShortcutAction::Undo: RunCommand(CommandHandler::kUndo, kCmdUndo); break;
    case ShortcutAction::HideUnderlines: HideUnderlines(); break;
    case ShortcutAction::FolderProperties: RunCommand(CommandHandler::kFolderProperties, kCmdFolderProperties); break;
    case ShortcutAction::Properties:
      HideUnderlines();
      RunCommand(CommandHandler::kProperties, kCmdProperties);
      break;
    case ShortcutAction::ForwardToFocus:
      // Straight to the list or tree, so that nothing on the way takes the arrows.
      if (HWND focus = GetFocus()) SendMessageW(focus, WM_KEYDOWN, chord.key, 0);
      break;
  }
  return decision.handled;
}

// --- Handlers ---

void TEHostClientWin::OnActiveHost(void (*command)(TExplorerHost&)) {
  if (TExplorerHost* host = ActiveHost()) command(*host);
}

}  // namespace qel
