/*
 * Tests how a window's session is written to a registry key and read back. Folders sit under
 * numbered values from "0" on, and the index, place, locks, names and histories go beside them
 * under names of their own. Writing replaces whatever the key held, and reading makes the best of
 * values that are missing, of another type or of the wrong size. The same pair of functions serves
 * the exit session, without a place, and logon sessions, with one. Further tests cover stopped
 * rewrites, rewrites that skip unchanged values, and the listing and naming of session keys.
 */
#include "tabsets/SessionStore.h"

#include <gtest/gtest.h>

#include "../../support/InterruptedRegistry.h"
#include "settings/MemoryRegistry.h"

namespace qel {
namespace {

constexpr std::u16string_view kLogonKey =
    u"Software\\Qel\\Vantrel\\QelExplorer\\{00000000-0000-0000-0000-000000000001}";

using test::InterruptedRegistry;

// Leaves the other fields at their defaults, so comparing a read session with a bare Record also
// checks that nothing extra was read.
SessionRecord Record(std::vector<std::u16string> folders, uint32_t index) {
  SessionRecord r;
  r.folders = std::move(folders);
  r.index = index;
  return r;
}

TEST(SessionStore, ExitSessionHoldsFoldersAndIndexOnly) {
  MemoryRegistry registry;
  SessionRecord record = Record({u"C:\\A", u"::{21EC2020-3AEA-1069-A2DD-08002B30309D}"}, 1);
  // Set on purpose although WithBounds::kNo is passed: the place must be ignored, not written.
  record.bounds = WindowBounds{1, 2, 3, 4};
  ASSERT_TRUE(WriteSession(registry, kExitSessionKey, record, WithBounds::kNo));
  auto key = registry.OpenKey(kExitSessionKey);
  // The full list of names is compared, so a "ViewRect" or "Max" written by mistake would fail
  // here.
  EXPECT_EQ(key->ValueNames(), (std::vector<std::u16string>{u"0", u"1", u"Index"}));
  EXPECT_EQ(key->ReadString(u"0"), u"C:\\A");
  EXPECT_EQ(key->ReadDword(u"Index"), 1u);
  EXPECT_EQ(ReadSession(registry, kExitSessionKey, WithBounds::kNo), Record(record.folders, 1));
}

TEST(SessionStore, LogonSessionKeepsTheWindowsPlace) {
  MemoryRegistry registry;
  SessionRecord normal = Record({u"C:\\A"}, 0);
  normal.bounds = WindowBounds{-10, 20, 700, 500};
  ASSERT_TRUE(WriteSession(registry, kLogonKey, normal, WithBounds::kYes));
  auto key = registry.OpenKey(kLogonKey);
  // Four 32-bit numbers, low byte first: -10 is 0xFFFFFFF6, 20 is 0x14, 700 is 0x2BC and 500 is
  // 0x1F4. A negative coordinate has to survive, as a window on a monitor left of the main one has
  // one.
  EXPECT_EQ(key->ReadBinary(u"ViewRect"),
            (std::vector<uint8_t>{0xF6, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 0xBC, 2, 0, 0, 0xF4, 1, 0, 0}));
  EXPECT_EQ(key->ReadDword(u"Max"), 0u);
  EXPECT_EQ(ReadSession(registry, kLogonKey, WithBounds::kYes), normal);

  // Maximised: no bounds, and the earlier "ViewRect" does not linger.
  SessionRecord maximised = Record({u"C:\\A", u"C:\\B"}, 1);
  maximised.maximised = true;
  ASSERT_TRUE(WriteSession(registry, kLogonKey, maximised, WithBounds::kYes));
  // Written over the key of the normal window. Had the old "ViewRect" stayed, the record read back
  // would have bounds and the comparison would fail.
  EXPECT_EQ(ReadSession(registry, kLogonKey, WithBounds::kYes), maximised);
}

// Locks and names go into values of their own beside the folders, which stay as an
// older reader finds them; they follow their tabs' numbers, and a rewrite without them
// leaves none behind.
TEST(SessionStore, LocksAndNamesAreKeptBesideTheFolders) {
  MemoryRegistry registry;
  SessionRecord record = Record({u"C:\\A", u"C:\\B", u"C:\\C"}, 1);
  // One byte for each tab, in tab order, stored together as a single value. Names, in contrast,
  // get a value apiece, and only where they are not empty.
  record.locks = {0, 3, 1};
  record.names = {u"", u"Work", u""};
  record.window = 0x000A0B0C;
  ASSERT_TRUE(WriteSession(registry, kLogonKey, record, WithBounds::kYes));
  auto key = registry.OpenKey(kLogonKey);
  EXPECT_EQ(key->ReadString(u"0"), u"C:\\A");
  EXPECT_EQ(key->ReadString(u"2"), u"C:\\C");
  EXPECT_EQ(key->ReadDword(u"Index"), 1u);
  EXPECT_EQ(key->ReadBinary(u"Locks"), (std::vector<uint8_t>{0, 3, 1}));
  EXPECT_EQ(key->ReadString(u"Name1"), u"Work");
  // The empty name of tab 0 is not stored; the reader fills the gap, so the whole record still
  // compares equal below.
  EXPECT_FALSE(key->Read(u"Name0"));
  EXPECT_EQ(ReadSession(registry, kLogonKey, WithBounds::kYes), record);

  ASSERT_TRUE(WriteSession(registry, kLogonKey, Record({u"C:\\D"}, 0), WithBounds::kYes));
  // The handle opened before the rewrite is used again here and shows the key as it now stands.
  EXPECT_FALSE(key->Read(u"Locks"));
  EXPECT_FALSE(key->Read(u"Name1"));
  const std::optional<SessionRecord> plain = ReadSession(registry, kLogonKey, WithBounds::kYes);
  ASSERT_TRUE(plain);
  // With nothing stored the lists come back empty, not filled with one default per tab.
  EXPECT_TRUE(plain->locks.empty());
  EXPECT_TRUE(plain->names.empty());
}

TEST(SessionStore, LocksAndNamesOfTabsThatAreNotThereAreDropped) {
  MemoryRegistry registry;
  ASSERT_TRUE(WriteSession(registry, kExitSessionKey, Record({u"A", u"B"}, 0), WithBounds::kNo));
  // A cut lock value, one longer than the tabs, and a name of a tab that is not there.
  registry.SetValue(kExitSessionKey, u"Locks", RegistryValue::Binary({1}));
  // The tabs are numbered 0 and 1, so no tab 5 exists to take this name.
  registry.SetValue(kExitSessionKey, u"Name5", RegistryValue::String(u"Ghost"));
  std::optional<SessionRecord> read = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(read);
  // The one stored byte goes to tab 0, and the tab without a byte counts as 0.
  EXPECT_EQ(read->locks, (std::vector<uint8_t>{1, 0}));
  EXPECT_TRUE(read->names.empty());
  registry.SetValue(kExitSessionKey, u"Locks", RegistryValue::Binary({1, 3, 3, 3}));
  registry.SetValue(kExitSessionKey, u"Name1", RegistryValue::Dword(7));
  read = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(read);
  // Four bytes for two tabs: the first two are used and the surplus ignored, so the list matches
  // the tab count either way.
  EXPECT_EQ(read->locks, (std::vector<uint8_t>{1, 3}));
  EXPECT_TRUE(read->names.empty()) << "a name of another type is none";
}

TEST(SessionStore, RewritingRemovesTheSurplusOfTheEarlierSession) {
  MemoryRegistry registry;
  ASSERT_TRUE(WriteSession(registry, kExitSessionKey, Record({u"A", u"B", u"C"}, 2), WithBounds::kNo));
  // A value the store never wrote. The rewrite must remove this too, not just the numbers "1" and
  // "2" left from the longer session.
  registry.SetValue(kExitSessionKey, u"Stray", RegistryValue::Dword(1));
  ASSERT_TRUE(WriteSession(registry, kExitSessionKey, Record({u"D"}, 0), WithBounds::kNo));
  EXPECT_EQ(registry.OpenKey(kExitSessionKey)->ValueNames(), (std::vector<std::u16string>{u"0", u"Index"}));
  EXPECT_EQ(ReadSession(registry, kExitSessionKey, WithBounds::kNo), Record({u"D"}, 0));
}

// Stopped after any number of registry operations, a rewrite leaves a session that
// still opens every tab it held, each from the old session or the new one.
TEST(SessionStore, AnInterruptedRewriteNeverLosesTheEarlierSession) {
  // The earlier session is the longer one and selects its last tab, which makes the order of steps
  // matter: the new index has to be in place before the surplus folder "2" is removed.
  const SessionRecord before = Record({u"A", u"B", u"C"}, 2);
  const SessionRecord after = Record({u"D", u"E"}, 0);
  for (int allowed = 0; allowed < 10; ++allowed) {
    MemoryRegistry memory;
    ASSERT_TRUE(WriteSession(memory, kLogonKey, before, WithBounds::kYes));
    InterruptedRegistry interrupted(memory, allowed);
    // Gives false when the registry stopped before the write was complete; the loop then looks at
    // what a reader would find.
    bool done = WriteSession(interrupted, kLogonKey, after, WithBounds::kYes);
    auto read = ReadSession(memory, kLogonKey, WithBounds::kYes);
    ASSERT_TRUE(read) << allowed;
    if (done) {
      EXPECT_EQ(read->folders, after.folders) << allowed;
      continue;
    }
    // Two is the size of the shorter session, and neither may shrink below it. A mixture is
    // allowed: with only "0" rewritten, the tabs read D, B, C.
    ASSERT_GE(read->folders.size(), 2u) << allowed;
    for (size_t i = 0; i < read->folders.size(); ++i) {
      // Compared position by position, since a folder must also stay under the number it had in
      // one of the two sessions.
      bool fromAfter = i < after.folders.size() && read->folders[i] == after.folders[i];
      bool fromBefore = i < before.folders.size() && read->folders[i] == before.folders[i];
      EXPECT_TRUE(fromAfter || fromBefore) << allowed << " tab " << i;
    }
    ASSERT_TRUE(read->index) << allowed;
    // Index 2 is still valid beside three folders but not beside two, so removing "2" first and
    // stopping there would fail this check.
    EXPECT_LT(*read->index, read->folders.size()) << allowed;
  }
}

TEST(SessionStore, ReadingStopsAtTheFirstMissingNumber) {
  MemoryRegistry registry;
  registry.SetValue(kExitSessionKey, u"0", RegistryValue::String(u"A"));
  // An unusable value still holds its number. It reads as an empty folder, so that C stays tab 2
  // and numbers elsewhere in the key keep pointing at the right tabs.
  registry.SetValue(kExitSessionKey, u"1", RegistryValue::Dword(7));  // present, unusable
  registry.SetValue(kExitSessionKey, u"2", RegistryValue::String(u"C"));
  registry.SetValue(kExitSessionKey, u"4", RegistryValue::String(u"E"));
  registry.SetValue(kExitSessionKey, u"Index", RegistryValue::String(u"1"));
  auto read = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(read);
  // Number 3 is missing, so reading ends there and E under "4" is not picked up.
  EXPECT_EQ(read->folders, (std::vector<std::u16string>{u"A", u"", u"C"}));
  // The text "1" is not converted: an index of another type counts as no index.
  EXPECT_EQ(read->index, std::nullopt);
  // A key that is not there gives no session, which differs from a session with defaults.
  EXPECT_FALSE(ReadSession(registry, LogonSessionPath(u"{missing}"), WithBounds::kYes));
}

TEST(SessionStore, ABoundsValueOfAnotherSizeIsNotUsed) {
  MemoryRegistry registry;
  registry.SetValue(kLogonKey, u"0", RegistryValue::String(u"A"));
  // Eight bytes where the place takes sixteen. It is dropped whole instead of being used for the
  // first two numbers.
  registry.SetValue(kLogonKey, u"ViewRect", RegistryValue::Binary({1, 0, 0, 0, 2, 0, 0, 0}));
  registry.SetValue(kLogonKey, u"Max", RegistryValue::Dword(5));
  auto read = ReadSession(registry, kLogonKey, WithBounds::kYes);
  EXPECT_EQ(read->bounds, std::nullopt);
  // Anything but zero in "Max" counts as maximised, not only the 1 that is written.
  EXPECT_TRUE(read->maximised);
}

TEST(SessionStore, LogonSessionsAreTheBracedSubkeysInRegistryOrder) {
  MemoryRegistry registry;
  // Only names that begin with a brace count as sessions: "x{C}" merely contains one, and the
  // plain names are other keys at the same level.
  for (auto name : {u"History", u"{B}", u"Session", u"Favorites", u"{a}", u"Live", u"x{C}"})
    registry.CreateKey(LogonSessionPath(name));
  registry.CreateKey(LiveRecordPath(u"{L}"));
  // "{a}" comes before "{B}" because the order ignores case; by character code the capital would
  // come first. The live record "{L}" lies one level further down and is not listed here.
  EXPECT_EQ(LogonSessionNames(registry), (std::vector<std::u16string>{u"{a}", u"{B}"}));
  EXPECT_EQ(LiveRecordNames(registry), (std::vector<std::u16string>{u"{L}"}));
  MemoryRegistry empty;
  EXPECT_TRUE(LogonSessionNames(empty).empty());
  // Asking for the names must not create the program's key as a side effect.
  EXPECT_FALSE(empty.OpenKey(kProgramKey));
}

TEST(SessionStore, GuidKeyNamesAreTheRegistryTextForm) {
  EXPECT_EQ(GuidKeyName(0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}),
            u"{0123ABCD-4567-89EF-FEDC-BA9876543210}");
  // Zeros are padded to full width: 32 digits, 4 hyphens and 2 braces make 38.
  EXPECT_EQ(GuidKeyName(0, 0, 0, {}).size(), 38u);
  // The path contains a space, so it is quoted, and the switch stays outside the quotes.
  EXPECT_EQ(LogonRestoreCommand(u"C:\\Program Files\\Q\\QelExplorer.exe"),
            u"\"C:\\Program Files\\Q\\QelExplorer.exe\" /logonrestore");
}

// A history of one back place and one forward place, each a one-item list.
TabHistory WayOf(uint8_t back, uint8_t forward) {
  auto list = [](uint8_t id) { return std::string("\x03\x00", 2) + static_cast<char>(id) + std::string(2, '\0'); };
  return TabHistory::FromLists(std::nullopt, {{list(back), 4}}, {{list(forward), 1}});
}

TEST(SessionStore, TabHistoriesGoBesideTheFoldersAndTheFoldersStayAsTheyWere) {
  MemoryRegistry registry;
  SessionRecord record = Record({u"C:\\A", u"C:\\B", u"C:\\C"}, 1);
  // The middle tab has no history, so no "History1" is written, yet the numbers of the others
  // still follow their tabs.
  record.histories = {WayOf(1, 2), TabHistory(), WayOf(3, 4)};
  ASSERT_TRUE(WriteSession(registry, kExitSessionKey, record, WithBounds::kNo));
  auto key = registry.OpenKey(kExitSessionKey);
  EXPECT_EQ(key->ValueNames(),
            (std::vector<std::u16string>{u"0", u"1", u"2", u"History0", u"History2", u"Index"}));
  EXPECT_EQ(key->ReadString(u"1"), u"C:\\B");
  std::optional<SessionRecord> read = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, record);

