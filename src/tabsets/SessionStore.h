#pragma once
// The saved sessions of windows in the registry, each a key holding one window's tabs:
//
//   "0", "1", ...  REG_SZ     the folder parsing name of each tab, left to right
//   "Index"        REG_DWORD  the selected tab
//   "ViewRect"     REG_BINARY left, top, width, height (4 x int32 LE); only for a window
//                             that was not maximised
//   "Max"          REG_DWORD  the window was maximised
//   "History0", ... REG_BINARY the back and forward lists of the tab of that number
//                             (HistoryFormat.h); only for a tab that has any
//   "Locks"        REG_BINARY a byte a tab, left to right: 1 the tab is locked, 3 its
//                             address too; only while a tab is locked
//   "Name0", ...   REG_SZ     the name the user gave a tab, for the tabs that have one
//   "Hwnd"         REG_DWORD  a live record's window, which the tab switcher of another
//                             window asks to show one of its tabs
//
// Three kinds of key share this layout below the program's key: the exit session
// ("Session", no bounds), logon sessions (a "{GUID}" subkey each, with bounds) and the
// live records of running windows ("Live\{GUID}", with bounds), which bring windows
// back after a crash. A reader stops at the first missing tab number.
//
// Rewriting a key writes every value first and removes the surplus ones after, so a
// rewrite that stops part way leaves every earlier tab readable: never an empty key.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Registry.h"
#include "settings/Settings.h"
#include "chrome/TabHistory.h"

namespace qel {

inline constexpr std::u16string_view kExitSessionKey = u"Software\\Qel\\Vantrel\\QelExplorer\\Session";
// Live records: one subkey per running window, named like a logon session but kept
// apart from them, so that a logon restore never takes one for its own.
inline constexpr std::u16string_view kLiveRecordsKey = u"Software\\Qel\\Vantrel\\QelExplorer\\Live";
inline constexpr std::u16string_view kRunOnceKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr std::u16string_view kRunOnceValue = u"Qel Explorer";

struct SessionRecord {
  std::vector<std::u16string> folders;
  // The tabs' histories by tab number; may be shorter than the folders.
  std::vector<TabHistory> histories;
  std::optional<uint32_t> index;
  // Written and read only for keys that keep the window's place.
  std::optional<WindowBounds> bounds;
  bool maximised = false;
  // Per tab, in the order of `folders`; both empty while no tab has a lock or a name.
  std::vector<uint8_t> locks;
  std::vector<std::u16string> names;
  // The window a live record belongs to (its handle's 32 significant bits); 0: none.
  uint32_t window = 0;
  friend bool operator==(const SessionRecord&, const SessionRecord&) = default;
};

enum class WithBounds { kNo, kYes };

// Creates the key when missing and rewrites it: values first, surplus after. With
// bounds, "ViewRect" is written only when `bounds` holds one (a maximised window keeps
// none) and "Max" always. False when the key cannot be created or a write or a removal
// fails.
// `stored`: the record this key is known to hold (the last one written whole to it), whose
// values that did not change are not written again.
bool WriteSession(Registry& registry, std::u16string_view path, const SessionRecord& record, WithBounds withBounds,
                  const SessionRecord* stored = nullptr);
// Nothing when the key does not exist. "Index" and the bounds are read only when stored
// with their own types; "ViewRect" needs its 16 bytes. A tab's history is read as far as
// it is whole; one of another type is none.
std::optional<SessionRecord> ReadSession(Registry& registry, std::u16string_view path, WithBounds withBounds);

// The program key's subkeys that are logon sessions (their names begin with "{"), in
// the order the registry enumerates them; the key is not created.
std::vector<std::u16string> LogonSessionNames(Registry& registry);
// The names below kLiveRecordsKey.
std::vector<std::u16string> LiveRecordNames(Registry& registry);
std::u16string LogonSessionPath(std::u16string_view name);
std::u16string LiveRecordPath(std::u16string_view name);

// A GUID's registry text form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
// `data1` to `data4` as the platform's GUID structure holds them.
std::u16string GuidKeyName(uint32_t data1, uint16_t data2, uint16_t data3, const std::array<uint8_t, 8>& data4);

// The RunOnce command that brings the saved windows back at the next logon.
std::u16string LogonRestoreCommand(std::u16string_view executablePath);

// The name of the object a running window holds for its live record; a record whose
// object nobody holds belongs to a window that is gone.
std::u16string LiveRecordObjectName(std::u16string_view recordName);

// The name of the value that keeps the history of tab `index`.
std::u16string HistoryValueName(size_t index);

}  // namespace qel
