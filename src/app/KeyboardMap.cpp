/*
 * Turns key chords into menu text, into commands of the hidden menu and into decisions that depend
 * on the focus. The hidden items are read from the command table once and then shared by the
 * listing and the lookup. DecideShortcut keeps no state and runs nothing: it only names an action
 * and says whether the key is used up.
 */
#include "app/KeyboardMap.h"

#include <vector>

#include "app/CommandTable.h"

namespace qel {
namespace {

// Gives an empty string for a key without a name here, so ShortcutText then ends in its last plus
// sign.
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
    // For F12 the number is 12: the 1 goes in here and 12 % 10 adds the 2.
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

std::span<const HiddenShortcut> HiddenShortcuts() {
  // Built on the first call and never changed afterwards, so the returned span stays valid between
  // calls.
  static const std::vector<HiddenShortcut> items = [] {
    std::vector<HiddenShortcut> hidden;
    for (const CommandRow* row : MenuRows(MenuId::kHidden, {}))
      hidden.push_back({row->shortcut, row->id, row->caption});
    return hidden;
  }();
  return items;
}

std::optional<unsigned> HiddenShortcutCommand(KeyChord chord) {
  // Should two items share a chord, the earlier one in the menu wins.
  for (const HiddenShortcut& item : HiddenShortcuts())
    if (item.chord == chord) return item.command;
  return std::nullopt;
}

ShortcutDecision DecideShortcut(KeyChord chord, const ShortcutContext& context) {
  const bool free = !context.editingName && context.focus != FocusPlace::AddressBox &&
                    context.focus != FocusPlace::SearchBox && context.focus != FocusPlace::OtherTextBox;
  const uint8_t mods = chord.modifiers;
  using A = ShortcutAction;
  // These keys are matched whatever the modifiers: Shift+Del decides Delete just as Del does.
  switch (chord.key) {
    case vk::kF1:
      return {A::HelpTopics, false};
    case vk::kBack:
      return free ? ShortcutDecision{A::Back, true} : ShortcutDecision{};
    case vk::kDelete:
      return free ? ShortcutDecision{A::Delete, true} : ShortcutDecision{};
    case vk::kEscape:
      // Never used up, so the focused control still gets Esc.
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
    // Shift+Alt is 1 + 4 = 5; with Ctrl added, no Enter rule matches and the key goes on.
    if ((mods & kShift) && (mods & kAlt) && !(mods & kCtrl)) return {A::FolderProperties, true};
    if (mods == kAlt) return {A::Properties, true};
    return {};
  }
  // An exact match: Ctrl+Shift+C is not a copy.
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
