/*
 * Checks the folder history and the menu made from it. The list is stored as registry values named
 * 0, 1, 2 and so on with the newest at 0; recording an entry moves it to the front, and reading
 * stops at the first gap or at the capacity. Tests compare the raw values as well as the list
 * read, because leftovers beyond a gap are invisible to a reader. A wrapper that throws after a
 * given number of changes examines every state in which an update can be cut off. The menu tests
 * replace the shell with fakes.
 */
#include "navigation/HistoryList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/MemoryRegistry.h"

namespace qel {
namespace {

using List = std::vector<std::u16string>;

// The key's values in the order the registry lists them, "name=data" each.
std::vector<std::u16string> Values(Registry& registry) {
  std::vector<std::u16string> values;
  auto key = registry.OpenKey(kHistoryKey);
  // A key that does not exist and one without values look the same here, so tests that care about
  // the difference ask OpenKey themselves.
  if (!key) return values;
  // A value that cannot be read as a string shows up as "?" instead of being dropped, so it still
  // counts.
  for (const auto& name : key->ValueNames()) values.push_back(name + u"=" + key->ReadString(name).value_or(u"?"));
  return values;
}

// Writes the values directly, without the code under test; the first element becomes value 0, the
// newest.
void Store(MemoryRegistry& registry, const List& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    std::string n = std::to_string(i);
    registry.SetValue(kHistoryKey, std::u16string(n.begin(), n.end()), RegistryValue::String(list[i]));
  }
}

TEST(HistoryList, VisitingABAKeepsOneAOnTop) {
  MemoryRegistry registry;
  for (std::u16string entry : {u"C:\\A", u"C:\\B", u"C:\\A"})
    RecordHistoryEntry(registry, entry, 18, SameEntryIgnoringAsciiCase);
  EXPECT_EQ(ReadHistory(registry, 18), (List{u"C:\\A", u"C:\\B"}));
}

TEST(HistoryList, AnotherSpellingOfTheSameFolderReplacesTheOlderOne) {
  MemoryRegistry registry;
  Store(registry, {u"C:\\B", u"c:\\users\\ME", u"C:\\D"});
  // The comparison passed in decides what counts as the same entry. The old spelling at 1
  // disappears, the new one is stored as given, and "C:\\B" moves from 0 to 1.
  RecordHistoryEntry(registry, u"C:\\Users\\me", 18, SameEntryIgnoringAsciiCase);
  EXPECT_EQ(ReadHistory(registry, 18), (List{u"C:\\Users\\me", u"C:\\B", u"C:\\D"}));
}

TEST(HistoryList, AFullListDropsItsOldestAndTheKeyHoldsExactlyTheCapacity) {
  MemoryRegistry registry;
  for (std::u16string entry : {u"C:\\1", u"C:\\2", u"C:\\3", u"C:\\4"})
    RecordHistoryEntry(registry, entry, 3, SameEntryIgnoringAsciiCase);
  // Four visits with a capacity of 3 drop "C:\\1", and the raw values show that no value "3" was
  // left over.
  EXPECT_EQ(Values(registry), (List{u"0=C:\\4", u"1=C:\\3", u"2=C:\\2"}));
}

TEST(HistoryList, NothingIsRecordedWithoutCapacityOrEntry) {
  MemoryRegistry registry;
  EXPECT_FALSE(RecordHistoryEntry(registry, u"C:\\A", 0, SameEntryIgnoringAsciiCase));
  EXPECT_FALSE(RecordHistoryEntry(registry, u"C:\\A", -1, SameEntryIgnoringAsciiCase));
  EXPECT_FALSE(RecordHistoryEntry(registry, u"", 18, SameEntryIgnoringAsciiCase));
  // A refused entry must not create the key either.
  EXPECT_FALSE(registry.OpenKey(kHistoryKey));
}

TEST(HistoryList, AReaderStopsAtAGapAndTheNextUpdateDropsWhatLayBeyond) {
  MemoryRegistry registry;
  Store(registry, {u"C:\\0", u"C:\\1", u"C:\\2", u"C:\\3"});
  // Without "2" the value "3" still exists but can no longer be reached by a reader.
  registry.OpenKey(kHistoryKey, KeyAccess::ReadWrite)->DeleteValue(u"2");
  EXPECT_EQ(ReadHistory(registry, 18), (List{u"C:\\0", u"C:\\1"}));
  RecordHistoryEntry(registry, u"C:\\new", 18, SameEntryIgnoringAsciiCase);
  // The new list fills 0 to 2, so a forgotten "3" would directly follow it and bring "C:\\3" back
  // as the fourth entry.
  EXPECT_EQ(Values(registry), (List{u"0=C:\\new", u"1=C:\\0", u"2=C:\\1"}));
}

TEST(HistoryList, ReadingStopsAtTheCapacityAndAMissingKeyIsEmpty) {
  MemoryRegistry registry;
  EXPECT_TRUE(ReadHistory(registry, 18).empty());
  Store(registry, {u"a", u"b", u"c", u"d"});
  EXPECT_EQ(ReadHistory(registry, 2), (List{u"a", u"b"}));
  EXPECT_TRUE(ReadHistory(registry, 0).empty());
}

// The update overwrites in place and deletes only what is left over, so the key is never
// empty in between; values that are no entries go too.
TEST(HistoryList, WritingReplacesTheValuesAndRemovesEveryOtherValue) {
  MemoryRegistry registry;
  Store(registry, {u"a", u"b", u"c", u"d", u"e"});
  registry.SetValue(kHistoryKey, u"stray", RegistryValue::String(u"x"));
  // Though numeric, "07" is not a name the list uses, so it has to go like "stray" and the surplus
  // "3" and "4".
  registry.SetValue(kHistoryKey, u"07", RegistryValue::String(u"y"));
  ASSERT_TRUE(WriteHistory(registry, {u"n", u"a", u"b"}, 18));
  EXPECT_EQ(Values(registry), (List{u"0=n", u"1=a", u"2=b"}));
}

// A registry that ends the process (throws) after a number of changes: every state an
// update can be cut off in is a readable list with no gap, never an empty one.
class CutOffRegistry final : public Registry {
 public:
  // Changes made before the cut go to the referenced registry and remain there for the test to
  // read once the exception is caught.
  CutOffRegistry(MemoryRegistry& inner, int changesLeft) : inner_(inner), left_(changesLeft) {}
  // A type of its own lets the tests catch the simulated end and nothing else.
  struct CutOff {};