  // A history written as something else is none; a rewrite without histories drops them.
  registry.SetValue(kExitSessionKey, u"History0", RegistryValue::Dword(7));
  // Only the history is lost; the session itself still reads.
  EXPECT_TRUE(ReadSession(registry, kExitSessionKey, WithBounds::kNo)->histories[0].Empty());
  ASSERT_TRUE(WriteSession(registry, kExitSessionKey, Record({u"D"}, 0), WithBounds::kNo));
  EXPECT_EQ(registry.OpenKey(kExitSessionKey)->ValueNames(), (std::vector<std::u16string>{u"0", u"Index"}));
}

// The live record rewrites its key at each navigation: told what the key holds, a rewrite
// writes only the values that changed and still removes the ones that went.
TEST(SessionStore, ARewriteToldWhatTheKeyHoldsWritesOnlyWhatChanged) {
  MemoryRegistry registry;
  SessionRecord before = Record({u"C:\\A", u"C:\\B"}, 1);
  before.bounds = WindowBounds{1, 2, 300, 400};
  before.histories = {WayOf(1, 2), WayOf(3, 4)};
  ASSERT_TRUE(WriteSession(registry, kLogonKey, before, WithBounds::kYes));
  // Marks on values a rewrite would write as they are: a rewrite that skips them keeps them.
  registry.SetValue(kLogonKey, u"Index", RegistryValue::Dword(7));
  // The marks differ from what `before` claims the key holds. The rewrite compares the new record
  // with `before`, not with the registry, so they survive exactly when a value is skipped.
  registry.SetValue(kLogonKey, u"History0", RegistryValue::Dword(7));

  SessionRecord after = before;
  after.folders[1] = u"C:\\C";
  after.histories[1] = WayOf(5, 6);
  after.folders.push_back(u"C:\\D");
  after.bounds.reset();
  after.maximised = true;
  // The caller vouches that the key holds `before`. If that record were out of date, values that
  // had changed in between would be taken as current and left alone.
  ASSERT_TRUE(WriteSession(registry, kLogonKey, after, WithBounds::kYes, &before));
  auto key = registry.OpenKey(kLogonKey);
  EXPECT_EQ(key->ReadDword(u"Index"), 7u) << "unchanged: not written again";
  EXPECT_EQ(key->ReadDword(u"History0"), 7u);
  EXPECT_EQ(key->ReadString(u"1"), u"C:\\C");
  EXPECT_EQ(key->ReadString(u"2"), u"C:\\D");
  // Skipping must not extend to removal: "ViewRect" was in `before` and has no counterpart in
  // `after`, so it is deleted.
  EXPECT_FALSE(key->ReadBinary(u"ViewRect")) << "gone with the bounds";
  EXPECT_EQ(ReadSession(registry, kLogonKey, WithBounds::kYes)->histories[1], after.histories[1]);
  EXPECT_EQ(key->ReadDword(u"Max"), 1u);

  // Without it, every value is written.
  ASSERT_TRUE(WriteSession(registry, kLogonKey, after, WithBounds::kYes));
  // Equality shows the marks are gone: both sevens have been overwritten, although `after` has the
  // same index and first history as before.
  EXPECT_EQ(ReadSession(registry, kLogonKey, WithBounds::kYes), after);
}

}  // namespace
}  // namespace qel
