/*
 * Runs the registry wrapper against the real registry, below one scratch key of HKEY_CURRENT_USER
 * that is deleted before and after each test. Values go in through the wrapper, or through the raw
 * API when a test needs data the typed writers would not produce. They are read back through
 * wrapper keys, often opened separately from the one that wrote, and in places through the raw
 * API, so a mistake shared by the wrapper's reading and writing can still show.
 */
#include "settings/Win32Registry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../../support/TestEnvironment.h"
#include "win/Handles.h"

namespace qel {
namespace {

using Names = std::vector<std::u16string>;

constexpr char16_t kScratch[] = u"Software\\Qel\\Vantrel\\Test\\Registry";
// The same path for the raw API, which takes wchar_t. The two must stay equal, or the cleanup and
// SetRaw would work on a different key from the wrapper.
constexpr wchar_t kScratchW[] = L"Software\\Qel\\Vantrel\\Test\\Registry";

class Win32RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    QEL_REQUIRE_PRIVATE_PREFIX();
    // Clears what an interrupted run left behind. The result is ignored because the key is usually
    // absent.
    RegDeleteTreeW(HKEY_CURRENT_USER, kScratchW);
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kScratchW); }

  // A value as another program could have written it.
  static void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    unique_hkey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kScratchW, 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and is stored as given, even when it does not suit the type.
    ASSERT_EQ(RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  }

  Win32Registry registry_;
};

TEST_F(Win32RegistryTest, TypedValuesRoundTripAndReportTheirType) {
  auto key = registry_.CreateKey(kScratch);
  ASSERT_NE(key, nullptr);
  const std::vector<uint8_t> bytes{0, 1, 0xFE, 0xFF};
  EXPECT_TRUE(key->WriteDword(u"D", 0xFFFFFFFFu));
  EXPECT_TRUE(key->WriteString(u"S", u"C:\\Users\\\u00e9t\u00e9"));
  EXPECT_TRUE(key->WriteString(u"Empty", u""));
  EXPECT_TRUE(key->WriteBinary(u"B", bytes));
  EXPECT_TRUE(key->WriteBinary(u"NoBytes", {}));
  // Longer than a first read takes, and exactly as long.
  std::vector<uint8_t> large(5000);
  // Keeps the low byte of i * 7: i = 37 gives 259, stored as 3. Neighbouring bytes differ, so data
  // shifted by one byte would not compare equal.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 7);
  const std::vector<uint8_t> exact(512, 0x5A);
  // 3000 characters take 6000 bytes, 6002 with the terminator.
  const std::u16string longText(3000, u'\u00e9');
  EXPECT_TRUE(key->WriteBinary(u"Large", large));
  EXPECT_TRUE(key->WriteBinary(u"Exact", exact));
  EXPECT_TRUE(key->WriteString(u"Long", longText));

  auto reopened = registry_.OpenKey(kScratch);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->Read(u"D"), RegistryValue::Dword(0xFFFFFFFFu));
  // Written as "S": value names are matched without regard to case.
  EXPECT_EQ(reopened->Read(u"s"), RegistryValue::String(u"C:\\Users\\\u00e9t\u00e9"));
  EXPECT_EQ(reopened->Read(u"Empty"), RegistryValue::String(u""));
  EXPECT_EQ(reopened->Read(u"B"), RegistryValue::Binary(bytes));
  EXPECT_EQ(reopened->Read(u"NoBytes"), RegistryValue::Binary({}));
  // A missing value is nullopt, distinct from the empty string and the empty binary above.
  EXPECT_EQ(reopened->Read(u"Missing"), std::nullopt);
  EXPECT_EQ(reopened->Read(u"Large"), RegistryValue::Binary(large));
  EXPECT_EQ(reopened->Read(u"Exact"), RegistryValue::Binary(exact));
  EXPECT_EQ(reopened->Read(u"Long"), RegistryValue::String(longText));

  // The stored type as the raw API sees it.
  DWORD type = 0, size = 0;
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, kScratchW, L"S", RRF_RT_ANY, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // "C:\Users\" has 9 characters and the name after it 3, which makes 12, or 26 bytes with the
  // terminator.
  EXPECT_EQ(size, (12u + 1u) * 2u);  // with its terminating zero
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, kScratchW, L"B", RRF_RT_ANY, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
}