  std::unique_ptr<RegistryKey> OpenKey(std::u16string_view path, KeyAccess access) override {
    return Wrap(inner_.OpenKey(path, access));
  }
  std::unique_ptr<RegistryKey> CreateKey(std::u16string_view path) override { return Wrap(inner_.CreateKey(path)); }
  bool DeleteTree(std::u16string_view path) override {
    Count();
    return inner_.DeleteTree(path);
  }
  // Called before the change is passed on, so the step that throws has no effect. A budget of n
  // lets exactly n changes through, and 0 stops the first.
  void Count() {
    if (left_-- <= 0) throw CutOff{};
  }

 private:
  class Key final : public RegistryKey {
   public:
    // The key refers back to its registry, so all keys share one count; the registry has to
    // outlive them.
    Key(std::unique_ptr<RegistryKey> inner, CutOffRegistry& owner) : inner_(std::move(inner)), owner_(owner) {}
    // Reads are not counted, since only changes can leave the stored list half updated.
    std::optional<RegistryValue> Read(std::u16string_view name) const override { return inner_->Read(name); }
    bool WriteDword(std::u16string_view name, uint32_t value) override {
      owner_.Count();
      return inner_->WriteDword(name, value);
    }
    bool WriteString(std::u16string_view name, std::u16string_view value) override {
      owner_.Count();
      return inner_->WriteString(name, value);
    }
    bool WriteBinary(std::u16string_view name, std::span<const uint8_t> value) override {
      owner_.Count();
      return inner_->WriteBinary(name, value);
    }
    bool DeleteValue(std::u16string_view name) override {
      owner_.Count();
      return inner_->DeleteValue(name);
    }
    std::vector<std::u16string> SubkeyNames() const override { return inner_->SubkeyNames(); }
    std::vector<std::u16string> ValueNames() const override { return inner_->ValueNames(); }

