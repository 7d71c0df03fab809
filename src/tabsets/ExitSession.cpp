/*
 * Reads, extends and clears a saved session held in two sibling keys: one has a pointer value
 * naming a generation, the other has the generations as subkeys. A save loads the current windows
 * into memory, replaces or appends one, writes them all to a new generation and then moves the
 * pointer, which is the step that commits. A failure before that step returns false, while
 * failures after it do not change the result. Reading follows the pointer and falls back to the
 * plain values when it leads nowhere.
 */
#include "tabsets/ExitSession.h"

#include <algorithm>
#include <set>

#include "shell/CaseFolding.h"

namespace qel {
namespace {

constexpr std::u16string_view kWindowsValue = u"Windows";
constexpr std::u16string_view kWindowNameValue = u"Window";

std::u16string Decimal(size_t n) {
  std::string ascii = std::to_string(n);
  return std::u16string(ascii.begin(), ascii.end());
}

std::u16string Below(std::u16string_view path, std::u16string_view name) {
  std::u16string below(path);
  below += u'\\';
  below.append(name);
  return below;
}

// A name that opens a subkey of the session's own key and nothing else.
bool UsableSubkeyName(std::u16string_view name) {
  // A backslash would make Below reach a deeper key, and an empty name would not select a child at
  // all. Saving passes such a path to DeleteTree, so the name is checked first.
  return !name.empty() && name.find(u'\\') == std::u16string_view::npos;
}

std::vector<ExitSessionWindow> ReadGeneration(Registry& registry, std::u16string_view path) {
  std::vector<ExitSessionWindow> windows;
  for (size_t i = 0;; ++i) {
    std::u16string windowPath = Below(path, Decimal(i));
    std::optional<SessionRecord> record = ReadSession(registry, windowPath, WithBounds::kYes);
    // A number without a session ends the list, whereas a session without folders is passed over
    // and the windows after it are still read.
    if (!record) break;
    if (record->folders.empty()) continue;
    ExitSessionWindow window;
    if (auto key = registry.OpenKey(windowPath)) window.name = key->ReadString(kWindowNameValue).value_or(u"");
    window.record = std::move(*record);
    window.withPlace = true;
    windows.push_back(std::move(window));
  }
  return windows;
}

bool WriteGeneration(Registry& registry, std::u16string_view path, const std::vector<ExitSessionWindow>& windows) {
  for (size_t i = 0; i < windows.size(); ++i) {
    std::u16string windowPath = Below(path, Decimal(i));
    if (!WriteSession(registry, windowPath, windows[i].record, WithBounds::kYes)) return false;
    // WriteSession has to come first, because the window's key is opened here, not created.
    auto key = registry.OpenKey(windowPath, KeyAccess::ReadWrite);
    if (!key || !key->WriteString(kWindowNameValue, windows[i].name)) return false;
  }
  return true;
}

// The first window's tabs as a reader of the values alone finds them. "0" goes first and
// comes back last: until it is back such a reader finds no session, never a mix.
void RewriteFirstWindowValues(RegistryKey& key, const SessionRecord& first) {
  const std::u16string zero = u"0";
  // The read comes first so that a missing "0" does not count as a failed delete.
  if (key.Read(zero) && !key.DeleteValue(zero)) return;
  std::set<std::u16string> kept{AsciiLower(zero), AsciiLower(std::u16string(kWindowsValue))};
  // Going from three folders to two, "1" is overwritten, "2" falls to the sweep below and "0"
  // comes back at the end.
  for (size_t i = 1; i < first.folders.size(); ++i) {
    std::u16string name = Decimal(i);
    if (!key.WriteString(name, first.folders[i])) return;
    kept.insert(name);
  }
  // Without a selected tab "Index" stays out of the kept names, so the sweep removes an older one.
  if (first.index) {
    if (!key.WriteDword(u"Index", *first.index)) return;
    kept.insert(u"index");
  }
  for (const std::u16string& name : key.ValueNames())
    if (!kept.contains(AsciiLower(name)) && !key.DeleteValue(name)) return;
  key.WriteString(zero, first.folders.front());
}

}  // namespace

std::optional<std::vector<ExitSessionWindow>> ReadExitSession(Registry& registry) {
  auto key = registry.OpenKey(kExitSessionKey);
  if (!key) return std::nullopt;
  std::optional<std::u16string> current = key->ReadString(kWindowsValue);
  if (current && UsableSubkeyName(*current)) {
    std::u16string path = Below(kExitSessionWindowsKey, *current);
    // The subkey's presence decides, not its content: a generation without usable windows gives an
    // empty list, not the plain values.
    if (registry.OpenKey(path)) return ReadGeneration(registry, path);
  }
  std::vector<ExitSessionWindow> windows;
  std::optional<SessionRecord> alone = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  if (alone && !alone->folders.empty()) windows.push_back({u"", std::move(*alone), false});
  return windows;
}

bool SaveToExitSession(Registry& registry, std::u16string_view windowName, const SessionRecord& record,
                       std::u16string_view generation) {
  if (record.folders.empty() || !UsableSubkeyName(generation)) return false;
  std::vector<ExitSessionWindow> windows = ReadExitSession(registry).value_or(std::vector<ExitSessionWindow>{});
  ExitSessionWindow saved{std::u16string(windowName), record, true};
  // Windows without a name never match each other, so each is appended instead of replacing
  // another.
  auto earlier = std::find_if(windows.begin(), windows.end(), [&](const ExitSessionWindow& window) {
    return !windowName.empty() && window.name == windowName;
  });
  if (earlier != windows.end())
    *earlier = std::move(saved);
  else
    windows.push_back(std::move(saved));

  auto key = registry.CreateKey(kExitSessionKey);
  if (!key) return false;
  // Registry key names ignore case, so a generation differing only in case would be the current
  // subkey, and the DeleteTree below would remove the session still in use.
  if (AsciiLower(key->ReadString(kWindowsValue).value_or(u"")) == AsciiLower(std::u16string(generation))) return false;
  std::u16string path = Below(kExitSessionWindowsKey, generation);
  // A subkey of that name can only be left by a save that stopped part way.
  registry.DeleteTree(path);
  if (!WriteGeneration(registry, path, windows)) return false;
  if (!key->WriteString(kWindowsValue, generation)) return false;
  // From here on the new session is the one read; what follows only tidies.
  if (auto all = registry.OpenKey(kExitSessionWindowsKey))
    for (const std::u16string& name : all->SubkeyNames())
      if (AsciiLower(name) != AsciiLower(std::u16string(generation)))
        registry.DeleteTree(Below(kExitSessionWindowsKey, name));
  // The list cannot be empty, since the saved window was just put in it, and its records all have
  // a folder, which RewriteFirstWindowValues relies on when it takes the front one.
  SessionRecord first = windows.front().record;
  first.bounds.reset();
  first.maximised = false;
  // Values that already match are left alone, which spares readers the interval without "0".
  std::optional<SessionRecord> values = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  if (!values || values->folders != first.folders || values->index != first.index) RewriteFirstWindowValues(*key, first);
  return true;
}

void ClearExitSession(Registry& registry) {
  // The pointer goes before the windows, so it does not outlive the generation it names.
  registry.DeleteTree(kExitSessionKey);
  registry.DeleteTree(kExitSessionWindowsKey);
}

}  // namespace qel
