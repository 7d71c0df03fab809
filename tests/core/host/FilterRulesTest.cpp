/*
 * Checks the rules behind the file filter: how typed text is normalised, how recent filters are
 * kept, how a mask list is derived from selected paths, and how a view filter decides which files
 * to show. The history lives under one registry key as values named 0, 1, 2 and so on, newest
 * first and sixteen at most. Its tests load the list, add a filter and save it again in a
 * MemoryRegistry. A wrapper that refuses writes after a given number shows what a broken-off save
 * leaves behind.
 */
#include "host/FilterRules.h"

#include <gtest/gtest.h>

#include "settings/MemoryRegistry.h"

namespace qel {
namespace {

using Texts = std::vector<std::u16string>;

// Text without a wildcard gets "*." in front, or just "*" if it starts with a dot. This happens
// once for the whole text, so "txt;doc" becomes "*.txt;doc". Letters are lowered and a single
// trailing ";" is dropped, so "a;;" keeps one. Empty input stays empty, but ";" is not empty when
// typed and ends up as "*.".
TEST(NormaliseFilterText, AsTheDialogStoresIt) {
  struct Case {
    const char16_t* typed;
    const char16_t* stored;
  } cases[] = {
      {u"", u""},
      {u"txt", u"*.txt"},
      {u".txt", u"*.txt"},
      {u"a?c", u"a?c"},
      {u"TXT;", u"*.txt"},
      {u"txt;doc", u"*.txt;doc"},
      {u"*.CPP;*.H;", u"*.cpp;*.h"},
      {u"report*", u"report*"},
      {u";", u"*."},
      {u"a;;", u"*.a;"},
  };
  // A char16_t string cannot be streamed as text into the message, so PrintToString renders it.
  for (const Case& c : cases) EXPECT_EQ(NormaliseFilterText(c.typed), c.stored) << "typed: " << testing::PrintToString(std::u16string(c.typed));
}

TEST(FilterHistory, LoadsInOrderUpToTheFirstMissingValue) {
  MemoryRegistry registry;
  registry.SetValue(kFilterHistoryKey, u"0", RegistryValue::String(u"*.txt"));
  // An empty string and a value of another type are passed over without ending the list; the
  // absent "4" does end it, so "5" is never reached.
  registry.SetValue(kFilterHistoryKey, u"1", RegistryValue::String(u""));
  registry.SetValue(kFilterHistoryKey, u"2", RegistryValue::Dword(7));
  registry.SetValue(kFilterHistoryKey, u"3", RegistryValue::String(u"*.log"));
  registry.SetValue(kFilterHistoryKey, u"5", RegistryValue::String(u"*.never"));
  EXPECT_EQ(LoadFilterHistory(registry), (Texts{u"*.txt", u"*.log"}));
  MemoryRegistry none;
  EXPECT_EQ(LoadFilterHistory(none), Texts{});
  // A non-null key here would mean that merely reading the history had written to the registry.
  EXPECT_EQ(none.OpenKey(kFilterHistoryKey), nullptr) << "loading does not create the key";
}

TEST(FilterHistory, NewestFirstDistinctWithoutRegardToCase) {
  Texts history{u"*.txt", u"*.log", u"*.jpg"};
  // The older spelling is removed and the new one goes to the front as typed, while the other
  // entries keep their order.
  AddToFilterHistory(history, u"*.LOG");
  EXPECT_EQ(history, (Texts{u"*.LOG", u"*.txt", u"*.jpg"}));
}

// Each round goes through the registry, so the limit has to hold across load and save and not only
// in one list in memory. After the seventeenth round "*.17" is first and "*.1" is gone.
TEST(FilterHistory, TheSeventeenthDistinctFilterPushesOutTheOldest) {
  MemoryRegistry registry;
  for (int n = 1; n <= 17; ++n) {
    Texts history = LoadFilterHistory(registry);
    std::u16string text = u"*.";
    for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
    AddToFilterHistory(history, text);
    ASSERT_TRUE(SaveFilterHistory(registry, history));
  }
  Texts history = LoadFilterHistory(registry);
  ASSERT_EQ(history.size(), 16u);
  EXPECT_EQ(history.front(), u"*.17");
  EXPECT_EQ(history.back(), u"*.2");
  // Counting the raw values shows that no seventeenth one stays behind, which a check of the
  // loaded list alone might not reveal.
  EXPECT_EQ(registry.OpenKey(kFilterHistoryKey)->ValueNames().size(), 16u);
}

TEST(FilterHistory, SavingLeavesOnlyTheNewValues) {
  MemoryRegistry registry;
  registry.SetValue(kFilterHistoryKey, u"0", RegistryValue::String(u"a"));
  registry.SetValue(kFilterHistoryKey, u"1", RegistryValue::String(u"b"));
  registry.SetValue(kFilterHistoryKey, u"2", RegistryValue::String(u"c"));
  // Saving treats the whole key as its own: this unrelated value and the subkey below must be gone
  // afterwards, as well as the surplus "1" and "2".
  registry.SetValue(kFilterHistoryKey, u"Other", RegistryValue::Dword(1));
  registry.SetValue(std::u16string(kFilterHistoryKey) + u"\\Sub", u"x", RegistryValue::Dword(1));
  ASSERT_TRUE(SaveFilterHistory(registry, {u"*.txt"}));
  auto key = registry.OpenKey(kFilterHistoryKey);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->ValueNames(), Texts{u"0"});
  EXPECT_EQ(key->SubkeyNames(), Texts{});
  EXPECT_EQ(key->ReadString(u"0"), u"*.txt");
}

// A registry whose writes start failing after a number of them, as when the process is
// ended or the hive refuses part way through a save.
class FailingRegistry final : public Registry {
 public:
  // The inner registry is held by reference, so writes that got through stay visible to the test
  // after the failure. It has to outlive this wrapper.
  explicit FailingRegistry(MemoryRegistry& inner, int writesLeft) : inner_(inner), writesLeft_(writesLeft) {}
  // Opening and creating keys cost nothing; the returned key is wrapped so that its writes are
  // counted.
  std::unique_ptr<RegistryKey> OpenKey(std::u16string_view path, KeyAccess access) override {
    return Wrap(inner_.OpenKey(path, access));
  }
  std::unique_ptr<RegistryKey> CreateKey(std::u16string_view path) override { return Wrap(inner_.CreateKey(path)); }
  // The counter is tested before it is lowered, so a budget of n lets exactly n changes through.
  // Once it is used up, the short circuit keeps the inner registry untouched.
  bool DeleteTree(std::u16string_view path) override { return writesLeft_-- > 0 && inner_.DeleteTree(path); }

