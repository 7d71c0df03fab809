#pragma once
// The main window's keyboard map. A key pressed anywhere in the window goes first to the
// hidden shortcut menu (its items' shortcuts are taken whatever has the focus, the
// address and search boxes included), then to FormShortCut, and only then to the
// focused control. FormShortCut leaves Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z, Backspace and Del
// to an edit box or a name being edited, and hands the arrow keys straight to the
// focused window.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qel {

// The platform's virtual-key codes this map uses (portable files cannot include its
// headers). Letters and digits are their upper-case characters.
namespace vk {
inline constexpr uint16_t kBack = 0x08;
inline constexpr uint16_t kTab = 0x09;
inline constexpr uint16_t kReturn = 0x0D;
inline constexpr uint16_t kEscape = 0x1B;
inline constexpr uint16_t kLeft = 0x25;
inline constexpr uint16_t kUp = 0x26;
inline constexpr uint16_t kRight = 0x27;
inline constexpr uint16_t kDown = 0x28;
inline constexpr uint16_t kInsert = 0x2D;
inline constexpr uint16_t kDelete = 0x2E;
inline constexpr uint16_t kF1 = 0x70;
inline constexpr uint16_t kF2 = 0x71;
inline constexpr uint16_t kF3 = 0x72;
inline constexpr uint16_t kF4 = 0x73;
inline constexpr uint16_t kF5 = 0x74;
inline constexpr uint16_t kF11 = 0x7A;
inline constexpr uint16_t kF12 = 0x7B;
}  // namespace vk

enum Modifier : uint8_t { kShift = 1, kCtrl = 2, kAlt = 4 };

struct KeyChord {
  uint16_t key = 0;
  uint8_t modifiers = 0;
  friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// The text a menu shows beside an item: "Ctrl+Shift+Tab", "Shift+Alt+Enter", "Del".
std::u16string ShortcutText(KeyChord chord);

// An item of the hidden shortcut menu; `command` is the main window's command id.
struct HiddenShortcut {
  KeyChord chord;
  unsigned command;
  std::u16string_view caption;
};

// Every item of the hidden menu, in the menu's order, from the command table. A command
// may have several keys (Alt+Up and Ctrl+Backspace both go up).
std::span<const HiddenShortcut> HiddenShortcuts();
// The command of the hidden item whose shortcut is `chord`; none when no item has it.
std::optional<unsigned> HiddenShortcutCommand(KeyChord chord);

// Where the keyboard focus is, as FormShortCut tells places apart.
enum class FocusPlace {
  Elsewhere,      // the view, the tree, the tab strip...
  AddressBox,
  SearchBox,
  OtherTextBox,   // any other edit box of the window: keys stay with it like the two boxes
};

struct ShortcutContext {
  // A name is being edited in the view or the navigation tree (IsEditingName).
  bool editingName = false;
  FocusPlace focus = FocusPlace::Elsewhere;
};

enum class ShortcutAction {
  None,
  HelpTopics,
  Back,
  Delete,
  OpenAddressInNewTab,
  RunSearchInNewTab,
  OpenInNewTab,
  Copy,
  Cut,
  Paste,
  Undo,
  HideUnderlines,
  FolderProperties,  // the button bar hides its underlines first
  Properties,        // likewise
  ForwardToFocus,    // WM_KEYDOWN with the key straight to the focused window
};

struct ShortcutDecision {
  ShortcutAction action = ShortcutAction::None;
  // The key is used up; otherwise it goes on to the focused control.
  bool handled = false;
  friend bool operator==(const ShortcutDecision&, const ShortcutDecision&) = default;
};

// FormShortCut for a key the hidden menu did not take: the first rule of the key decides.
ShortcutDecision DecideShortcut(KeyChord chord, const ShortcutContext& context);

}  // namespace qel