TEST_F(Win32RegistryTest, OtherTypesAndOddStringsAsOtherProgramsLeaveThem) {
  const unsigned long long qword = 7;
  SetRaw(L"Q", REG_QWORD, &qword, sizeof(qword));
  // Six characters and the terminator, two bytes each, make 14.
  SetRaw(L"X", REG_EXPAND_SZ, L"%TEMP%", 14);
  // Two bytes under a type that needs four, so the value must not be read as a number.
  const WORD shortDword = 1;
  SetRaw(L"ShortDword", REG_DWORD, &shortDword, sizeof(shortDword));
  // Six bytes hold just the three letters; the reader has to end the string itself.
  SetRaw(L"NoTerminator", REG_SZ, L"abc", 6);
  // Eight bytes are two letters and two zeros; neither zero may end up in the text.
  SetRaw(L"Padded", REG_SZ, L"ab\0\0", 8);

  auto key = registry_.OpenKey(kScratch);
  ASSERT_NE(key, nullptr);
  auto q = key->Read(u"Q");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->kind, ValueKind::Other);
  // A value of another type still carries its raw bytes, here the eight of the 64-bit number.
  EXPECT_EQ(q->bytes.size(), 8u);
  EXPECT_EQ(key->Read(u"X")->kind, ValueKind::Other);
  EXPECT_EQ(key->Read(u"ShortDword")->kind, ValueKind::Other);
  EXPECT_EQ(key->ReadString(u"NoTerminator"), u"abc");
  EXPECT_EQ(key->ReadString(u"Padded"), u"ab");
  // The stored 7 would fit a DWORD, but the type decides, not the size of the number.
  EXPECT_EQ(key->ReadDword(u"Q"), std::nullopt);
}

TEST_F(Win32RegistryTest, WritingReplacesTheTypeAndReadOnlyKeysRefuseWrites) {
  auto key = registry_.CreateKey(kScratch);
  key->WriteString(u"V", u"text");
  key->WriteDword(u"V", 3);
  EXPECT_EQ(key->Read(u"V"), RegistryValue::Dword(3));

  auto readOnly = registry_.OpenKey(kScratch);
  // OpenKey without an access argument gives a key for reading only.
  EXPECT_FALSE(readOnly->WriteDword(u"V", 4));
  EXPECT_FALSE(readOnly->DeleteValue(u"V"));
  EXPECT_TRUE(registry_.OpenKey(kScratch, KeyAccess::ReadWrite)->WriteDword(u"V", 4));
  // The key opened before the change sees the new value, so reads go to the registry and not to a
  // copy taken at opening.
  EXPECT_EQ(readOnly->ReadDword(u"V"), 4u);
}

TEST_F(Win32RegistryTest, EnumeratesSubkeysSortedAndEveryValue) {
  auto key = registry_.CreateKey(kScratch);
  // Created out of order and in mixed case. By plain character codes "C" would come before "a";
  // without regard to case it follows "b", and the braces sort after the letters.
  for (auto name : {u"b", u"C", u"a", u"{2}", u"{1}"})
    ASSERT_NE(registry_.CreateKey(std::u16string(kScratch) + u"\\" + name), nullptr);
  for (auto name : {u"z", u"a", u"m"}) key->WriteDword(name, 1);

  // The registry keeps subkeys sorted without regard to case, the in-memory one too.
  EXPECT_EQ(key->SubkeyNames(), (Names{u"a", u"b", u"C", u"{1}", u"{2}"}));
  // Windows lists values in the order they were written, Wine sorted: compare as sets.
  Names values = key->ValueNames();
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (Names{u"a", u"m", u"z"}));
}

TEST_F(Win32RegistryTest, DeletesValuesAndWholeTrees) {
  // Creates the missing parent A along with B.
  auto key = registry_.CreateKey(std::u16string(kScratch) + u"\\A\\B");
  ASSERT_NE(key, nullptr);
  key->WriteDword(u"v", 1);
  registry_.CreateKey(std::u16string(kScratch) + u"\\Other");

  EXPECT_TRUE(key->DeleteValue(u"v"));
  EXPECT_FALSE(key->DeleteValue(u"v"));

  // A still contains B, which `key` holds open, and the whole tree goes all the same.
  EXPECT_TRUE(registry_.DeleteTree(std::u16string(kScratch) + u"\\A"));
  EXPECT_EQ(registry_.OpenKey(std::u16string(kScratch) + u"\\A"), nullptr);
  EXPECT_EQ(registry_.OpenKey(kScratch)->SubkeyNames(), Names{u"Other"});
  EXPECT_FALSE(registry_.DeleteTree(std::u16string(kScratch) + u"\\A"));
  EXPECT_EQ(registry_.OpenKey(std::u16string(kScratch) + u"\\Missing"), nullptr);
  // Never the whole hive.
  EXPECT_FALSE(registry_.DeleteTree(u""));
  // A lone backslash names the root just as the empty path does, so it is refused too.
  EXPECT_FALSE(registry_.DeleteTree(u"\\"));
  EXPECT_NE(registry_.OpenKey(u"Software"), nullptr);
}

}  // namespace
}  // namespace qel
