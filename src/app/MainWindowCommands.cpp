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
#include "app/ReuseRunningWindow.h"
#include "app/ViewMenus.h"
#include "host/ViewCommands.h"
#include "shell/ChildWindows.h"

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

// Every handler has its case: a handler added to the command table without one does not
// build. `id` is the item that ran it (the view modes share one handler).
void TEHostClientWin::RunCommand(CommandHandler handler, unsigned id) {
  using H = CommandHandler;
  switch (handler) {
    case H::kNone: return;
    case H::kNewTab: tabs_.NewTab(); return;
    case H::kDuplicateTab: tabs_.DuplicateTab(tabs_.Strip().SelectedTab()); return;
    case H::kDuplicateMenuTab: tabs_.DuplicateTab(tabs_.MenuTab()); return;
    case H::kCloseTab: tabs_.CloseSelectedTab(); return;
    case H::kCloseMenuTab:
      if (TQelAeroTab* tab = tabs_.MenuTab()) tabs_.CloseTab(*tab);
      return;
    case H::kUndoCloseTab: tabs_.UndoCloseTab(); return;
    case H::kCloseOtherTabs: tabs_.CloseOtherTabs(tabs_.Strip().SelectedTab()); return;
    case H::kCloseOtherTabsThanMenuTab: tabs_.CloseOtherTabs(tabs_.MenuTab()); return;
    case H::kCloseTabsRight: tabs_.CloseTabsToSide(tabs_.Strip().SelectedTab(), TabSetModel::Side::kRight); return;
    case H::kCloseTabsLeft: tabs_.CloseTabsToSide(tabs_.Strip().SelectedTab(), TabSetModel::Side::kLeft); return;
    case H::kCloseTabsRightOfMenuTab: tabs_.CloseTabsToSide(tabs_.MenuTab(), TabSetModel::Side::kRight); return;
    case H::kCloseTabsLeftOfMenuTab: tabs_.CloseTabsToSide(tabs_.MenuTab(), TabSetModel::Side::kLeft); return;
    case H::kLockMenuTab: tabs_.ToggleLock(tabs_.MenuTab(), false); return;
    case H::kLockMenuTabAddress: tabs_.ToggleLock(tabs_.MenuTab(), true); return;
    case H::kRenameMenuTab: tabs_.RenameTab(tabs_.MenuTab()); return;
    case H::kSearchTabs: tabs_.SearchTabs(); return;
    case H::kCloseAllTabs:
      // Close All Tabs also forgets the tabset last opened or saved.
      tabs_.CloseAllTabs();
      sessions_.ForgetTabsetFile();
      return;
    case H::kPreviousTab: tabs_.SelectPrevious(); return;
    case H::kNextTab: tabs_.SelectNext(); return;
    case H::kOpenTabset: sessions_.OpenTabset1Click(); return;
    case H::kSaveTabset: sessions_.SaveTabset1Click(); return;
    case H::kSaveActiveTab: sessions_.SaveActiveTab1Click(); return;
    case H::kFolderOptions: FolderOptions1Click(); return;
    case H::kOptions: Options1Click(); return;
    case H::kExitAndSaveSession: sessions_.ExitandSaveSession1Click(); return;
    case H::kExit: Close1Click(); return;
    case H::kMenuTabPreviewPane:
      if (TExplorerHost* host = MenuTabHost()) ToggleViewPane(*host, ViewPane::Preview);
      return;
    case H::kMenuTabDetailsPane:
      if (TExplorerHost* host = MenuTabHost()) ToggleViewPane(*host, ViewPane::Details);
      return;
    case H::kClearMenuTabFilter: return filters_.ClearFilter3Click();
    case H::kUndo: return OnActiveHost(UndoLast);
    case H::kRedo: return OnActiveHost(RedoLast);
    case H::kCut: return OnActiveHost([](TExplorerHost& host) { InvokeVerb(host, "cut"); });
    case H::kCopy: return OnActiveHost([](TExplorerHost& host) { InvokeVerb(host, "copy"); });
    case H::kPaste: return OnActiveHost([](TExplorerHost& host) { InvokeVerb(host, "paste"); });
    case H::kPasteShortcut: return OnActiveHost([](TExplorerHost& host) { InvokeVerb(host, "pastelink"); });
    case H::kDelete: return OnActiveHost([](TExplorerHost& host) { InvokeVerb(host, "delete"); });
    case H::kRename:
      // F2 on a tab the keyboard is on renames the tab; elsewhere the selected item.
      if (TQelAeroTab* tab = tabs_.FocusedTab()) return tabs_.RenameTab(tab);
      return OnActiveHost(RenameSelection);
    case H::kNewFolder:
      if (TExplorerHost* host = ActiveHost())
        if (std::optional<std::wstring> why = MakeNewFolder(*host))
          MessageBoxW(hwnd(), why->c_str(), kApplicationTitle, MB_OK | MB_ICONINFORMATION);
      return;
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
    case H::kFocusSearch: search_.Show(); return;
    case H::kAddressBar: navigation_.ToggleAddressBox(); return;
    case H::kFocusAddressBar: navigation_.FocusAddressBox(); return;
    case H::kClearHistory: navigation_.ClearHistory(); return;
    case H::kShowFullPaths: navigation_.ToggleFullPaths(); return;
    case H::kAddThisFolder: favourites_.AddThisFolder(); return;
    case H::kAddThisFolderGroup: favourites_.AddThisFolderGroup(); return;
    case H::kEditFavorites: favourites_.EditFavorites(); return;
    case H::kHelpTopics: HelpTopics1Click(); return;
    case H::kAbout: About1Click(); return;
  }
}