   private:
    std::unique_ptr<RegistryKey> inner_;
    CutOffRegistry& owner_;
  };
  // A null key is passed on as null, so the caller still sees that it does not exist.
  std::unique_ptr<RegistryKey> Wrap(std::unique_ptr<RegistryKey> key) {
    return key ? std::make_unique<Key>(std::move(key), *this) : nullptr;
  }
  MemoryRegistry& inner_;
  int left_;
};

TEST(HistoryList, AnUpdateCutOffAtAnyStepLeavesANumberedListWithoutGaps) {
  const List before{u"C:\\0", u"C:\\1", u"C:\\2", u"C:\\3", u"C:\\4", u"C:\\5"};
  // Capacities below, equal to and above the six stored entries. With 3, surplus values have to be
  // deleted from the highest number down: removing "3" first and being cut off there would leave
  // "4" and "5" beyond a gap.
  for (int capacity : {3, 6, 18}) {
    // The later rounds exceed what an update needs, for example seven writes to put a new entry
    // before six others. They run to the end without a throw and must pass the same checks.
    for (int changes = 0; changes < 12; ++changes) {
      SCOPED_TRACE("capacity " + std::to_string(capacity) + ", cut after " + std::to_string(changes));
      MemoryRegistry registry;
      Store(registry, before);
      CutOffRegistry cut(registry, changes);
      try {
        RecordHistoryEntry(cut, u"C:\\new", capacity, SameEntryIgnoringAsciiCase);
      } catch (const CutOffRegistry::CutOff&) {
      }
      List values = Values(registry);
      // A limit of 100 is above any count stored here, so the capacity cannot hide an entry.
      List read = ReadHistory(registry, 100);
      EXPECT_FALSE(read.empty());
      // Every value is a number below the count read: nothing lies beyond a gap.
      EXPECT_EQ(values.size(), read.size());
    }
  }
}

// Only what changed is written: a visit to the newest entry changes nothing, a swap of
// the first two changes two values.
TEST(HistoryList, AnUpdateWritesOnlyTheValuesThatChange) {
  // The fewest changes the update can make without being cut off.
  auto changesFor = [](const List& before, const std::u16string& entry) {
    // Raises the budget by one on a fresh copy until the update no longer throws; the first budget
    // that suffices is the number of changes. The loop has no other exit.
    for (int allowed = 0;; ++allowed) {
      MemoryRegistry copy;
      Store(copy, before);
      CutOffRegistry cut(copy, allowed);
      try {
        RecordHistoryEntry(cut, entry, 18, SameEntryIgnoringAsciiCase);
        return allowed;
      } catch (const CutOffRegistry::CutOff&) {
      }
    }
  };
  EXPECT_EQ(changesFor({u"C:\\A", u"C:\\B", u"C:\\C"}, u"C:\\A"), 0);
  // Moving "C:\\B" to the front rewrites 0 and 1, while "C:\\C" stays at 2 untouched.
  EXPECT_EQ(changesFor({u"C:\\A", u"C:\\B", u"C:\\C"}, u"C:\\B"), 2);
  // A new entry shifts all three, which makes three rewrites and one added value.
  EXPECT_EQ(changesFor({u"C:\\A", u"C:\\B", u"C:\\C"}, u"C:\\N"), 4);
}

TEST(HistoryList, TrimmingDeletesTheValuesFromTheCapacityOn) {
  MemoryRegistry registry;
  List eighteen;
  for (int i = 0; i < 18; ++i) {
    std::string n = "C:\\" + std::to_string(i);
    eighteen.emplace_back(n.begin(), n.end());
  }
  Store(registry, eighteen);
  // TrimHistory may change the maximum it is given, so it needs a variable and not a constant; a
  // negative one comes back as 0 below.
  int max = 5;
  TrimHistory(registry, max);
  EXPECT_EQ(ReadHistory(registry, 100), List(eighteen.begin(), eighteen.begin() + 5));
  EXPECT_EQ(Values(registry).size(), 5u);

  max = -4;
  TrimHistory(registry, max);
  EXPECT_EQ(max, 0);
  EXPECT_TRUE(Values(registry).empty());
  EXPECT_TRUE(registry.OpenKey(kHistoryKey));  // the key stays, empty

  MemoryRegistry none;
  int five = 5;
  TrimHistory(none, five);
  // Trimming must not create a key that was not there.
  EXPECT_FALSE(none.OpenKey(kHistoryKey));
}

TEST(HistoryList, ClearingDeletesTheKey) {
  MemoryRegistry registry;
  Store(registry, {u"a"});
  EXPECT_TRUE(ClearHistory(registry));
  EXPECT_FALSE(registry.OpenKey(kHistoryKey));
  // The second call finds no key and reports false.
  EXPECT_FALSE(ClearHistory(registry));
}

// Two leading backslashes make a network entry, and it names a computer if no further backslash
// follows. Captions use the last component or the whole path, with ampersands doubled for the
// menu.
TEST(HistoryList, NetworkEntriesAreNamedWithoutTheShell) {
  struct Case {
    std::u16string entry;
    bool network;
    bool computer;
    std::u16string caption;
    std::u16string fullCaption;
  };
  const Case cases[] = {
      {u"\\\\server", true, true, u"server", u"\\\\server"},
      {u"\\\\server\\share", true, false, u"share", u"\\\\server\\share"},
      {u"\\\\server\\share\\R&D", true, false, u"R&&D", u"\\\\server\\share\\R&&D"},
      {u"C:\\Windows", false, true, u"Windows", u"C:\\Windows"},
      {u"\\single", false, true, u"single", u"\\single"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry.begin(), c.entry.end()));
    EXPECT_EQ(IsNetworkEntry(c.entry), c.network);
    // For rows that are not network entries the remaining columns are never read, so their values
    // there mean nothing.
    if (!c.network) continue;
    EXPECT_EQ(NamesNetworkComputer(c.entry), c.computer);
    EXPECT_EQ(NetworkEntryCaption(c.entry, false), c.caption);
    EXPECT_EQ(NetworkEntryCaption(c.entry, true), c.fullCaption);
  }
}

