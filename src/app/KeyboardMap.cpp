#include "app/KeyboardMap.h"

#include <array>

#include "app/Commands.h"

namespace qel {
namespace {

constexpr KeyChord Key(uint16_t key, uint8_t modifiers = 0) { return {key, modifiers}; }

// The search bar (F3), address bar (F4), tabset (F11, F12, Ctrl+F12) and filter (Ins
// with its modifiers) keys join this table with their commands.
constexpr std::array<HiddenShortcut, 22> kHidden = {{
    {Key('0', kCtrl), kCmdViewAuto, u"auto"},
    {Key('1', kCtrl), kCmdViewIcons, u"icons"},
    {Key('2', kCtrl), kCmdViewList, u"list"},
    {Key('3', kCtrl), kCmdViewDetails, u"details"},
    {Key('4', kCtrl), kCmdViewTiles, u"tiles"},
    {Key('5', kCtrl), kCmdViewContent, u"content"},
    {Key('T', kCtrl), kCmdNewTab, u"new tab"},
    {Key('W', kCtrl), kCmdCloseTab, u"close tab"},
    {Key(vk::kTab, kCtrl | kShift), kCmdPreviousTab, u"previous tab"},
    {Key(vk::kTab, kCtrl), kCmdNextTab, u"next tab"},
    {Key('P', kAlt), kCmdPreviewPane, u"preview pane"},
    {Key('P', kShift | kAlt), kCmdDetailsPane, u"details pane"},
    {Key(vk::kLeft, kAlt), kCmdBack, u"back"},
    {Key(vk::kRight, kAlt), kCmdForward, u"forward"},
    {Key(vk::kUp, kAlt), kCmdUp, u"up"},
    {Key(vk::kBack, kCtrl), kCmdUp, u"up one level"},
    {Key(vk::kF2), kCmdRename, u"rename"},
    {Key('Y', kCtrl), kCmdRedo, u"redo"},
    {Key(vk::kF5), kCmdRefresh, u"refresh"},
    {Key(vk::kReturn, kAlt), kCmdProperties, u"properties"},
    {Key('A', kCtrl), kCmdSelectAll, u"select all"},
    {Key('I', kCtrl), kCmdInvertSelection, u"invert selection"},
}};

std::u16string KeyName(uint16_t key) {
  switch (key) {
    case vk::kBack: return u"Backspace";
    case vk::kTab: return u"Tab";
    case vk::kReturn: return u"Enter";
    case vk::kEscape: return u"Esc";
    case vk::kLeft: return u"Left";
    case vk::kUp: return u"Up";
    case vk::kRight: return u"Right";
    case vk::kDown: return u"Down";
    case vk::kInsert: return u"Ins";
    case vk::kDelete: return u"Del";
    default: break;
  }
  if (key >= vk::kF1 && key <= vk::kF12) {
    int number = key - vk::kF1 + 1;
    std::u16string name = u"F";
    if (number >= 10) name += u'1';
    return name + static_cast<char16_t>(u'0' + number % 10);
  }
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::u16string(1, static_cast<char16_t>(key));
  return {};
}

bool IsArrow(uint16_t key) { return key == vk::kLeft || key == vk::kUp || key == vk::kRight || key == vk::kDown; }

}  // namespace

std::u16string ShortcutText(KeyChord chord) {
  std::u16string text;
  if (chord.modifiers & kCtrl) text += u"Ctrl+";
  if (chord.modifiers & kShift) text += u"Shift+";
  if (chord.modifiers & kAlt) text += u"Alt+";
  return text + KeyName(chord.key);
}

std::span<const HiddenShortcut> HiddenShortcuts() { return kHidden; }

std::optional<unsigned> HiddenShortcutCommand(KeyChord chord) {
  for (const HiddenShortcut& item : HiddenShortcuts())
    if (item.chord == chord) return item.command;
  return std::nullopt;
}

ShortcutDecision DecideShortcut(KeyChord chord, const ShortcutContext& context) {
  const bool free = !context.editingName && context.focus != FocusPlace::AddressBox &&
                    context.focus != FocusPlace::SearchBox && context.focus != FocusPlace::OtherTextBox;
  const uint8_t mods = chord.modifiers;
  using A = ShortcutAction;
  switch (chord.key) {
    case vk::kF1:
      return {A::HelpTopics, false};
    case vk::kBack:
      return free ? ShortcutDecision{A::Back, true} : ShortcutDecision{};
    case vk::kDelete:
      return free ? ShortcutDecision{A::Delete, true} : ShortcutDecision{};
    case vk::kEscape:
      return {free ? A::HideUnderlines : A::None, false};
    default:
      break;
  }
  if (IsArrow(chord.key)) return {A::ForwardToFocus, true};
  if (chord.key == vk::kReturn) {
    if (mods == kCtrl) {
      switch (context.focus) {
        case FocusPlace::AddressBox: return {A::OpenAddressInNewTab, true};
        case FocusPlace::SearchBox: return {A::RunSearchInNewTab, true};
        default: return {A::OpenInNewTab, true};
      }
    }
    if ((mods & kShift) && (mods & kAlt) && !(mods & kCtrl)) return {A::FolderProperties, true};
    if (mods == kAlt) return {A::Properties, true};
    return {};
  }
  if (mods == kCtrl && free) {
    switch (chord.key) {
      case 'C': return {A::Copy, true};
      case 'X': return {A::Cut, true};
      case 'V': return {A::Paste, true};
      case 'Z': return {A::Undo, true};
      default: break;
    }
  }
  return {};
}

}  // namespace qel