// --- Keyboard ---

bool TEHostClientWin::TranslateShortcut(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  if (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd)) return false;
  return RunShortcut(KeyChord{static_cast<uint16_t>(msg.wParam), CurrentModifiers()});
}

bool TEHostClientWin::RunShortcut(KeyChord chord) {
  std::optional<unsigned> command = HiddenShortcutCommand(chord);
  if (command && HiddenItemEnabled(menus_.Hidden(), *command)) {
    OnCommand(*command);
    return true;
  }
  return FormShortCut(chord);
}

// The modifiers are read as the key is taken, which is when the system's keyboard state
// is that of the key's moment.
bool TEHostClientWin::DeferShortcut(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  if (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd)) return false;
  // A menu's keys are the menu's.
  GUITHREADINFO gui{sizeof(gui)};
  if (GetGUIThreadInfo(GetCurrentThreadId(), &gui) &&
      (gui.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE)))
    return false;
  KeyChord chord{static_cast<uint16_t>(msg.wParam), CurrentModifiers()};
  // A command's key is kept even while the command is off (opening tabs turns some off):
  // whether it runs is decided when it runs.
  bool shortcut = HiddenShortcutCommand(chord).has_value();
  if (!shortcut) {
    TExplorerHost* host = ActiveHost();
    shortcut = DecideShortcut(chord, ShortcutContext{host && IsEditingName(*host), FocusPlaceNow()}).handled;
  }
  // Other keys reach the focused control at once, as before.
  if (!shortcut) return false;
  // The loop may be waiting for a message: this one gets it to the kept shortcuts.
  if (deferredShortcuts_.empty()) PostMessageW(hwnd(), WM_NULL, 0, 0);
  deferredShortcuts_.push_back(chord);
  return true;
}

// A shortcut run here may pump again (a tabset it opens): the keys kept meanwhile join the
// end of the queue.
void TEHostClientWin::RunDeferredShortcuts() {
  while (!deferredShortcuts_.empty()) {
    KeyChord chord = deferredShortcuts_.front();
    deferredShortcuts_.pop_front();
    RunShortcut(chord);
  }
}

FocusPlace TEHostClientWin::FocusPlaceNow() const {
  HWND focus = GetFocus();
  if (!focus || (focus != hwnd() && !IsChild(hwnd(), focus))) return FocusPlace::Elsewhere;
  // A name being edited inside a view is IsEditingName's.
  for (const auto& [id, host] : tabs_.AllHosts())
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
    case ShortcutAction::OpenInNewTab: tabs_.OpenSelectionInNewTab(); break;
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
  // Takes a plain function pointer, so it suits commands that need only the host. Those with a
  // further argument, such as a verb or a pane, look up the host themselves.
  if (TExplorerHost* host = ActiveHost()) command(*host);
}

}  // namespace qel
