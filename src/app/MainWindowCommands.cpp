// The main window's shell view commands: the Edit and View menus with their state rules,
// the tab menu's pane items, the hidden shortcut menu and FormShortCut, which together
// make the window's keyboard map, and the command handlers. Every command acts on the
// active tab's frame, except the tab menu's, which act on the tab whose menu was opened.
#include <windows.h>

#include <map>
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

// Reads the modifiers with GetKeyState, which gives their state as of the message being handled
// rather than at this instant, so it fits a chord taken from that message. A negative result means
// the key is down. Shift and Ctrl held together give kShift | kCtrl.
uint8_t CurrentModifiers() {
  uint8_t modifiers = 0;
  if (GetKeyState(VK_SHIFT) < 0) modifiers |= kShift;
  if (GetKeyState(VK_CONTROL) < 0) modifiers |= kCtrl;
  if (GetKeyState(VK_MENU) < 0) modifiers |= kAlt;
  return modifiers;
}

// The first two names must match whole, while rfind at position 0 is a prefix test, so versioned
// rich edit classes such as "RichEdit20W" count too. The comparison is case-sensitive.
bool IsTextBoxClass(const std::wstring& className) {
  return className == L"Edit" || className == L"TQelAeroEdit" || className.rfind(L"RichEdit", 0) == 0;
}

}  // namespace

// Joins the command table to this window's methods by handler name and fills commands_, keyed by
// item id. The map is cleared first, so a second call rebuilds it rather than adding to it.
void TEHostClientWin::BindCommands() {
  // The form's handlers by name; a handler gets the id of the item that ran it.
  using Handler = std::function<void(unsigned)>;
  // Wraps a method without parameters as a Handler and drops the item id. Handlers that need the
  // id or a particular tab are written out as lambdas below.
  auto run = [this](void (TEHostClientWin::*method)()) -> Handler { return [this, method](unsigned) { (this->*method)(); }; };
  // The keys are views of string literals, which outlive the map. In the pairs for duplicating,
  // closing and closing other tabs, the name with 1 acts on the selected tab and the one with 2 on
  // the tab whose menu was opened.
  const std::map<std::u16string_view, Handler> handlers = {
      {u"NewTab1Click", run(&TEHostClientWin::NewTab1Click)},
      {u"DuplicateTab1Click", [this](unsigned) { DuplicateTab(tabStrip_.SelectedTab()); }},
      {u"DuplicateTab2Click", [this](unsigned) { DuplicateTab(TabFromMenuTag()); }},
      {u"CloseTab1Click", run(&TEHostClientWin::CloseTab1Click)},
      {u"CloseTab2Click", [this](unsigned) { if (TQelAeroTab* t = TabFromMenuTag()) CloseTab(*t); }},
      {u"UndoCloseTab1Click", run(&TEHostClientWin::UndoCloseTab1Click)},
      {u"CloseOtherTabs1Click", [this](unsigned) { CloseOtherTabs(tabStrip_.SelectedTab()); }},
      {u"CloseOtherTabs2Click", [this](unsigned) { CloseOtherTabs(TabFromMenuTag()); }},
      {u"CloseAllTabs1Click", run(&TEHostClientWin::CloseAllTabs1Click)},
      {u"PreviousTab1Click", run(&TEHostClientWin::PreviousTab1Click)},
      {u"NextTab1Click", run(&TEHostClientWin::NextTab1Click)},
      {u"Close1Click", run(&TEHostClientWin::Close1Click)},
      {u"HelpTopics1Click", run(&TEHostClientWin::HelpTopics1Click)},
      {u"About1Click", run(&TEHostClientWin::About1Click)},
      {u"Undo1Click", run(&TEHostClientWin::Undo1Click)},
      {u"redo1Click", run(&TEHostClientWin::redo1Click)},
      {u"Cut1Click", run(&TEHostClientWin::Cut1Click)},
      {u"Copy1Click", run(&TEHostClientWin::Copy1Click)},
      {u"Paste1Click", run(&TEHostClientWin::Paste1Click)},
      {u"PasteShortcut1Click", run(&TEHostClientWin::PasteShortcut1Click)},
      {u"Delete1Click", run(&TEHostClientWin::Delete1Click)},
      {u"Rename1Click", run(&TEHostClientWin::Rename1Click)},
      {u"properties1Click", run(&TEHostClientWin::properties1Click)},
      {u"FolderProperties1Click", run(&TEHostClientWin::FolderProperties1Click)},
      {u"SelectAll1Click", run(&TEHostClientWin::SelectAll1Click)},
      {u"InvertSelection1Click", run(&TEHostClientWin::InvertSelection1Click)},
      {u"Auto1Click", [this](unsigned id) { Auto1Click(ViewModeOfCommand(id)); }},
      {u"Refresh1Click", run(&TEHostClientWin::Refresh1Click)},
      {u"Back1Click", run(&TEHostClientWin::Back1Click)},
      {u"Forward1Click", run(&TEHostClientWin::Forward1Click)},
      {u"Up1Click", run(&TEHostClientWin::Up1Click)},
      {u"PreviewPane1Click", run(&TEHostClientWin::PreviewPane1Click)},
      {u"DetailsPane1Click", run(&TEHostClientWin::DetailsPane1Click)},
      {u"PreviewPane3Click", run(&TEHostClientWin::PreviewPane3Click)},
      {u"DetailsPane3Click", run(&TEHostClientWin::DetailsPane3Click)},
      {u"togglesearch1Click", run(&TEHostClientWin::togglesearch1Click)},
      {u"CustomFilter1Click", run(&TEHostClientWin::CustomFilter1Click)},
      {u"FilterShowSelection1Click", run(&TEHostClientWin::FilterShowSelection1Click)},
      {u"FilterHideSelection1Click", run(&TEHostClientWin::FilterHideSelection1Click)},
      {u"ClearFilter1Click", run(&TEHostClientWin::ClearFilter1Click)},
      {u"ClearFilter3Click", run(&TEHostClientWin::ClearFilter3Click)},
      {u"LocationBar1Click", run(&TEHostClientWin::LocationBar1Click)},
      {u"ClearHistory1Click", run(&TEHostClientWin::ClearHistory1Click)},
      {u"ShowFullPaths1Click", run(&TEHostClientWin::ShowFullPaths1Click)},
      {u"OpenTabset1Click", run(&TEHostClientWin::OpenTabset1Click)},
      {u"SaveTabset1Click", run(&TEHostClientWin::SaveTabset1Click)},
      {u"SaveActiveTab1Click", run(&TEHostClientWin::SaveActiveTab1Click)},
      {u"ExitandSaveSession1Click", run(&TEHostClientWin::ExitandSaveSession1Click)},
      {u"Options1Click", run(&TEHostClientWin::Options1Click)},
      {u"FolderOptions1Click", run(&TEHostClientWin::FolderOptions1Click)},
  };
  commands_.clear();
  // Rows with id 0 and rows whose handler name is not in the map get no entry in commands_.
  // Several ids may share one handler, which is why the id is bound in as well: Auto1Click derives
  // its view mode from it.
  for (const CommandRow& row : CommandTable()) {
    auto handler = handlers.find(row.handler);
    if (row.id == 0 || handler == handlers.end()) continue;
    // Handler and id are captured by copy, because the local map is gone once this method returns
    // while commands_ lives on.
    commands_[row.id] = [run = handler->second, id = row.id] { run(id); };
  }
  // Ctrl+Enter in the view has no menu item.
  commands_[kCmdOpenInNewTab] = [this] { OpenInNewTab1Click(); };
  BindFavouriteCommands();
}

