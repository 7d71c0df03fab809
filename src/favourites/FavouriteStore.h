#pragma once
// The favourites of the current user: one value per favourite under the Favorites key,
// named as the user typed it (names compare without regard to case). A folder favourite
// is a string holding the folder's parsing name; a folder group is a binary value:
//
//   count | selected | records to the end of the data
//
// with 32-bit little-endian integers and records laid out as a tabset file's entries
// (view mode, list size, item ID list). Readers go by the records, never by the count.
// A record whose own bytes are malformed is no usable member and decoding goes on with
// the next one; a record the data does not hold whole ends decoding, and the caller
// decides what to do with what came before it: opening keeps it, editing gives up.
//
// Every operation opens the key, does its work and closes it again: all windows share
// the key and nothing is cached. Changes write the new value before they delete an old
// one, so that an interrupted change never loses the favourite.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Registry.h"
#include "tabsets/TabsetFormat.h"

namespace qel {

inline constexpr std::u16string_view kFavouritesKey = u"Software\\Qel\\Vantrel\\QelExplorer\\Favorites";
inline constexpr size_t kGroupHeaderSize = 8;

enum class FavouriteKind { Folder, Group };

struct FavouriteEntry {
  std::u16string name;
  FavouriteKind kind = FavouriteKind::Folder;
  friend bool operator==(const FavouriteEntry&, const FavouriteEntry&) = default;
};

struct FolderGroup {
  int32_t selectedIndex = -1;
  std::vector<TabEntry> records;
  // Records whose own bytes were malformed and were passed over.
  int skippedRecords = 0;
  // The data ended inside a record (or inside the header).
  bool truncated = false;
};

// The bytes of a group value: the records in tab order with the selected tab's index.
std::vector<uint8_t> EncodeFolderGroup(const std::vector<TabEntry>& records, int32_t selectedIndex);
FolderGroup DecodeFolderGroup(std::span<const uint8_t> bytes);

// The selected member of a group once the member at `removed` is gone, `countAfter`
// members being left: the same member stays selected; when the selected one itself goes,
// its right neighbour, or the new last member. A selection of none (-1) stays none.
// Example, five members, the second selected: removing the first -> 0; the second -> 1;
// the fifth -> 1. Four members, the fourth selected: removing it -> 2.
int32_t SelectedAfterRemoving(int32_t selected, int32_t removed, int32_t countAfter);

// True when `a` sorts before `b` in the menu.
using NameLess = std::function<bool(std::u16string_view a, std::u16string_view b)>;
// Without regard to ASCII case, then by code units.
bool CaselessLess(std::u16string_view a, std::u16string_view b);
bool SameName(std::u16string_view a, std::u16string_view b);

// The favourites sorted by `less`; empty when the key cannot be opened. Every value that
// is not a string lists as a group.
std::vector<FavouriteEntry> ListFavourites(Registry& registry, const NameLess& less = CaselessLess);
// The string of a folder favourite; empty when it is missing or of another type.
std::u16string ReadFolderFavourite(Registry& registry, std::u16string_view name);
// Nothing when the value is missing or not binary.
std::optional<FolderGroup> ReadGroup(Registry& registry, std::u16string_view name);
// True unless the key (created when missing) holds a value of that name; also true when
// the key cannot be opened at all.
bool NameIsFree(Registry& registry, std::u16string_view name);
// Each writes over a value of the same name in one step, creating the key when missing.
bool AddFolderFavourite(Registry& registry, std::u16string_view name, std::u16string_view location);
bool AddGroup(Registry& registry, std::u16string_view name, const std::vector<TabEntry>& records,
              int32_t selectedIndex);
bool ReplaceGroup(Registry& registry, std::u16string_view name, const std::vector<TabEntry>& records,
                  int32_t selectedIndex);
bool TurnGroupIntoFolder(Registry& registry, std::u16string_view name, std::u16string_view location);
// Moves the value to the new name keeping its data: a string stays a string, anything
// else becomes a binary value of the same bytes. False when the key or the value is
// missing or the new value could not be written (the old one then stays).
bool RenameFavourite(Registry& registry, std::u16string_view oldName, std::u16string_view newName);
// False only when the key cannot be opened; a missing value is already deleted.
bool DeleteFavourite(Registry& registry, std::u16string_view name);

// A record is a usable member when its folder parsing name is empty, names a shell
// namespace folder (":" first) or an existing directory.
bool IsUsableMember(std::u16string_view parsingName, const std::function<bool(std::u16string_view)>& isFolder);

// A group's menu hint: "Folder Group:" and, for every record whose parsing name is not
// empty, a line of five spaces and the text `describe` gives for it.
std::u16string GroupHintText(const std::vector<std::u16string>& parsingNames,
                             const std::function<std::u16string(std::u16string_view)>& describe);

// What the naming prompt makes of a typed name: none when only spaces and control
// characters were typed, else the text as typed.
std::optional<std::u16string> UsableFavouriteName(std::u16string_view typed);
// "The name "X" already appears on the Favorites menu." and the request for another.
std::u16string NameInUseText(std::u16string_view name);

}  // namespace qel
