#include <gtest/gtest.h>

#include <string>

#include "navigation/ShortcutFile.h"

namespace qel {
namespace {

uint32_t Read32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::u16string ReadUtf16(const std::string& bytes, size_t at) {
  std::u16string text;
  for (;; at += 2) {
    char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8));
    if (!c) return text;
    text.push_back(c);
  }
}

// The reader's view of the file: header, then the link-info block whose offsets lead to
// both forms of the path, then the terminal block.
TEST(ShortcutFile, HeaderAndLinkInfoLeadToThePath) {
  ShortcutTarget target;
  target.path = u"C:\\Docs\\r\u00e9sum\u00e9.doc";
  target.ansiPath = "C:\\Docs\\r\xE9sum\xE9.doc";
  target.attributes = 0x20;
  target.writeTime = 0x01D0000012345678ull;
  target.fileSize = 4;
  std::string bytes = ShortcutFileBytes(target);
  ASSERT_GE(bytes.size(), 0x4Cu + 0x24u);
  EXPECT_EQ(Read32(bytes, 0), 0x4Cu);
  EXPECT_EQ(bytes.substr(4, 16), std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16));
  EXPECT_EQ(Read32(bytes, 20), 0x82u);  // link info, Unicode
  EXPECT_EQ(Read32(bytes, 24), 0x20u);
  EXPECT_EQ(Read32(bytes, 44), 0x12345678u);  // write time, low half
  EXPECT_EQ(Read32(bytes, 52), 4u);
  EXPECT_EQ(Read32(bytes, 60), 1u);  // shown normally
  const size_t info = 0x4C;
  const uint32_t infoSize = Read32(bytes, info);
  EXPECT_EQ(Read32(bytes, info + 4), 0x24u);
  EXPECT_EQ(Read32(bytes, info + 8), 1u);
  const uint32_t volume = Read32(bytes, info + 12);
  EXPECT_EQ(Read32(bytes, info + volume), 0x11u);
  EXPECT_EQ(Read32(bytes, info + volume + 4), 3u);  // a fixed drive
  EXPECT_EQ(std::string(bytes.c_str() + info + Read32(bytes, info + 16)), target.ansiPath);
  EXPECT_EQ(Read32(bytes, info + 20), 0u);
  EXPECT_EQ(std::string(bytes.c_str() + info + Read32(bytes, info + 24)), "");
  EXPECT_EQ(ReadUtf16(bytes, info + Read32(bytes, info + 28)), target.path);
  EXPECT_EQ(ReadUtf16(bytes, info + Read32(bytes, info + 32)), u"");
  EXPECT_EQ(bytes.size(), info + infoSize + 4);
  EXPECT_EQ(Read32(bytes, info + infoSize), 0u);
}

// Without an ANSI path the target goes by its item ID list, right after the header.
TEST(ShortcutFile, AnItemIdListWithoutLinkInfo) {
  ShortcutTarget target;
  target.path = u"C:\\\u0416.txt";
  // Split literals: "\x00ab" would be one hex escape.
  target.idList = std::string("\x04\x00" "ab" "\x00\x00", 6);
  std::string bytes = ShortcutFileBytes(target);
  EXPECT_EQ(Read32(bytes, 20), 0x81u);  // item ID list, Unicode, no link info
  EXPECT_EQ(static_cast<unsigned char>(bytes[0x4C]), 6u);
  EXPECT_EQ(bytes.substr(0x4E, 6), target.idList);
  EXPECT_EQ(bytes.size(), 0x4Cu + 2 + 6 + 4);
  EXPECT_EQ(Read32(bytes, bytes.size() - 4), 0u);
}

}  // namespace
}  // namespace qel
