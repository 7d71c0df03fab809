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
#include "host/ViewCommands.h"
#include "shell/Helpers.h"
#include "win/Text.h"

namespace qel {
namespace {

constexpr KeyChord kNoKey{};

struct MenuEntry {
  unsigned id;  // 0: a separator
  const wchar_t* caption;
  KeyChord shortcut;
};

std::wstring CaptionWithShortcut(std::wstring_view caption, KeyChord shortcut) {
  std::wstring text(caption);
  if (shortcut.key) text += L"\t" + ToWide(ShortcutText(shortcut));
  return text;
}

void AppendEntries(HMENU menu, std::initializer_list<MenuEntry> entries) {
  for (const MenuEntry& entry : entries) {
    if (entry.id == 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    else AppendMenuW(menu, MF_STRING, entry.id, CaptionWithShortcut(entry.caption, entry.shortcut).c_str());
  }
}

void EnableItem(HMENU menu, unsigned id, bool enabled) {
  EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void CheckItem(HMENU menu, unsigned id, bool checked) {
  CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void SetItemCaption(HMENU menu, unsigned id, const std::wstring& caption) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING;
  info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
  SetMenuItemInfoW(menu, id, FALSE, &info);
}

bool HasItem(HMENU menu, unsigned id) { return GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1); }

// Win32 menus have no hidden items: a hidden item is taken out and put back at `position`.
void ShowItem(HMENU menu, unsigned id, bool visible, UINT position, const std::wstring& caption) {
  bool present = HasItem(menu, id);
  if (visible && !present) InsertMenuW(menu, position, MF_BYPOSITION | MF_STRING, id, caption.c_str());
  else if (!visible && present) DeleteMenu(menu, id, MF_BYCOMMAND);
}

// The Edit menu's shortcut texts; the keys themselves are the keyboard map's.
constexpr KeyChord kUndoKey{'Z', kCtrl};
constexpr KeyChord kRedoKey{'Y', kCtrl};
// Redo follows Undo at the top of the Edit menu.
constexpr UINT kRedoPosition = 1;

unsigned CommandOf(EditItem item) {
  switch (item) {
    case EditItem::Cut: return kCmdCut;
    case EditItem::Copy: return kCmdCopy;
    case EditItem::Paste: return kCmdPaste;
    case EditItem::PasteShortcut: return kCmdPasteShortcut;
    case EditItem::Delete: return kCmdDelete;
    case EditItem::Undo: return kCmdUndo;
    case EditItem::Redo: return kCmdRedo;
    case EditItem::Properties: return kCmdProperties;
  }
  return 0;
}

KeyChord ShortcutOf(EditItem item) {
  switch (item) {
    case EditItem::Undo: return kUndoKey;
    case EditItem::Redo: return kRedoKey;
    default: return kNoKey;
  }
}

// The view mode codes of the radio group, in menu order (Content last, from Windows 7).
constexpr int kViewModes[] = {-1, 1, 3, 4, 6, 8};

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

void TEHostClientWin::BuildViewCommandMenus() {
  const AppContext& app = App();
  editPopup_.reset(CreatePopupMenu());
  AppendEntries(editPopup_.get(), {
                                      {kCmdUndo, L"&Undo", kUndoKey},
                                      {kCmdRedo, L"&Redo", kRedoKey},
                                      {0, nullptr, kNoKey},
                                      {kCmdCut, L"Cu&t", {'X', kCtrl}},
                                      {kCmdCopy, L"&Copy", {'C', kCtrl}},
                                      {kCmdPaste, L"&Paste", {'V', kCtrl}},
                                      {kCmdPasteShortcut, L"Paste &Shortcut", kNoKey},
                                      {0, nullptr, kNoKey},
                                      {kCmdDelete, L"&Delete", {vk::kDelete, 0}},
                                      {kCmdRename, L"Rena&me", {vk::kF2, 0}},
                                      {kCmdProperties, L"P&roperties", {vk::kReturn, kAlt}},
                                      {kCmdFolderProperties, L"&Folder Properties", {vk::kReturn, kShift | kAlt}},
                                      {0, nullptr, kNoKey},
                                      {kCmdSelectAll, L"Select &All", {'A', kCtrl}},
                                      {kCmdInvertSelection, L"&Invert Selection", {'I', kCtrl}},
                                  });

  viewPopup_.reset(CreatePopupMenu());
  HMENU view = viewPopup_.get();
  AppendEntries(view, {
                          {kCmdViewAuto, L"&Auto", {'0', kCtrl}},
                          {kCmdViewIcons, L"&Icons", {'1', kCtrl}},
                          {kCmdViewList, L"&List", {'2', kCtrl}},
                          {kCmdViewDetails, L"&Details", {'3', kCtrl}},
                          {kCmdViewTiles, L"&Tiles", {'4', kCtrl}},
                      });
  // The Content view exists from Windows 7 on.
  if (app.isWin7OrLater) AppendEntries(view, {{kCmdViewContent, L"C&ontent", {'5', kCtrl}}});
  viewModeItems_ = GetMenuItemCount(view);
  for (int i = 0; i < viewModeItems_; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_STRING | MFT_RADIOCHECK;
    SetMenuItemInfoW(view, static_cast<UINT>(i), TRUE, &info);
  }
  CheckMenuRadioItem(view, 0, static_cast<UINT>(viewModeItems_ - 1), 0, MF_BYPOSITION);
  AppendEntries(view, {
                          {0, nullptr, kNoKey},
                          {kCmdRefresh, L"&Refresh", {vk::kF5, 0}},
                          {kCmdPreviousTab, L"Pre&vious Tab", {vk::kTab, kCtrl | kShift}},
                          {kCmdNextTab, L"&Next Tab", {vk::kTab, kCtrl}},
                      });
  HMENU go = CreatePopupMenu();
  AppendEntries(go, {
                        {kCmdBack, L"&Back", {vk::kLeft, kAlt}},
                        {kCmdForward, L"&Forward", {vk::kRight, kAlt}},
                        {kCmdUp, L"&Up", {vk::kUp, kAlt}},
                    });
  AppendMenuW(view, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(go), L"&Go");
  // From Windows 7 the user sets the preview pane inside the browser; the details pane
  // can be asked for from Windows 8. Their shortcuts work everywhere.
  if (!app.isWin7OrLater || app.isWin8OrLater) AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
  if (!app.isWin7OrLater) AppendEntries(view, {{kCmdPreviewPane, L"&Preview Pane", {'P', kAlt}}});
  if (app.isWin8OrLater) AppendEntries(view, {{kCmdDetailsPane, L"D&etails Pane", {'P', kShift | kAlt}}});

  if (HMENU tab = tabPopup_.get()) {
    if (!app.isWin7OrLater || app.isWin8OrLater) AppendMenuW(tab, MF_SEPARATOR, 0, nullptr);
    if (!app.isWin7OrLater) AppendMenuW(tab, MF_STRING, kCmdPreviewPane3, L"&Preview Pane");
    if (app.isWin8OrLater) AppendMenuW(tab, MF_STRING, kCmdDetailsPane3, L"&Details Pane");
  }

  hiddenPopup_.reset(CreatePopupMenu());
  for (const HiddenShortcut& item : HiddenShortcuts())
    AppendMenuW(hiddenPopup_.get(), MF_STRING, item.command,
                CaptionWithShortcut(ToWide(item.caption), item.chord).c_str());
  if (!app.isWin7OrLater) EnableItem(hiddenPopup_.get(), kCmdViewContent, false);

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
  for (size_t i = 0; i < std::size(kViewModes); ++i)
    commands_[kCmdViewAuto + static_cast<unsigned>(i)] = [this, mode = kViewModes[i]] { Auto1Click(mode); };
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
    CheckItem(menu, kCmdPreviewPane3, host && host->FPreviewPane);
    CheckItem(menu, kCmdDetailsPane3, host && host->FDetailsPane);
  }
}

void TEHostClientWin::EditPopupPopup() {
  HMENU menu = editPopup_.get();
  EditMenuState state = ComputeEditMenuState(ReadEditMenuInput(ActiveHost(), App().englishUI));
  for (const EditMenuRow& row : EditMenuStateTable()) {
    const EditItemState& item = state[row.item];
    unsigned id = CommandOf(row.item);
    std::wstring caption = CaptionWithShortcut(ToWide(item.caption.value_or(std::u16string(row.caption))),
                                               ShortcutOf(row.item));
    if (item.visible) ShowItem(menu, id, *item.visible, kRedoPosition, caption);
    if (item.caption && HasItem(menu, id)) SetItemCaption(menu, id, caption);
    EnableItem(menu, id, item.enabled);
  }
  EnableItem(menu, kCmdRename, state.renameEnabled);
  if (state.folderPropertiesEnabled) EnableItem(menu, kCmdFolderProperties, *state.folderPropertiesEnabled);
}

void TEHostClientWin::ViewPopupPopup() {
  HMENU menu = viewPopup_.get();
  TExplorerHost* host = ActiveHost();
  if (!host) return;
  // A mode the menu does not list leaves the check where it was; without the Content
  // view (Vista) its mode checks Icons.
  int mode = host->ViewMode();
  if (mode == 8 && !App().isWin7OrLater) mode = 1;
  for (int i = 0; i < viewModeItems_; ++i)
    if (kViewModes[i] == mode)
      CheckMenuRadioItem(menu, 0, static_cast<UINT>(viewModeItems_ - 1), static_cast<UINT>(i), MF_BYPOSITION);
  int index = tabStrip_.IndexOfTab(tabStrip_.TabOfExplorerHost(host));
  EnableItem(menu, kCmdPreviousTab, index > 0);
  EnableItem(menu, kCmdNextTab, index >= 0 && index < tabStrip_.TabCount() - 1);
  CheckItem(menu, kCmdPreviewPane, host->FPreviewPane);
  CheckItem(menu, kCmdDetailsPane, host->FDetailsPane);
}

// --- Keyboard ---

bool TEHostClientWin::TranslateShortcut(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  if (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd)) return false;
  KeyChord chord{static_cast<uint16_t>(msg.wParam), CurrentModifiers()};
  if (std::optional<unsigned> command = HiddenShortcutCommand(chord)) {
    UINT state = GetMenuState(hiddenPopup_.get(), *command, MF_BYCOMMAND);
    if (state != static_cast<UINT>(-1) && !(state & MF_GRAYED)) {
      OnCommand(*command);
      return true;
    }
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