 private:
  class Key final : public RegistryKey {
   public:
    // The counter is a reference to the registry's own, so all keys draw on one budget however
    // often a save reopens the key. A key must not outlive its registry.
    Key(std::unique_ptr<RegistryKey> inner, int& writesLeft) : inner_(std::move(inner)), writesLeft_(writesLeft) {}
    std::optional<RegistryValue> Read(std::u16string_view name) const override { return inner_->Read(name); }
    bool WriteDword(std::u16string_view name, uint32_t value) override {
      return writesLeft_-- > 0 && inner_->WriteDword(name, value);
    }
    bool WriteString(std::u16string_view name, std::u16string_view value) override {
      return writesLeft_-- > 0 && inner_->WriteString(name, value);
    }
    bool WriteBinary(std::u16string_view name, std::span<const uint8_t> value) override {
      return writesLeft_-- > 0 && inner_->WriteBinary(name, value);
    }
    bool DeleteValue(std::u16string_view name) override { return writesLeft_-- > 0 && inner_->DeleteValue(name); }
    std::vector<std::u16string> SubkeyNames() const override { return inner_->SubkeyNames(); }
    std::vector<std::u16string> ValueNames() const override { return inner_->ValueNames(); }

   private:
    std::unique_ptr<RegistryKey> inner_;
    int& writesLeft_;
  };
  // Null stays null, so code under test still sees that a key does not exist.
  std::unique_ptr<RegistryKey> Wrap(std::unique_ptr<RegistryKey> key) {
    return key ? std::make_unique<Key>(std::move(key), writesLeft_) : nullptr;
  }
  MemoryRegistry& inner_;
  int writesLeft_;
};

TEST(FilterHistory, ASaveThatStopsPartWayKeepsTheHistory) {
  MemoryRegistry registry;
  Texts old;
  for (int n = 0; n < 16; ++n) old.push_back(u"*.old" + std::u16string(1, static_cast<char16_t>(u'a' + n)));
  ASSERT_TRUE(SaveFilterHistory(registry, old));
  // The registry is not reset, so each round starts from what the previous broken-off save left.
  // Sixteen entries take at least sixteen writes, so every budget up to 15 has to end in failure.
  for (int allowed = 0; allowed < 16; ++allowed) {
    Texts next = LoadFilterHistory(registry);
    AddToFilterHistory(next, u"*.new");
    FailingRegistry failing(registry, allowed);
    EXPECT_FALSE(SaveFilterHistory(failing, next));
    Texts after = LoadFilterHistory(registry);
    // Values may be a mix of old and new, but there must still be sixteen. A save that began by
    // deleting the key would leave nothing with a budget of one.
    EXPECT_EQ(after.size(), 16u) << "after " << allowed << " writes";
  }
}

TEST(SelectionPattern, OneMaskPerExtensionFoldersSkipped) {
  // Stands in for a look at the disk: a path counts as a folder if its text ends in "dir".
  auto isFolder = [](const std::u16string& path) { return path.ends_with(u"dir"); };
  // Masks come in the order in which the extensions first appear, and a file without an extension
  // contributes "*".
  EXPECT_EQ(SelectionPattern({u"C:\\x\\a.cpp", u"C:\\x\\b.c", u"C:\\x\\c"}, isFolder), u"*.cpp;*.c;*");
  // Extensions are lowered before they are compared, so "A.TXT" and "b.txt" yield one "*.txt".
  EXPECT_EQ(SelectionPattern({u"C:\\x\\A.TXT", u"C:\\x\\b.txt", u"C:\\x\\dir", u"C:\\x\\c.Log"}, isFolder),
            u"*.txt;*.log");
  EXPECT_EQ(SelectionPattern({u"C:\\x\\dir"}, isFolder), u"");
  EXPECT_EQ(SelectionPattern({}, isFolder), u"");
  // The extension is the last component's: a dotted folder above does not count.
  EXPECT_EQ(SelectionPattern({u"C:\\v1.2\\readme"}, isFolder), u"*");
}

// The second constructor argument selects hide mode, which inverts the match. A
// default-constructed filter lets the file through.
TEST(ViewFilter, ShowModeKeepsMatchesHideModeDropsThem) {
  ViewFilter none;
  EXPECT_TRUE(none.ShowsFile(u"a.txt"));
  ViewFilter show(u"*.txt", false);
  EXPECT_TRUE(show.ShowsFile(u"a.txt"));
  EXPECT_TRUE(show.ShowsFile(u"b.TXT"));
  EXPECT_FALSE(show.ShowsFile(u"c.log"));
  ViewFilter hide(u"*.txt;*.log", true);
  EXPECT_FALSE(hide.ShowsFile(u"a.txt"));
  EXPECT_FALSE(hide.ShowsFile(u"c.log"));
  EXPECT_TRUE(hide.ShowsFile(u"d.jpg"));
  // A malformed filter matches nothing: show mode shows no file, hide mode every file.
  EXPECT_FALSE(ViewFilter(u"[a-", false).ShowsFile(u"a"));
  EXPECT_TRUE(ViewFilter(u"[a-", true).ShowsFile(u"a"));
  EXPECT_EQ(LastPathComponent(u"C:\\x\\a.txt"), u"a.txt");
  // Without a backslash the whole text is the last component.
  EXPECT_EQ(LastPathComponent(u"a.txt"), u"a.txt");
}

}  // namespace
}  // namespace qel