// Tells the menus apart by handle and updates the one about to open. The null test comes first
// because a menu that has not been made yet also has a null handle and would match.
void TEHostClientWin::OnInitMenuPopup(HMENU menu) {
  if (!menu) return;
  if (menu == favoritesPopup_.get()) {
    FavoritesPopupPopup();
  } else if (menu == editPopup_.get()) {
    EditPopupPopup();
  } else if (menu == viewPopup_.get()) {
    ViewPopupPopup();
  } else if (menu == tabPopup_.get()) {
    // The tab menu describes the tab it was opened on, which need not be the selected one. Without
    // a host, the two pane flags and the filter flag are all passed as false.
    TExplorerHost* host = HostOfTab(TabFromMenuTag());
    UpdateTabMenuPaneItems(menu, host && host->State().FPreviewPane, host && host->State().FDetailsPane);
    UpdateTabMenuFilterItem(menu, host && host->IsFiltered());
  }
}

// Works in three steps: read the input from the host, compute the state, apply it to the menu. A
// missing active host is passed on as it is, unlike in ViewPopupPopup, which returns early.
void TEHostClientWin::EditPopupPopup() {
  ApplyEditMenuState(editPopup_.get(), ComputeEditMenuState(ReadEditMenuInput(ActiveHost(), App().englishUI)));
}

void TEHostClientWin::ViewPopupPopup() {
  TExplorerHost* host = ActiveHost();
  // Without a host there is nothing to read, so the menu keeps the state of its last update.
  if (!host) return;
  int index = tabs_.SelectedIndex();
  ViewMenuState state;
  state.viewMode = host->ViewMode();
  // With three tabs, index 0 gives only a next tab, index 1 gives both and index 2 only a previous
  // one. A negative index, meaning no selection, gives neither.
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
  // Chords with Alt arrive as WM_SYSKEYDOWN, so both messages are needed.
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  // IsChild is false for the window itself, hence the separate comparison. Keys meant for other
  // top-level windows, such as dialogs, are left alone.
  if (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd)) return false;
  KeyChord chord{static_cast<uint16_t>(msg.wParam), CurrentModifiers()};
  std::optional<unsigned> command = HiddenShortcutCommand(chord);
  // A shortcut whose hidden item is disabled is not swallowed: the same chord goes on to
  // FormShortCut, which may still give it a meaning.
  if (command && HiddenItemEnabled(hiddenPopup_.get(), *command)) {
    OnCommand(*command);
    return true;
  }
  return FormShortCut(chord);
}

