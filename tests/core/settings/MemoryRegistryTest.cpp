/*
 * Tests the in-memory registry: which keys open, what reads return for each stored type, how names
 * are ordered, and what deletion and read-only handles do. Each test builds its own MemoryRegistry
 * and works on it mainly through the key handles that CreateKey() and OpenKey() return.
 */
#include "settings/MemoryRegistry.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using Names = std::vector<std::u16string>;

TEST(MemoryRegistry, OpensOnlyWhatExistsAndCreatesParents) {
  MemoryRegistry registry;
  EXPECT_EQ(registry.OpenKey(u"Software\\A"), nullptr);
  ASSERT_NE(registry.CreateKey(u"Software\\A\\B"), nullptr);
  EXPECT_NE(registry.OpenKey(u"Software\\A"), nullptr);
  // Key names ignore case, as the registry's do.
  EXPECT_NE(registry.OpenKey(u"software\\a\\b"), nullptr);
  EXPECT_EQ(registry.OpenKey(u"Software\\A\\C"), nullptr);
}

TEST(MemoryRegistry, ValuesReportTheirStoredType) {
  MemoryRegistry registry;
  auto key = registry.CreateKey(u"K");
  ASSERT_TRUE(key->WriteDword(u"D", 0xFFFFFFFEu));
  ASSERT_TRUE(key->WriteString(u"S", u"text"));
  const std::vector<uint8_t> bytes{1, 2, 3};
  ASSERT_TRUE(key->WriteBinary(u"B", bytes));
  // The handle's writes used above store a Dword, a String and a Binary, so a value of kind Other
  // goes in through the registry itself.
  registry.SetValue(u"K", u"Q", RegistryValue{ValueKind::Other, 0, u"", {1, 0, 0, 0, 0, 0, 0, 0}});

  EXPECT_EQ(key->Read(u"D"), RegistryValue::Dword(0xFFFFFFFEu));
  EXPECT_EQ(key->Read(u"s"), RegistryValue::String(u"text"));
  EXPECT_EQ(key->Read(u"B"), RegistryValue::Binary(bytes));
  EXPECT_EQ(key->Read(u"Q")->kind, ValueKind::Other);
  EXPECT_EQ(key->Read(u"Missing"), std::nullopt);
  // Typed reads refuse other types.
  EXPECT_EQ(key->ReadDword(u"S"), std::nullopt);
  EXPECT_EQ(key->ReadString(u"B"), std::nullopt);
  EXPECT_EQ(key->ReadBinary(u"D"), std::nullopt);
  EXPECT_EQ(key->ReadDword(u"Q"), std::nullopt);
}

TEST(MemoryRegistry, EnumeratesSubkeysSortedAndValuesInWriteOrder) {
  MemoryRegistry registry;
  auto key = registry.CreateKey(u"K");
  for (auto name : {u"b", u"C", u"a", u"{2}", u"{1}"}) registry.CreateKey(std::u16string(u"K\\") + name);
  key->WriteDword(u"z", 1);
  key->WriteDword(u"a", 2);
  key->WriteString(u"m", u"");
  // Rewriting a value, even with another type, keeps its place.
  key->WriteString(u"Z", u"again");

  // The order ignores case: by plain code units C (0x43) would come before a (0x61). The braces
  // come last because "{" is 0x7B, behind the letters.
  EXPECT_EQ(key->SubkeyNames(), (Names{u"a", u"b", u"C", u"{1}", u"{2}"}));
  // Value names ignore case too, so the write to Z found z, and the spelling of the first write
  // stays.
  EXPECT_EQ(key->ValueNames(), (Names{u"z", u"a", u"m"}));
  EXPECT_EQ(key->ReadString(u"z"), u"again");
}

TEST(MemoryRegistry, DeletesValuesAndWholeTrees) {
  MemoryRegistry registry;
  auto key = registry.CreateKey(u"A\\B");
  key->WriteDword(u"v", 1);
  registry.CreateKey(u"A\\B\\C")->WriteDword(u"w", 2);
  registry.CreateKey(u"A\\Other");

  EXPECT_TRUE(key->DeleteValue(u"V"));
  EXPECT_FALSE(key->DeleteValue(u"v"));
  EXPECT_EQ(key->ValueNames(), Names{});

  // Opened before the deletion so that the handle outlives its key, and with ReadWrite so that the
  // refused write below is due to the deletion and not to the access.
  auto inner = registry.OpenKey(u"A\\B\\C", KeyAccess::ReadWrite);
  EXPECT_TRUE(registry.DeleteTree(u"a\\b"));
  EXPECT_EQ(registry.OpenKey(u"A\\B"), nullptr);
  EXPECT_EQ(registry.OpenKey(u"A")->SubkeyNames(), Names{u"Other"});
  EXPECT_FALSE(registry.DeleteTree(u"A\\B"));
  // A handle to a deleted key sees nothing and cannot write.
  EXPECT_EQ(inner->Read(u"w"), std::nullopt);
  EXPECT_FALSE(inner->WriteDword(u"w", 3));
  // The hive itself is never deleted.
  EXPECT_FALSE(registry.DeleteTree(u""));
  EXPECT_NE(registry.OpenKey(u"A"), nullptr);
}

TEST(MemoryRegistry, ReadOnlyKeysRefuseWrites) {
  MemoryRegistry registry;
  registry.CreateKey(u"K")->WriteDword(u"v", 1);
  // Without an access argument the handle is read-only. The last check opens the same key with
  // ReadWrite, which shows that the refusal belongs to the handle and not to the key.
  auto key = registry.OpenKey(u"K");
  EXPECT_FALSE(key->WriteDword(u"v", 2));
  EXPECT_FALSE(key->WriteString(u"s", u"x"));
  EXPECT_FALSE(key->DeleteValue(u"v"));
  EXPECT_EQ(key->ReadDword(u"v"), 1u);
  EXPECT_TRUE(registry.OpenKey(u"K", KeyAccess::ReadWrite)->WriteDword(u"v", 2));
}

}  // namespace
}  // namespace qel