TEST(HistoryList, AHintOverAShellNameShowsTheCaption) {
  EXPECT_EQ(MenuHintText(u"C:\\Users\\me", u"me"), u"C:\\Users\\me");
  // An entry starting with "::" would tell the user little, so the caption is shown in its place;
  // an empty entry gives no hint, even with a caption.
  EXPECT_EQ(MenuHintText(u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", u"My Computer"), u"My Computer");
  EXPECT_EQ(MenuHintText(u"", u"x"), u"");
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// One item as "caption:icon", "*" after the current one.
std::string MenuText(const std::vector<HistoryMenuItem>& items) {
  std::string text;
  for (const HistoryMenuItem& item : items) {
    if (!text.empty()) text += " | ";
    text += std::string(item.caption.begin(), item.caption.end()) + ":" + std::to_string(item.imageIndex);
    if (item.isCurrent) text += "*";
  }
  return text;
}

// Plays the shell for the menu tests and returns a name, a path and an icon index.
std::optional<ResolvedEntry> FakeShell(std::u16string_view entry) {
  // No result stands for a folder that no longer exists; the menu leaves such an entry out.
  if (entry == u"C:\\Gone") return std::nullopt;
  // The empty path marks an item outside the file system, which is why its name appears even when
  // full paths are asked for.
  if (entry.starts_with(u"::")) return ResolvedEntry{u"My Computer", u"", 15};
  // Network entries have to be planned without asking the shell. ADD_FAILURE records the error but
  // does not return, so the function goes on to give a result.
  if (entry.starts_with(u"\\\\")) ADD_FAILURE() << "a network entry was resolved";
  size_t slash = entry.rfind(u'\\');
  // Without a backslash rfind returns npos, and adding 1 wraps to 0, so the whole entry becomes
  // the name.
  return ResolvedEntry{std::u16string(entry.substr(slash + 1)), std::u16string(entry), 3};
}

// Two different negative values let the expected text show whether the entry was taken for a
// computer or for a folder on one.
int FakeNetworkIcon(std::u16string_view entry) { return NamesNetworkComputer(entry) ? -1 : -2; }

TEST(HistoryMenu, EntriesShowNamesOrPathsAndTheCurrentOneExactlyMatchedIsBold) {
  const List entries{u"C:\\Work\\R&D", u"\\\\server", u"C:\\Gone", u"\\\\server\\share\\Docs",
                     u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", u"C:\\work\\r&d"};
  // Six entries give five items because "C:\\Gone" is dropped. The last entry differs from the
  // current path only in case and is not marked; the next call passes that spelling and the mark
  // moves to it.
  EXPECT_EQ(MenuText(PlanHistoryMenu(entries, false, u"C:\\Work\\R&D", FakeShell, FakeNetworkIcon)),
            "R&&D:3* | server:-1 | Docs:-2 | My Computer:15 | r&&d:3");
  EXPECT_EQ(MenuText(PlanHistoryMenu(entries, true, u"C:\\work\\r&d", FakeShell, FakeNetworkIcon)),
            "C:\\Work\\R&&D:3 | \\\\server:-1 | \\\\server\\share\\Docs:-2 | My Computer:15 | C:\\work\\r&&d:3*");
  // A network entry is never the current one.
  EXPECT_EQ(MenuText(PlanHistoryMenu({u"\\\\server"}, false, u"\\\\server", FakeShell, FakeNetworkIcon)),
            "server:-1");
  EXPECT_TRUE(PlanHistoryMenu({}, false, u"", FakeShell, FakeNetworkIcon).empty());
  // The item keeps its entry for the hint and the click.
  EXPECT_EQ(PlanHistoryMenu(entries, false, u"", FakeShell, FakeNetworkIcon)[1].entry, u"\\\\server");
}

}  // namespace
}  // namespace qel
