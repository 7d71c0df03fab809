/*
 * Checks the binary tabset file: a header of magic, entry count and selected index, then entries
 * of view mode, list size and item list, all integers being 32-bit and little-endian. The helpers
 * build such files by hand, so that EncodeTabset can be compared byte for byte and DecodeTabset
 * can be given damage the encoder would not write. Reading follows the bytes and not the count: an
 * entry with a bad list is skipped when its size still shows where the next begins, otherwise
 * reading stops and keeps what it has.
 */
#include "tabsets/TabsetFormat.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using Bytes = std::vector<uint8_t>;

// A list of one item of `itemSize` bytes (size field included) and the terminator.
Bytes OneItemList(uint8_t itemSize, uint8_t fill) {
  Bytes list{itemSize, 0};
  // Starts at 2 because the size field already takes two of the item's bytes.
  for (int i = 2; i < itemSize; ++i) list.push_back(fill);
  list.push_back(0);
  list.push_back(0);
  return list;
}

void PutInt(Bytes& out, int32_t v) {
  // The cast to unsigned makes the shift of a negative value plain: -1 gives four 0xFF bytes.
  for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
}

Bytes Header(int32_t count, int32_t selected) {
  Bytes b;
  PutInt(b, kTabsetMagic);
  PutInt(b, count);
  PutInt(b, selected);
  return b;
}

// An entry with any list size field and any bytes after it.
Bytes RawEntry(int32_t viewMode, int32_t sizeField, const Bytes& list) {
  Bytes b;
  PutInt(b, viewMode);
  PutInt(b, sizeField);
  b.insert(b.end(), list.begin(), list.end());
  return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// With their terminators the lists of kA, kB and kDesktop are 8, 5 and 2 bytes long; the first two
// numbers return below as size fields.
const TabEntry kA{4, OneItemList(6, 'a')};
const TabEntry kB{-1, OneItemList(3, 'b')};
const TabEntry kDesktop{0, Bytes{0, 0}};

TEST(TabsetFormat, WritesTheHeaderAndEntriesByteForByte) {
  Bytes file = EncodeTabset({kA, kB}, 1);
  Bytes expected = Join({{0x66, 0xA3, 0x13, 0x04}, {2, 0, 0, 0}, {1, 0, 0, 0},
                         {4, 0, 0, 0}, {8, 0, 0, 0}, {6, 0, 'a', 'a', 'a', 'a', 0, 0},
                         {0xFF, 0xFF, 0xFF, 0xFF}, {5, 0, 0, 0}, {3, 0, 'b', 0, 0}});
  EXPECT_EQ(file, expected);
  EXPECT_EQ(EntryCountField(file), 2);
}

TEST(TabsetFormat, ReadsBackWhatItWrote) {
  for (int32_t selected : {0, 2, kActiveTabOnly}) {
    auto read = DecodeTabset(EncodeTabset({kA, kB, kDesktop}, selected));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entryCount, 3);
    EXPECT_EQ(read->selectedIndex, selected);
    EXPECT_EQ(read->entries, (std::vector<TabEntry>{kA, kB, kDesktop}));
    EXPECT_FALSE(read->truncated);
    EXPECT_EQ(read->skippedEntries, 0);
  }
}

TEST(TabsetFormat, AnotherMagicOrTooFewBytesIsNoTabset) {
  Bytes file = EncodeTabset({kA}, 0);
  file[0] = 0x67;
  EXPECT_FALSE(DecodeTabset(file));
  EXPECT_FALSE(DecodeTabset(Bytes{0x66, 0xA3, 0x13}));
  EXPECT_FALSE(DecodeTabset(Bytes{}));
  // The magic alone: a tabset with nothing in it.
  auto cut = DecodeTabset(Bytes{0x66, 0xA3, 0x13, 0x04, 9});
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->entries.empty());
  EXPECT_TRUE(cut->truncated);
}

TEST(TabsetFormat, TheCountIsNotTrusted) {
  // Says 5, holds 2; says 0, holds 2; says -3, holds 1.
  auto five = DecodeTabset(Join({Header(5, 0), RawEntry(4, 8, kA.folder), RawEntry(-1, 5, kB.folder)}));
  ASSERT_TRUE(five);
  EXPECT_EQ(five->entries.size(), 2u);
  // The file ends exactly after an entry, so it is not truncated even though the count promised
  // three more.
  EXPECT_FALSE(five->truncated);
  auto zero = DecodeTabset(Join({Header(0, 0), RawEntry(4, 8, kA.folder), RawEntry(-1, 5, kB.folder)}));
  EXPECT_EQ(zero->entries.size(), 2u);
  auto negative = DecodeTabset(Join({Header(-3, 0), RawEntry(4, 8, kA.folder)}));
  EXPECT_EQ(negative->entries.size(), 1u);
}

// What is read of a file made of entry A, then a damaged entry, then entry B.
struct DamagedCase {
  const char* what;
  Bytes damaged;
  std::vector<TabEntry> opened;
  int skipped;
  bool truncated;
};

