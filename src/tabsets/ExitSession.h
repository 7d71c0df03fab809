#pragma once
// The exit session: every window that closed with it since it was last restored, each
// with its tabs, selected tab and place.
//
//   Session
//     "0", "1", ..., "Index"   the first window's tabs and selected tab, as a session with
//                              no bounds: a reader that knows one window finds it here
//     "Windows"  REG_SZ        the name of the subkey of SessionWindows that holds the
//                              whole session; written only once that subkey is whole
//   SessionWindows\<name>\0, \1, ...
//                              each window, in the order they first closed: a session
//                              with bounds, and "Window" (REG_SZ) the window's own name,
//                              by which a window that saves again replaces its entry
//
// The windows live beside the Session key, not below it, so that a program that knows
// one window and deletes or rewrites the Session key alone (a key with subkeys may not
// be deleted) takes the pointer with it: its session is then read from the values.
//
// A save writes the whole session under a new name, switches "Windows" to it with one
// value and only then removes the earlier one, so a save that stops part way leaves the
// earlier session whole, and a reader takes one session or the other, never a mix. The
// first window's values are rewritten after the switch with "0" removed first and
// written last: a reader of them sees the old first window, none, or the new one.
//
// A Session key without "Windows", or naming a subkey that is not there, is one window
// of the values alone, with no place. Callers serialise saves and restores across
// processes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Registry.h"
#include "tabsets/SessionStore.h"

namespace qel {

inline constexpr std::u16string_view kExitSessionWindowsKey = u"Software\\Qel\\Vantrel\\QelExplorer\\SessionWindows";

struct ExitSessionWindow {
  // Empty for a window read from the values alone.
  std::u16string name;
  SessionRecord record;
  // Whether the record holds the window's place ("Max", and "ViewRect" when it was not
  // maximised).
  bool withPlace = false;
  friend bool operator==(const ExitSessionWindow&, const ExitSessionWindow&) = default;
};

// Nothing when there is no "Session" key; else its windows in order (none when the
// key holds no usable session).
std::optional<std::vector<ExitSessionWindow>> ReadExitSession(Registry& registry);

// Adds the window named `windowName` to the exit session, in place of its earlier entry
// when it has one; `generation` is the new subkey's name (a new GUID's text), which
// must differ from the current one's. A record without a folder is never saved. False
// when nothing changed or the session could not be switched; the earlier session is
// then whole.
bool SaveToExitSession(Registry& registry, std::u16string_view windowName, const SessionRecord& record,
                       std::u16string_view generation);

// Deletes the exit session with every window in it.
void ClearExitSession(Registry& registry);

}  // namespace qel