// Classifies the focus by elimination, so the order of the tests matters: views first, then the
// two known boxes, then any other text box by its class.
FocusPlace TEHostClientWin::FocusPlaceNow() const {
  HWND focus = GetFocus();
  if (!focus || (focus != hwnd() && !IsChild(hwnd(), focus))) return FocusPlace::Elsewhere;
  // A name being edited inside a view is IsEditingName's.
  for (const auto& [id, host] : hosts_)
    if (host->hwnd() && IsChild(host->hwnd(), focus)) return FocusPlace::Elsewhere;
  // The two known boxes must be tested before the window class, or one with a text box class would
  // be reported as OtherTextBox. An absent search box cannot match, since focus is not null here.
  if (focus == SearchEdit()) return FocusPlace::SearchBox;
  if (IsAddressBox(focus)) return FocusPlace::AddressBox;
  // The parent is checked too, because the focus may be on a window inside a text box control.
  HWND parent = GetParent(focus);
  if (IsTextBoxClass(WindowClassName(focus)) || (parent && IsTextBoxClass(WindowClassName(parent))))
    return FocusPlace::OtherTextBox;
  return FocusPlace::Elsewhere;
}

// Gathers the context, lets DecideShortcut choose and then runs the chosen action. The result is
// the decision's own handled flag, not whether an action ran or had a host to act on, and it tells
// TranslateShortcut's caller whether the key was used up.
bool TEHostClientWin::FormShortCut(KeyChord chord) {
  TExplorerHost* host = ActiveHost();
  ShortcutContext context{host && IsEditingName(*host), FocusPlaceNow()};
  ShortcutDecision decision = DecideShortcut(chord, context);
  switch (decision.action) {
    case ShortcutAction::None: break;
    case ShortcutAction::HelpTopics: HelpTopics1Click(); break;
    case ShortcutAction::Back: Back1Click(); break;
    case ShortcutAction::Delete: Delete1Click(); break;
    case ShortcutAction::OpenAddressInNewTab: SubmitTypedLocationInNewTab(); break;
    case ShortcutAction::RunSearchInNewTab: RunSearchInNewTabFromBox(); break;
    case ShortcutAction::OpenInNewTab: OpenInNewTab1Click(); break;
    case ShortcutAction::Copy: Copy1Click(); break;
    case ShortcutAction::Cut: Cut1Click(); break;
    case ShortcutAction::Paste: Paste1Click(); break;
    case ShortcutAction::Undo: Undo1Click(); break;
    case ShortcutAction::HideUnderlines: HideUnderlines(); break;
    case ShortcutAction::FolderProperties: FolderProperties1Click(); break;
    // The underlines are hidden here because properties1Click, unlike FolderProperties1Click, does
    // not do it itself.
    case ShortcutAction::Properties:
      HideUnderlines();
      properties1Click();
      break;
    // Sent directly, the key bypasses the message loop and is handled before this method returns.
    // The lParam is 0, so the receiver gets no repeat count or scan code.
    case ShortcutAction::ForwardToFocus:
      // Straight to the list or tree, so that nothing on the way takes the arrows.
      if (HWND focus = GetFocus()) SendMessageW(focus, WM_KEYDOWN, chord.key, 0);
      break;
  }
  return decision.handled;
}

// The bar's window is made later than the bar itself, so a command can arrive while there is no
// window yet; then this does nothing.
void TEHostClientWin::HideUnderlines() {
  if (buttonBar_.hwnd()) buttonBar_.HideUnderlines();
}

// --- Handlers ---

void TEHostClientWin::OnActiveHost(void (*command)(TExplorerHost&)) {
  // Takes a plain function pointer, so it suits commands that need only the host. Those with a
  // further argument, such as a verb or a pane, look up the host themselves.
  if (TExplorerHost* host = ActiveHost()) command(*host);
}

// The underlines go even when no tab has a host to navigate. The bar's own Back button does not
// come through here; it calls BrowseTo on the active host.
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

// The clipboard commands, Delete and Properties pass the shell's canonical verb names, which do
// not change with the display language as menu captions do.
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

// The mode was derived from the item's id in BindCommands, so one handler serves every view mode
// item.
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

// Acts on the tab whose menu was opened, so a background tab's pane can be toggled without
// selecting that tab. PreviewPane1Click is the counterpart for the active tab.
void TEHostClientWin::PreviewPane3Click() {
  if (TExplorerHost* host = HostOfTab(TabFromMenuTag())) ToggleViewPane(*host, ViewPane::Preview);
}

void TEHostClientWin::DetailsPane3Click() {
  if (TExplorerHost* host = HostOfTab(TabFromMenuTag())) ToggleViewPane(*host, ViewPane::Details);
}

}  // namespace qel
