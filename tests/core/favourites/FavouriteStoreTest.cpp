/*
 * Checks how favourites are kept: the byte layout of a folder group, the functions that list,
 * read, add, rename, replace and delete favourites as registry values, and helpers for names, hint
 * text and selection. The codec tests put expected and damaged bytes together by hand from
 * little-endian pieces, so a mistake shared by encoder and decoder would still show. The store
 * tests run on an in-memory registry and plant values directly where they need data the add
 * functions would not write. One test limits how many registry changes get through and then
 * inspects what is left.
 */
#include "favourites/FavouriteStore.h"

#include <gtest/gtest.h>

#include "../../support/InterruptedRegistry.h"
#include "settings/MemoryRegistry.h"

namespace qel {
namespace {

using test::InterruptedRegistry;

// One-item lists: a size of 4 (its own two bytes and two more) and the terminator.
std::vector<uint8_t> List(uint8_t a, uint8_t b) { return {4, 0, a, b, 0, 0}; }

// Four bytes, low byte first. The cast to unsigned keeps the shifts well defined for negative
// numbers: -1 gives four bytes of 0xFF.
std::vector<uint8_t> Le(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}

// Joins the pieces without padding or separators, so the result is byte for byte what the codec
// should see.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The numbers and lists all differ, so a swapped or repeated record would show, and the -1 checks
// that a negative number survives the round trip.
const std::vector<TabEntry> kThree = {{-1, List('a', 'a')}, {1, List('b', 'b')}, {4, List('c', 'c')}};

TEST(FolderGroupCodec, GroupOfThreeHoldsCountSelectedAndRecordsInTabOrder) {
  std::vector<uint8_t> bytes = EncodeFolderGroup(kThree, 1);
  // The header is the count and the selected index, 4 bytes each. A record is its number, the
  // length of its list and the list itself, 4 + 4 + 6 = 14 bytes here, so the whole value takes 8
  // + 3 * 14 = 50.
  EXPECT_EQ(bytes, Cat({Le(3), Le(1), Le(-1), Le(6), List('a', 'a'), Le(1), Le(6), List('b', 'b'), Le(4), Le(6),
                        List('c', 'c')}));
  FolderGroup group = DecodeFolderGroup(bytes);
  EXPECT_EQ(group.selectedIndex, 1);
  EXPECT_EQ(group.records, kThree);
  EXPECT_FALSE(group.truncated);
  EXPECT_EQ(group.skippedRecords, 0);
}

// Readers go by the data: what decodes, what is passed over and whether decoding ended
// inside a record.
TEST(FolderGroupCodec, DamagedValuesDecodeTheRecordsTheyHoldWhole) {
  const std::vector<uint8_t> a = Cat({Le(3), Le(6), List('a', 'a')});
  const std::vector<uint8_t> b = Cat({Le(8), Le(6), List('b', 'b')});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<TabEntry> records;
    int skipped;
    bool truncated;
  };
  // Two outcomes are kept apart. If a header or record runs past the end of the data, or its
  // length is negative, decoding stops there with truncated set and keeps the records before it.
  // If the length fits but the list inside is malformed, that record is counted as skipped and
  // decoding goes on after it. A count larger than the records present is neither: 5 with two
  // whole records gives two and no flag.
  const std::vector<Case> cases = {
      {"empty value", {}, {}, 0, true},
      {"header cut short", {3, 0, 0, 0, 1, 0}, {}, 0, true},
      {"header only", Cat({Le(0), Le(0)}), {}, 0, false},
      {"count says 5, two records", Cat({Le(5), Le(0), a, b}), {{3, List('a', 'a')}, {8, List('b', 'b')}}, 0, false},
      {"cut in the middle of the second record", [&] {
         auto v = Cat({Le(2), Le(0), a, b});
         // Leaves 36 - 3 = 33 bytes: the header, the first record and 11 of the second one's 14.
         v.resize(v.size() - 3);
         return v;
       }(),
       {{3, List('a', 'a')}}, 0, true},
      {"cut inside the second record's fields", Cat({Le(2), Le(0), a, {4, 0, 0}}), {{3, List('a', 'a')}}, 0, true},
      {"a length that lies past the end", Cat({Le(2), Le(0), a, Le(1), Le(500), List('x', 'x')}),
       {{3, List('a', 'a')}}, 0, true},
      {"a negative length", Cat({Le(2), Le(0), a, Le(1), Le(-6), List('x', 'x')}), {{3, List('a', 'a')}}, 0, true},
      {"a list shorter than 2 bytes, then a good one", Cat({Le(3), Le(0), Le(1), Le(1), {0}, b}),
       {{8, List('b', 'b')}}, 1, false},
      {"an empty list, then a good one", Cat({Le(3), Le(0), Le(1), Le(0), b}), {{8, List('b', 'b')}}, 1, false},
      {"an item that overruns its list, then a good one",
       Cat({Le(2), Le(0), Le(1), Le(6), {9, 0, 1, 2, 0, 0}, b}), {{8, List('b', 'b')}}, 1, false},
      {"a list without its terminator", Cat({Le(2), Le(0), Le(1), Le(4), {4, 0, 1, 2}, a}), {{3, List('a', 'a')}}, 1,
       false},
      {"a list size larger than the list (bytes after the terminator)",
       Cat({Le(2), Le(0), Le(1), Le(8), List('x', 'x'), {7, 7}, a}), {{3, List('a', 'a')}}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FolderGroup group = DecodeFolderGroup(c.bytes);
    EXPECT_EQ(group.records, c.records);
    EXPECT_EQ(group.skippedRecords, c.skipped);
    EXPECT_EQ(group.truncated, c.truncated);
  }
}

TEST(FolderGroupCodec, RecordsAreTabsetEntries) {
  // A group value is a tabset file without its magic number.
  std::vector<uint8_t> file = EncodeTabset(kThree, 2);
  std::vector<uint8_t> group = EncodeFolderGroup(kThree, 2);
  // Skipping the file's first 4 bytes must leave the same bytes, so a change to one format has to
  // be made in the other as well.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 4, file.end()), group);
}

class FavouriteStoreTest : public testing::Test {
 protected:
  // Writes past the store's own functions, so a test can plant types and bytes of its choice.
  // SetValue creates the key when it is missing.
  void Set(std::u16string_view name, const RegistryValue& value) { registry.SetValue(kFavouritesKey, name, value); }
  // A missing key and a missing value both come back as nullopt.
  std::optional<RegistryValue> Get(std::u16string_view name) {
    auto key = registry.OpenKey(kFavouritesKey);
    return key ? key->Read(name) : std::nullopt;
  }
  MemoryRegistry registry;
};

TEST_F(FavouriteStoreTest, ListsSortedWithoutRegardToCaseAndKindsByType) {
  EXPECT_TRUE(ListFavourites(registry).empty());
  Set(u"zeta", RegistryValue::String(u"C:\\Z"));
  Set(u"Alpha", RegistryValue::Binary(EncodeFolderGroup(kThree, 0)));
  Set(u"beta", RegistryValue::Dword(7));  // edited by hand: lists as a group
  Set(u"Gamma", RegistryValue::String(u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"));
  // Plain code unit order would put "Gamma" before "beta", as capitals sort first. The kind comes
  // from the value's type alone: a string is a folder and the other types here are groups, whether
  // or not they can be opened.
  EXPECT_EQ(ListFavourites(registry),
            (std::vector<FavouriteEntry>{{u"Alpha", FavouriteKind::Group},
                                         {u"beta", FavouriteKind::Group},
                                         {u"Gamma", FavouriteKind::Folder},
                                         {u"zeta", FavouriteKind::Folder}}));
  // Only binary values open as groups; only strings as folders.
  EXPECT_FALSE(ReadGroup(registry, u"beta"));
  EXPECT_FALSE(ReadGroup(registry, u"zeta"));
  // A value of another type reads as an empty path, not as an error.
  EXPECT_EQ(ReadFolderFavourite(registry, u"Alpha"), u"");
  EXPECT_EQ(ReadFolderFavourite(registry, u"ZETA"), u"C:\\Z");
  EXPECT_EQ(ReadGroup(registry, u"alpha")->records, kThree);
}

TEST_F(FavouriteStoreTest, AddWritesValuesAndNamesInUseAreFoundInAnyCase) {
  // The key does not exist yet, and that too counts as a free name.
  EXPECT_TRUE(NameIsFree(registry, u"Data"));
  ASSERT_TRUE(AddFolderFavourite(registry, u"Data", u"C:\\Data"));
  EXPECT_EQ(Get(u"Data"), RegistryValue::String(u"C:\\Data"));
  EXPECT_FALSE(NameIsFree(registry, u"data"));
  EXPECT_FALSE(NameIsFree(registry, u"DATA"));
  ASSERT_TRUE(AddGroup(registry, u"Work", kThree, 1));
  EXPECT_EQ(Get(u"Work"), RegistryValue::Binary(EncodeFolderGroup(kThree, 1)));
  EXPECT_FALSE(NameIsFree(registry, u"wORK"));
  EXPECT_TRUE(NameIsFree(registry, u"Work2"));
}

TEST_F(FavouriteStoreTest, ReplaceAndTurnIntoFolderOverwriteTheValue) {
  ASSERT_TRUE(AddGroup(registry, u"Work", kThree, 2));
  std::vector<TabEntry> two(kThree.begin(), kThree.begin() + 2);
  ASSERT_TRUE(ReplaceGroup(registry, u"Work", two, 1));
  EXPECT_EQ(Get(u"Work"), RegistryValue::Binary(EncodeFolderGroup(two, 1)));
  ASSERT_TRUE(TurnGroupIntoFolder(registry, u"Work", u"C:\\A"));
  EXPECT_EQ(Get(u"Work"), RegistryValue::String(u"C:\\A"));
  // Still one value: both calls wrote over "Work" and did not add a second name beside it.
  EXPECT_EQ(registry.OpenKey(kFavouritesKey)->ValueNames().size(), 1u);
}

TEST_F(FavouriteStoreTest, RenameKeepsTheDataAndItsType) {
  std::vector<uint8_t> odd = {1, 2, 3};  // not even a valid group: moved as it is
  Set(u"Folder", RegistryValue::String(u"C:\\F"));
  Set(u"Group", RegistryValue::Binary(odd));
  Set(u"Hand", RegistryValue::Dword(0x01020304));
  ASSERT_TRUE(RenameFavourite(registry, u"Folder", u"Folder 2"));
  // The old name is found in any case; the stored spelling is "Group".
  ASSERT_TRUE(RenameFavourite(registry, u"group", u"Group 2"));
  ASSERT_TRUE(RenameFavourite(registry, u"Hand", u"Hand 2"));
  EXPECT_EQ(Get(u"Folder 2"), RegistryValue::String(u"C:\\F"));
  EXPECT_EQ(Get(u"Group 2"), RegistryValue::Binary(odd));
  // The number is expected back as binary data, its four bytes with the low one first: 0x01020304
  // gives 4, 3, 2, 1.
  EXPECT_EQ(Get(u"Hand 2"), RegistryValue::Binary({4, 3, 2, 1}));
  EXPECT_EQ(registry.OpenKey(kFavouritesKey)->ValueNames(),
            (std::vector<std::u16string>{u"Folder 2", u"Group 2", u"Hand 2"}));
  // A change of letter case only takes the new spelling.
  ASSERT_TRUE(RenameFavourite(registry, u"Folder 2", u"FOLDER 2"));
  EXPECT_EQ(ListFavourites(registry).front().name, u"FOLDER 2");
  // Both spellings name the same registry value, so writing the new name and then deleting the old
  // one would remove the data itself. This kind of rename must not end with that delete.
  EXPECT_EQ(Get(u"FOLDER 2"), RegistryValue::String(u"C:\\F"));
}

TEST_F(FavouriteStoreTest, RenameAndDeleteOfWhatIsNotThere) {
  EXPECT_FALSE(RenameFavourite(registry, u"A", u"B"));  // no key
  EXPECT_FALSE(DeleteFavourite(registry, u"A"));
  EXPECT_FALSE(registry.OpenKey(kFavouritesKey));       // neither created it
  Set(u"A", RegistryValue::String(u"C:\\A"));
  EXPECT_FALSE(RenameFavourite(registry, u"B", u"C"));  // no value
  // Once the key exists, deleting a name that isn't in it counts as success; the call above failed
  // because there was no key. Renaming a missing value fails in both cases.
  EXPECT_TRUE(DeleteFavourite(registry, u"B"));
  EXPECT_TRUE(DeleteFavourite(registry, u"a"));
  EXPECT_FALSE(Get(u"A"));
  EXPECT_TRUE(ListFavourites(registry).empty());
}

// Cut off after every number of registry changes, a rename leaves the favourite under
// its old name or its new one, with its data, and never loses it.
TEST_F(FavouriteStoreTest, AnInterruptedChangeNeverLosesTheFavourite) {
  for (bool group : {false, true}) {
    for (int allowed = 0; allowed < 4; ++allowed) {
      SCOPED_TRACE(testing::Message() << (group ? "group" : "folder") << ", changes allowed: " << allowed);
      MemoryRegistry inner;
      const RegistryValue value =
          group ? RegistryValue::Binary(EncodeFolderGroup(kThree, 1)) : RegistryValue::String(u"C:\\Data");
      inner.SetValue(kFavouritesKey, u"Old", value);
      // Passes on the given number of changes and refuses the rest. The checks below read the
      // inner registry, which holds what really got through.
      InterruptedRegistry cut(inner, allowed);
      bool renamed = RenameFavourite(cut, u"Old", u"New");
      auto key = inner.OpenKey(kFavouritesKey);
      std::optional<RegistryValue> before = key->Read(u"Old"), after = key->Read(u"New");
      // Both names may hold the data at once, as after a rename stopped between writing the new
      // value and deleting the old one.
      EXPECT_TRUE(before == value || after == value);
      // The result has to match what is stored: success means the new name has the data, failure
      // means the old name still has it.
      if (renamed) {
        EXPECT_EQ(after, value);
      } else {
        EXPECT_EQ(before, value);
      }
      // Two changes are enough for a whole rename, so the old name must be gone from there on.
      if (allowed >= 2) {
        EXPECT_FALSE(before);
      }
    }
  }
  for (int allowed = 0; allowed < 3; ++allowed) {
    SCOPED_TRACE(testing::Message() << "replace and turn into folder, changes allowed: " << allowed);
    MemoryRegistry inner;
    inner.SetValue(kFavouritesKey, u"G", RegistryValue::Binary(EncodeFolderGroup(kThree, 1)));
    InterruptedRegistry cut(inner, allowed);
    // The results are ignored because one or both calls are meant to fail at the lower limits.
    ReplaceGroup(cut, u"G", {kThree[0], kThree[1]}, 0);
    TurnGroupIntoFolder(cut, u"G", u"C:\\A");
    std::optional<RegistryValue> left = inner.OpenKey(kFavouritesKey)->Read(u"G");
    ASSERT_TRUE(left);
    const std::vector<RegistryValue> states = {RegistryValue::Binary(EncodeFolderGroup(kThree, 1)),
                                               RegistryValue::Binary(EncodeFolderGroup({kThree[0], kThree[1]}, 0)),
                                               RegistryValue::String(u"C:\\A")};
    // Each call takes exactly one change, so the limit picks the state: 0 leaves the first group,
    // 1 the group of two, 2 the folder. A delete before the write would break this and could lose
    // the favourite at a limit of 1.
    EXPECT_EQ(*left, states[static_cast<size_t>(allowed)]);
  }
}

TEST(FavouriteNames, PromptAnswersAndMessages) {
  // Empty or blank input gives no name at all, while blanks around real text are kept.
  EXPECT_FALSE(UsableFavouriteName(u""));
  EXPECT_FALSE(UsableFavouriteName(u"   \t "));
  EXPECT_EQ(UsableFavouriteName(u" Data "), u" Data ");  // kept as typed
  EXPECT_EQ(NameInUseText(u"Data"),
            u"The name \"Data\" already appears on the Favorites menu.\r\n\r\n"
            u"Please choose a different name for this item.");
}

TEST(FavouriteMembers, UsableMembersAndTheGroupHint) {
  // Says no to the empty path and to the "::{" path, so these two must be accepted without its
  // consent.
  auto isFolder = [](std::u16string_view p) { return p == u"C:\\Here"; };
  EXPECT_TRUE(IsUsableMember(u"", isFolder));
  EXPECT_TRUE(IsUsableMember(u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", isFolder));
  EXPECT_TRUE(IsUsableMember(u"C:\\Here", isFolder));
  EXPECT_FALSE(IsUsableMember(u"Q:\\Gone", isFolder));
  // Calls front(), which is undefined for an empty string, so the hint has to leave out empty
  // members before it asks for a description.
  auto describe = [](std::u16string_view p) { return p.front() == u':' ? u"Computer" : std::u16string(p); };
  // The empty member gets no line, but "Q:\Gone" does, although it fails the check above: the hint
  // does not test whether a folder exists.
  EXPECT_EQ(GroupHintText({u"C:\\A", u"", u"::{20D04FE0}", u"Q:\\Gone"}, describe),
            u"Folder Group:\r\n     C:\\A\r\n     Computer\r\n     Q:\\Gone");
}

// The count passed in is the one after the removal, so the last valid index is countAfter - 1.
// Index 7 with three members left becomes 2, while -1 must stay -1 and neither drop further nor
// turn into a real index.
TEST(FolderGroupEdit, TheSelectedMemberStaysSelectedWhenAnotherIsRemoved) {
  struct Row {
    int32_t selected, removed, countAfter, expected;
  } rows[] = {
      {1, 0, 4, 0},    // one before it goes: the same member, one place further left
      {1, 3, 4, 1},    // one after it goes: nothing moves
      {1, 1, 4, 1},    // it goes itself: its right neighbour
      {3, 3, 3, 2},    // the last goes while selected: the new last
      {-1, 0, 3, -1},  // nothing selected
      {7, 0, 3, 2},    // a stored selection beyond the members: the last
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.selected << " " << r.removed);
    EXPECT_EQ(SelectedAfterRemoving(r.selected, r.removed, r.countAfter), r.expected);
  }
}

}  // namespace

}  // namespace qel
