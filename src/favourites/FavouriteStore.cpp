/*
 * Keeps favourites as values under one registry key, where a value's type tells its kind: a string
 * is a folder's location, anything else a folder group. A group is a block of bytes with a record
 * count, a selected index and the records, built by EncodeFolderGroup and read by
 * DecodeFolderGroup. The functions that touch the registry open the key for themselves, so no
 * state is held between calls. Adding writes over a value of the same name; a caller that must not
 * do so has to ask NameIsFree first.
 */
#include "favourites/FavouriteStore.h"

#include <algorithm>

#include "shell/CaseFolding.h"
#include "win/ByteOrder.h"

namespace qel {
namespace {

std::vector<uint8_t> RawBytes(const RegistryValue& value) {
  if (value.kind == ValueKind::Dword) {
    std::vector<uint8_t> out;
    // The number goes back into its four bytes, lowest first: 1 becomes 01 00 00 00.
    AppendLittleEndian<int32_t>(out, static_cast<int32_t>(value.dword));
    return out;
  }
  return value.bytes;
}

bool WriteAs(RegistryKey& key, std::u16string_view name, const RegistryValue& value) {
  if (value.kind == ValueKind::String) return key.WriteString(name, value.text);
  // A Dword is therefore copied as four binary bytes; it still counts as a group afterwards.
  return key.WriteBinary(name, RawBytes(value));
}

}  // namespace

std::vector<uint8_t> EncodeFolderGroup(const std::vector<TabEntry>& records, int32_t selectedIndex) {
  std::vector<uint8_t> out;
  // A zero holds the count's place, and the selected index follows at offset 4. Two records with
  // index 1 selected end up with the header 02 00 00 00 01 00 00 00.
  AppendLittleEndian<int32_t>(out, 0);
  AppendLittleEndian<int32_t>(out, selectedIndex);
  int32_t written = 0;
  for (const TabEntry& record : records) {
    AppendTabEntry(out, record);
    ++written;
  }
  // The count goes in last, as the number of records actually written.
  std::vector<uint8_t> count;
  AppendLittleEndian<int32_t>(count, written);
  std::copy(count.begin(), count.end(), out.begin());
  return out;
}

FolderGroup DecodeFolderGroup(std::span<const uint8_t> bytes) {
  FolderGroup group;
  if (bytes.size() < kGroupHeaderSize) {
    // Too short even for the header: the group comes back empty and marked truncated, which keeps
    // its editor from opening.
    group.truncated = true;
    return group;
  }
  group.selectedIndex = LoadLittleEndian<int32_t>(bytes.data() + 4);
  TabsetContents contents = ReadTabEntries(bytes.subspan(kGroupHeaderSize));
  group.records = std::move(contents.entries);
  group.skippedRecords = contents.skippedEntries;
  group.truncated = contents.truncated;
  return group;
}

// Names equal but for case keep an order of their own, so that the sort is total.
bool CaselessLess(std::u16string_view a, std::u16string_view b) {
  if (LessIgnoringAsciiCase(a, b)) return true;
  // "WORK" comes before "Work", because 'O' (0x4F) is less than 'o' (0x6F).
  return EqualsIgnoringAsciiCase(a, b) && a < b;
}

std::vector<FavouriteEntry> ListFavourites(Registry& registry, const NameLess& less) {
  std::vector<FavouriteEntry> list;
  auto key = registry.OpenKey(kFavouritesKey);
  if (!key) return list;
  for (std::u16string& name : key->ValueNames()) {
    std::optional<RegistryValue> value = key->Read(name);
    if (!value) continue;  // gone meanwhile
    FavouriteKind kind = value->kind == ValueKind::String ? FavouriteKind::Folder : FavouriteKind::Group;
    // The name is moved out only now, after Read has used it.
    list.push_back({std::move(name), kind});
  }
  std::stable_sort(list.begin(), list.end(),
                   [&](const FavouriteEntry& a, const FavouriteEntry& b) { return less(a.name, b.name); });
  return list;
}

std::u16string ReadFolderFavourite(Registry& registry, std::u16string_view name) {
  auto key = registry.OpenKey(kFavouritesKey);
  if (!key) return {};
  return key->ReadString(name).value_or(std::u16string());
}

std::optional<FolderGroup> ReadGroup(Registry& registry, std::u16string_view name) {
  auto key = registry.OpenKey(kFavouritesKey);
  if (!key) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = key->ReadBinary(name);
  // No key or no bytes gives none, whereas bytes cut short still give a group, with `truncated`
  // set.
  if (!bytes) return std::nullopt;
  return DecodeFolderGroup(*bytes);
}

bool NameIsFree(Registry& registry, std::u16string_view name) {
  auto key = registry.CreateKey(kFavouritesKey);
  // If the key cannot be had, the name counts as free. That lets the naming prompt end, and the
  // write that follows reports the failure.
  return !key || !key->Read(name);
}

bool AddFolderFavourite(Registry& registry, std::u16string_view name, std::u16string_view location) {
  auto key = registry.CreateKey(kFavouritesKey);
  return key && key->WriteString(name, location);
}

bool AddGroup(Registry& registry, std::u16string_view name, const std::vector<TabEntry>& records,
              int32_t selectedIndex) {
  auto key = registry.CreateKey(kFavouritesKey);
  return key && key->WriteBinary(name, EncodeFolderGroup(records, selectedIndex));
}

bool ReplaceGroup(Registry& registry, std::u16string_view name, const std::vector<TabEntry>& records,
                  int32_t selectedIndex) {
  // Writing over the value replaces it in one step: there is no moment without it.
  return AddGroup(registry, name, records, selectedIndex);
}

bool TurnGroupIntoFolder(Registry& registry, std::u16string_view name, std::u16string_view location) {
  // The string replaces the group's bytes under the same name, and that alone makes it a folder.
  return AddFolderFavourite(registry, name, location);
}

bool RenameFavourite(Registry& registry, std::u16string_view oldName, std::u16string_view newName) {
  auto key = registry.OpenKey(kFavouritesKey, KeyAccess::ReadWrite);
  if (!key) return false;
  std::optional<RegistryValue> value = key->Read(oldName);
  if (!value) return false;
  // Has to come before the next test, which equal names would also pass, to be deleted and
  // rewritten for nothing.
  if (oldName == newName) return true;
  if (EqualsIgnoringAsciiCase(oldName, newName)) {
    // Only the letter case changes: the registry keeps a value's name as first written,
    // so the value has to go before it can come back under the new spelling. Should the
    // write fail, the old value is put back.
    if (!key->DeleteValue(oldName)) return false;
    if (WriteAs(*key, newName, *value)) return true;
    WriteAs(*key, oldName, *value);
    return false;
  }
  // The new value first: an interruption leaves both, never neither.
  if (!WriteAs(*key, newName, *value)) return false;
  key->DeleteValue(oldName);
  return true;
}

bool DeleteFavourite(Registry& registry, std::u16string_view name) {
  auto key = registry.OpenKey(kFavouritesKey, KeyAccess::ReadWrite);
  if (!key) return false;
  // A value already gone counts as deleted, so the dialog can drop its entry.
  if (key->Read(name)) key->DeleteValue(name);
  return true;
}

bool IsUsableMember(std::u16string_view parsingName, const std::function<bool(std::u16string_view)>& isFolder) {
  // Empty names and shell namespace names pass without a look at the disk; isFolder is asked about
  // the rest.
  return parsingName.empty() || parsingName.front() == u':' || isFolder(parsingName);
}

std::u16string GroupHintText(const std::vector<std::u16string>& parsingNames,
                             const std::function<std::u16string(std::u16string_view)>& describe) {
  std::u16string text = u"Folder Group:";
  for (const std::u16string& name : parsingNames) {
    if (name.empty()) continue;
    text += u"\r\n     ";
    text += describe(name);
  }
  return text;
}

std::optional<std::u16string> UsableFavouriteName(std::u16string_view typed) {
  // Control characters count as blank too, and an empty string is refused as well. A usable name
  // is returned as typed, with its outer blanks.
  auto blank = [](char16_t c) { return c <= u' '; };
  if (std::all_of(typed.begin(), typed.end(), blank)) return std::nullopt;
  return std::u16string(typed);
}

std::u16string NameInUseText(std::u16string_view name) {
  return u"The name \"" + std::u16string(name) +
         u"\" already appears on the Favorites menu.\r\n\r\nPlease choose a different name for this item.";
}

// Keeps the index on the same record. With four records and 2 selected, removing 0 gives 1 and
// removing 3 leaves 2. If the selected record itself goes, the index passes to the next one, or
// from 3 to 2 at the end. A negative index stays as it is.
int32_t SelectedAfterRemoving(int32_t selected, int32_t removed, int32_t countAfter) {
  if (selected < 0) return selected;
  if (removed < selected) --selected;
  return std::min(selected, countAfter - 1);
}

}  // namespace qel