TEST(TabsetFormat, AMalformedEntryIsPassedOverAndACutOneEndsTheReading) {
  // In "no terminator" two items of size 2 use up all four bytes and no zero size follows. The
  // last four cases give no usable start for a next entry, so they count as truncated and not as
  // skipped.
  const DamagedCase cases[] = {
      {"list size 0", RawEntry(4, 0, {}), {kA, kB}, 1, false},
      {"list size 1", RawEntry(4, 1, {0}), {kA, kB}, 1, false},
      {"item overruns its list", RawEntry(4, 4, {9, 0, 0, 0}), {kA, kB}, 1, false},
      {"item of size 1", RawEntry(4, 4, {1, 0, 0, 0}), {kA, kB}, 1, false},
      {"no terminator", RawEntry(4, 4, {2, 0, 2, 0}), {kA, kB}, 1, false},
      {"bytes after the terminator", RawEntry(4, 4, {0, 0, 7, 7}), {kA, kB}, 1, false},
      {"list runs past the file", RawEntry(4, 400, {0, 0}), {kA}, 0, true},
      {"negative list size", RawEntry(4, -8, {0, 0}), {kA}, 0, true},
      {"cut inside the view mode", Bytes{4, 0}, {kA}, 0, true},
      {"cut inside the size", Bytes{4, 0, 0, 0, 8, 0}, {kA}, 0, true},
  };
  for (const DamagedCase& c : cases) {
    Bytes entries = Join({RawEntry(kA.viewMode, 8, kA.folder), c.damaged});
    // Entry B follows only where the damaged entry's size says where it starts.
    if (!c.truncated) entries = Join({entries, RawEntry(kB.viewMode, 5, kB.folder)});
    auto read = DecodeTabset(Join({Header(3, 0), entries}));
    ASSERT_TRUE(read) << c.what;
    EXPECT_EQ(read->entries, c.opened) << c.what;
    EXPECT_EQ(read->skippedEntries, c.skipped) << c.what;
    EXPECT_EQ(read->truncated, c.truncated) << c.what;
  }
}

TEST(TabsetFormat, ACutFileKeepsTheEntriesBeforeTheCut) {
  Bytes whole = EncodeTabset({kA, kB}, 1);
  // Every length from the end of the header up to one byte short of the whole.
  size_t endOfA = kTabsetHeaderSize + 8 + kA.folder.size();
  for (size_t length = kTabsetHeaderSize; length < whole.size(); ++length) {
    auto read = DecodeTabset(std::span(whole).first(length));
    ASSERT_TRUE(read);
    size_t expected = length >= endOfA ? 1 : 0;
    EXPECT_EQ(read->entries.size(), expected) << length;
    // Only cuts exactly after the header or after A look like a complete file; each other length
    // leaves part of an entry behind.
    EXPECT_EQ(read->truncated, length != kTabsetHeaderSize && length != endOfA) << length;
  }
}

TEST(TabsetFormat, FolderGroupsShareTheEntryLayout) {
  Bytes group;
  AppendTabEntry(group, kA);
  AppendTabEntry(group, kDesktop);
  // A group has no header, so the entries are read from the first byte on.
  auto read = ReadTabEntries(group);
  EXPECT_EQ(read.entries, (std::vector<TabEntry>{kA, kDesktop}));
}

TEST(TabsetFormat, EntryCountFieldNeedsEightBytes) {
  // One byte short of a complete count gives 0, the same answer as a count of zero.
  EXPECT_EQ(EntryCountField(Bytes{0x66, 0xA3, 0x13, 0x04, 5, 0, 0}), 0);
  EXPECT_EQ(EntryCountField(Bytes{0x66, 0xA3, 0x13, 0x04, 5, 0, 0, 0}), 5);
  // The magic is not checked here, so a caller that needs a real tabset must check it separately.
  EXPECT_EQ(EntryCountField(Bytes{0, 0, 0, 0, 1, 0, 0, 0}), 1);
}

TEST(TabsetFormat, AddedTabsetsSelectAmongTheAppendedTabs) {
  // Two tabs are already open, so index 1 of the added set becomes 2 + 1 = 3; when replacing, it
  // stays 1.
  EXPECT_EQ(SelectedIndexAfterOpen(1, 2, /*replace=*/false), 3);
  EXPECT_EQ(SelectedIndexAfterOpen(1, 2, /*replace=*/true), 1);
  // Negative values are not positions and must not be shifted: -1 + 2 would select tab 1.
  EXPECT_EQ(SelectedIndexAfterOpen(-1, 2, false), -1);
  EXPECT_EQ(SelectedIndexAfterOpen(kActiveTabOnly, 2, false), kActiveTabOnly);
  // A value below kActiveTabOnly is raised to it.
  EXPECT_EQ(SelectedIndexAfterOpen(kActiveTabOnly - 1, 5, false), kActiveTabOnly);
}

}  // namespace
}  // namespace qel
