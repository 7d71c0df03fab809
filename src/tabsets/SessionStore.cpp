/*
 * Maps a window's SessionRecord to the values of one registry key and back, and builds the key,
 * value and object names that go with it. WriteSession notes the name of each value the record
 * needs, whether it writes or keeps it, then deletes the values it did not note. ReadSession
 * counts the folder values first, and that count bounds the histories, locks and names read after
 * them. No state is kept between calls: the caller passes the record last written whole.
 */
#include "tabsets/SessionStore.h"

#include <algorithm>
#include <set>

#include "shell/CaseFolding.h"
#include "tabsets/HistoryFormat.h"

namespace qel {
namespace {

std::u16string Decimal(size_t n) {
  std::string ascii = std::to_string(n);
  return std::u16string(ascii.begin(), ascii.end());
}

std::vector<std::u16string> SubkeysOf(Registry& registry, std::u16string_view path) {
  auto key = registry.OpenKey(path);
  return key ? key->SubkeyNames() : std::vector<std::u16string>{};
}

}  // namespace

// After false the key may hold a mix of two sessions, so the same `stored` must not be passed
// again; LiveRecord drops its copy then and the next write is a full one.
bool WriteSession(Registry& registry, std::u16string_view path, const SessionRecord& record, WithBounds withBounds,
                  const SessionRecord* stored) {
  auto key = registry.CreateKey(path);
  if (!key) return false;
  std::set<std::u16string> written;
  // A value the key holds already as it would be written is kept, not written again.
  auto wrote = [&](std::u16string name, bool unchanged, auto write) {
    // Noted even when unchanged, or the last loop would delete a value that was kept. Lower case,
    // because the registry ignores case in value names.
    written.insert(AsciiLower(name));
    return unchanged || write(name);
  };
  for (size_t i = 0; i < record.folders.size(); ++i) {
    // Compared by position: with A, B, C stored and A, C to write, "0" is kept, "1" is written as
    // C and "2" goes at the end.
    bool unchanged = stored && i < stored->folders.size() && stored->folders[i] == record.folders[i];
    if (!wrote(Decimal(i), unchanged, [&](const std::u16string& name) { return key->WriteString(name, record.folders[i]); }))
      return false;
  }
  for (size_t i = 0; i < record.histories.size() && i < record.folders.size(); ++i) {
    const TabHistory& history = record.histories[i];
    if (history.Empty()) continue;
    // A stored history past the stored folders was never written, hence the check against both
    // sizes.
    bool unchanged = stored && i < stored->histories.size() && i < stored->folders.size() &&
                     stored->histories[i].Back() == history.Back() && stored->histories[i].Forward() == history.Forward();
    if (!wrote(HistoryValueName(i), unchanged,
               [&](const std::u16string& name) { return key->WriteBinary(name, EncodeTabHistory(history)); }))
      return false;
  }
  // An index that is not set is not noted either, so an old "Index" goes with the surplus.
  if (record.index && !wrote(u"Index", stored && stored->index == record.index,
                             [&](const std::u16string& name) { return key->WriteDword(name, *record.index); }))
    return false;
  if (record.window && !wrote(u"Hwnd", stored && stored->window == record.window,
                              [&](const std::u16string& name) { return key->WriteDword(name, record.window); }))
    return false;
  if (std::any_of(record.locks.begin(), record.locks.end(), [](uint8_t lock) { return lock != 0; })) {
    // Both sides are padded with zeros to their folder count before comparing: for three tabs, {1}
    // becomes {1, 0, 0}, so a short list and its padded form count as equal.
    std::vector<uint8_t> locks = record.locks;
    locks.resize(record.folders.size());
    std::vector<uint8_t> storedLocks = stored ? stored->locks : std::vector<uint8_t>{};
    if (stored) storedLocks.resize(stored->folders.size());
    const bool unchanged = stored && stored->folders.size() == record.folders.size() && storedLocks == locks;
    if (!wrote(u"Locks", unchanged, [&](const std::u16string& name) { return key->WriteBinary(name, locks); }))
      return false;
  }
  for (size_t i = 0; i < record.names.size() && i < record.folders.size(); ++i) {
    if (record.names[i].empty()) continue;
    const bool unchanged = stored && i < stored->names.size() && i < stored->folders.size() &&
                           stored->names[i] == record.names[i];
    if (!wrote(u"Name" + Decimal(i), unchanged,
               [&](const std::u16string& name) { return key->WriteString(name, record.names[i]); }))
      return false;
  }
  if (withBounds == WithBounds::kYes) {
    if (record.bounds && !wrote(u"ViewRect", stored && stored->bounds == record.bounds, [&](const std::u16string& name) {
          return key->WriteBinary(name, EncodeBounds(*record.bounds));
        }))
      return false;
    if (!wrote(u"Max", stored && stored->maximised == record.maximised,
               [&](const std::u16string& name) { return key->WriteDword(name, record.maximised ? 1u : 0u); }))
      return false;
  }
  // Only now that the new session is whole do the earlier one's extra values go.
  bool cleared = true;
  // A removal that fails does not stop the others; it only makes the result false.
  for (const std::u16string& name : key->ValueNames())
    if (!written.contains(AsciiLower(name)) && !key->DeleteValue(name)) cleared = false;
  return cleared;
}

std::optional<SessionRecord> ReadSession(Registry& registry, std::u16string_view path, WithBounds withBounds) {
  auto key = registry.OpenKey(path);
  if (!key) return std::nullopt;
  SessionRecord record;
  record.index = key->ReadDword(u"Index");
  record.window = key->ReadDword(u"Hwnd").value_or(0);
  // The values "0", "1" and "3" give two tabs. A key without "0" gives a record with no folders,
  // not nullopt.
  for (size_t i = 0;; ++i) {
    auto value = key->Read(Decimal(i));
    if (!value) break;
    // A value of another type still counts as present: its tab is skipped, the next read.
    record.folders.push_back(value->kind == ValueKind::String ? value->text : std::u16string());
  }
  for (size_t i = 0; i < record.folders.size(); ++i) {
    auto history = key->ReadBinary(HistoryValueName(i));
    if (!history) continue;
    // Fills the gap before this tab with empty histories: if only tabs 0 and 2 have one, the list
    // gets three entries and the middle one is empty.
    record.histories.resize(i + 1);
    record.histories[i] = DecodeTabHistory(*history);
  }
  // A tab's lock and name belong to its number: extra ones (a damaged record) go.
  if (auto locks = key->ReadBinary(u"Locks")) {
    record.locks = std::move(*locks);
    // A value that is too short is padded with 0, so the tabs it does not cover are unlocked.
    record.locks.resize(record.folders.size());
  }
  for (size_t i = 0; i < record.folders.size(); ++i) {
    std::optional<std::u16string> name = key->ReadString(u"Name" + Decimal(i));
    if (!name || name->empty()) continue;
    // Takes effect at the first named tab only, so `names` stays empty when no tab has a name.
    record.names.resize(record.folders.size());
    record.names[i] = std::move(*name);
  }
  if (withBounds == WithBounds::kYes) {
    auto rect = key->ReadBinary(u"ViewRect");
    if (rect && rect->size() == kBoundsSize)
      record.bounds = DecodeBounds(std::span<const uint8_t, kBoundsSize>(rect->data(), kBoundsSize));
    record.maximised = key->ReadDword(u"Max").value_or(0) != 0;
  }
  return record;
}

std::vector<std::u16string> LogonSessionNames(Registry& registry) {
  std::vector<std::u16string> names = SubkeysOf(registry, kProgramKey);
  // The brace keeps out "Session" and "Live", which are subkeys of the same program key.
  std::erase_if(names, [](const std::u16string& name) { return name.empty() || name[0] != u'{'; });
  return names;
}

std::vector<std::u16string> LiveRecordNames(Registry& registry) { return SubkeysOf(registry, kLiveRecordsKey); }

std::u16string LogonSessionPath(std::u16string_view name) {
  return std::u16string(kProgramKey) + u"\\" + std::u16string(name);
}

std::u16string LiveRecordPath(std::u16string_view name) {
  return std::u16string(kLiveRecordsKey) + u"\\" + std::u16string(name);
}

std::u16string GuidKeyName(uint32_t data1, uint16_t data2, uint16_t data3, const std::array<uint8_t, 8>& data4) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string text = u"{";
  // Writes the highest digit first and keeps leading zeros: 0x1F with 4 digits gives "001F".
  auto hex = [&](uint64_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i) text += kHex[(value >> (i * 4)) & 0xF];
  };
  hex(data1, 8);
  text += u'-';
  hex(data2, 4);
  text += u'-';
  hex(data3, 4);
  text += u'-';
  for (size_t i = 0; i < 8; ++i) {
    if (i == 2) text += u'-';
    hex(data4[i], 2);
  }
  return text + u"}";
}

std::u16string LogonRestoreCommand(std::u16string_view executablePath) {
  std::u16string command = u"\"";
  // Quoted, so that a path with spaces stays one argument.
  command.append(executablePath);
  command.append(u"\" /logonrestore");
  return command;
}

std::u16string LiveRecordObjectName(std::u16string_view recordName) {
  std::u16string name = u"QelExplorerLiveWindow";
  name.append(recordName);
  return name;
}

std::u16string HistoryValueName(size_t index) { return u"History" + Decimal(index); }

}  // namespace qel
