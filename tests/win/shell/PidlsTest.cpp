// Item ID lists in shell memory, and the paths and names the shell gives them, against
// Wine's real shell.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "ShellTestFolder.h"
#include "shell/Files.h"
#include "shell/Pidls.h"

namespace qel {
namespace {

using test::ShellTestFolder;

// Exercises item ID lists first as raw bytes and then as the shell itself makes them. An item is a
// two-byte size, low byte first and counting itself, followed by its data; a zero size ends the
// list. The memory tests mostly build lists by hand through Bytes and BytesToPidl, so that sizes
// and cuts can be checked to the byte. The fixture tests parse real paths in a fresh folder and
// compare the paths, names and parents that come back.
constexpr wchar_t kComputer[] = L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

// Lists are full of zero bytes, at which a std::string made from a plain literal would end;
// pushing value by value keeps them.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

TEST(BytesToPidl, RejectsMalformedBytes) {
  struct Row {
    const char* what;
    std::string bytes;
  } rows[] = {
      {"empty", ""},
      {"half a terminator", Bytes({0})},
      {"size 1 in the middle", Bytes({4, 0, 'a', 'b', 1, 0, 0, 0})},
      {"item overruns the buffer", Bytes({4, 0, 'a', 'b', 9, 0, 'c', 0, 0})},
      {"no terminator", Bytes({4, 0, 'a', 'b'})},
      {"last item fills the buffer", Bytes({4, 0, 'a', 'b', 4, 0, 'c', 'd'})},
  };
  // The rows break the walk at different places. In the overrun row the first item ends at offset
  // 4, and the size 9 read there would reach offset 13 in a buffer of 9 bytes. A size of 1 cannot
  // even cover its own two size bytes.
  for (const Row& row : rows) EXPECT_FALSE(BytesToPidl(row.bytes)) << row.what;
}

TEST(BytesToPidl, CopiesTheListUpToItsTerminator) {
  // Items of 4 and 3 bytes and the two-byte terminator make 9 bytes. The odd second size puts the
  // terminator at offset 7, so sizes cannot be assumed to be aligned.
  const std::string list = Bytes({4, 0, 'a', 'b', 3, 0, 'c', 0, 0});
  struct Row {
    std::string bytes;
    std::string expected;
  } rows[] = {
      {Bytes({0, 0}), Bytes({0, 0})},
      {list, list},
      {list + "trailing", list},
      {Bytes({4, 0, 'a', 'b', 0, 0, 1, 0}), Bytes({4, 0, 'a', 'b', 0, 0})},  // a zero size ends the list
  };
  for (const Row& row : rows) {
    unique_pidl pidl = BytesToPidl(row.bytes);
    ASSERT_TRUE(pidl);
    EXPECT_EQ(PidlSize(pidl.get()), row.expected.size());
    EXPECT_EQ(PidlToBytes(pidl.get()), row.expected);
  }
}

TEST(PidlMemory, SizesAndItemWalk) {
  unique_pidl desktop;
  ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, desktop.put())));
  // The desktop is the empty list: only the terminator, which PidlSize counts. A null list has
  // size 0 instead.
  EXPECT_EQ(PidlSize(desktop.get()), 2u);
  EXPECT_EQ(PidlSize(nullptr), 0u);
  EXPECT_EQ(PidlToBytes(nullptr), "");

  unique_pidl two = BytesToPidl(Bytes({4, 0, 'a', 'b', 3, 0, 'c', 0, 0}));
  ASSERT_TRUE(two);
  LPCITEMIDLIST second = NextItemId(two.get());
  EXPECT_EQ(reinterpret_cast<const char*>(second) - reinterpret_cast<const char*>(two.get()), 4);
  EXPECT_EQ(second->mkid.cb, 3);
  // The step past the last item lands on the terminator, whose zero size is what a walk has to
  // stop at.
  EXPECT_EQ(NextItemId(second)->mkid.cb, 0);
}

TEST(PidlMemory, ParentPidlCutsTheLastItemInPlace) {
  unique_pidl two = BytesToPidl(Bytes({4, 0, 'a', 'b', 3, 0, 'c', 0, 0}));
  ASSERT_TRUE(two);
  // The call shortens the caller's own list and returns the same pointer, so whoever still needs
  // the full list must clone it first. The sizes here go from 9 to 6 to 2 and then stay.
  EXPECT_EQ(ParentPidl(two.get()), two.get());
  EXPECT_EQ(PidlToBytes(two.get()), Bytes({4, 0, 'a', 'b', 0, 0}));
  ParentPidl(two.get());
  EXPECT_EQ(PidlSize(two.get()), 2u);  // a one-item list's parent is the desktop
  ParentPidl(two.get());
  EXPECT_EQ(PidlSize(two.get()), 2u);  // and the desktop stays the desktop
  EXPECT_EQ(ParentPidl(nullptr), nullptr);
}

TEST(PidlMemory, CloneFreeAndPortableConversions) {
  unique_pidl original = BytesToPidl(Bytes({4, 0, 'a', 'b', 0, 0}));
  ASSERT_TRUE(original);

  // The copy is released from its owner because FreePidl frees a raw pointer and sets it to null;
  // leaving it owned would free it twice.
  LPITEMIDLIST copy = ClonePidl(original.get()).release();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original.get());
  EXPECT_EQ(PidlToBytes(copy), PidlToBytes(original.get()));
  EXPECT_TRUE(FreePidl(copy));
  EXPECT_EQ(copy, nullptr);
  EXPECT_TRUE(FreePidl(copy));  // none
  EXPECT_FALSE(ClonePidl(nullptr));

  // A list the shell allocator did not hand out is left alone.
  alignas(8) unsigned char onStack[6] = {4, 0, 'a', 'b', 0, 0};
  LPITEMIDLIST notOurs = reinterpret_cast<LPITEMIDLIST>(onStack);
  EXPECT_FALSE(FreePidl(notOurs));
  EXPECT_EQ(notOurs, reinterpret_cast<LPITEMIDLIST>(onStack));

  ItemIdList portable = ToItemIdList(original.get());
  EXPECT_EQ(portable.size(), 6u);
  EXPECT_EQ(portable.ItemCount(), 1u);
  // Joining keeps one terminator: two lists of 6 bytes give 4 + 4 + 2 = 10.
  unique_pidl back = ToShellPidl(portable.Append(portable));
  EXPECT_EQ(PidlToBytes(back.get()), Bytes({4, 0, 'a', 'b', 4, 0, 'a', 'b', 0, 0}));
  EXPECT_TRUE(ToItemIdList(nullptr).IsDesktop());
}

using ShellPidls = ShellTestFolder;

TEST_F(ShellPidls, ParentOfARealFileIsItsFolderAndOfComputerTheDesktop) {
  unique_pidl file = PidlFromPath(MakeFile(L"x.txt", "x"));
  unique_pidl folder = PidlFromPath(Root());
  ASSERT_TRUE(file && folder);
  // This cuts the list held by file itself, which names the folder from here on.
  EXPECT_TRUE(ILIsEqual(ParentPidl(file.get()), folder.get()));

  unique_pidl computer = PidlFromPath(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
  ASSERT_TRUE(computer);
  EXPECT_EQ(PidlSize(ParentPidl(computer.get())), 2u);
}

using ShellPaths = ShellTestFolder;

TEST_F(ShellPaths, FolderAndFilePathsRoundTrip) {
  std::wstring file = MakeFile(L"a.txt", "x");
  for (const std::wstring& path : {Root(), file}) {
    unique_pidl pidl = PidlFromPath(path);
    ASSERT_TRUE(pidl) << path;
    EXPECT_EQ(PathFromPidl(pidl.get()), path);
    EXPECT_EQ(PathOrParsingName(pidl.get()), path);
  }
  EXPECT_EQ(DisplayNameOf(PidlFromPath(file).get()), L"a.txt");
}

TEST_F(ShellPaths, ComputerHasNoPathButAParsingNameThatParsesBack) {
  unique_pidl computer = PidlFromPath(kComputer);
  ASSERT_TRUE(computer);
  // Computer is a virtual folder with no place in the file system, so only the parsing name can
  // lead back to it.
  EXPECT_EQ(PathFromPidl(computer.get()), L"");
  std::wstring name = PathOrParsingName(computer.get());
  EXPECT_TRUE(SamePath(name, kComputer)) << name;
  unique_pidl again = PidlFromPath(name);
  ASSERT_TRUE(again);
  EXPECT_TRUE(ILIsEqual(computer.get(), again.get()));
  EXPECT_FALSE(DisplayNameOf(computer.get()).empty());
}

TEST_F(ShellPaths, UnparsableTextGivesNone) {
  EXPECT_FALSE(PidlFromPath(PathOf(L"missing\\deeper")));
  EXPECT_FALSE(PidlFromPath(L"relative\\name"));
  EXPECT_EQ(PathFromPidl(nullptr), L"");
  EXPECT_EQ(PathOrParsingName(nullptr), L"");
}

// The shell's own view of an item: a file-system object that is not a folder.
bool ShellCallsItAFile(LPCITEMIDLIST pidl) {
  SHFILEINFOW info{};
  // With SHGFI_ATTR_SPECIFIED this field is input as well: it limits the query to these two
  // attributes, so it must be set before the call.
  info.dwAttributes = SFGAO_FILESYSTEM | SFGAO_FOLDER;
  if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof(info),
                      SHGFI_PIDL | SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED))
    return false;
  return (info.dwAttributes & SFGAO_FILESYSTEM) && !(info.dwAttributes & SFGAO_FOLDER);
}

// The zip here holds 4 + 18 = 22 bytes; a zip of zero bytes has a test of its own below.
TEST_F(ShellPaths, IsFileItemCountsFilesAndNonEmptyZips) {
  struct Row {
    std::wstring path;
    bool file;
  } rows[] = {
      {MakeFile(L"plain.txt", "text"), true},
      {MakeFolder(L"folder"), false},
      {MakeFile(L"full.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0')), true},
  };
  for (const Row& row : rows) {
    unique_pidl pidl = PidlFromPath(row.path);
    ASSERT_TRUE(pidl) << row.path;
    // The old text shows that a refusal empties the path instead of leaving it as it was.
    std::wstring path = L"stale";
    EXPECT_EQ(IsFileItem(pidl.get(), path), row.file) << row.path;
    EXPECT_EQ(path, row.file ? row.path : L"") << row.path;
  }

  std::wstring path;
  EXPECT_FALSE(IsFileItem(PidlFromPath(kComputer).get(), path));
  EXPECT_FALSE(IsFileItem(nullptr, path));
}

TEST_F(ShellPaths, EmptyZipIsAFileOnlyWhenTheShellCallsItOne) {
  // Windows shows a zip as a folder, so an empty one is no file; Wine's shell reports
  // a zip as a plain file, which the first rule already accepts.
  std::wstring zip = MakeFile(L"empty.zip", "");
  unique_pidl pidl = PidlFromPath(zip);
  ASSERT_TRUE(pidl);
  bool expected = ShellCallsItAFile(pidl.get());
  std::wstring path;
  EXPECT_EQ(IsFileItem(pidl.get(), path), expected);
  EXPECT_EQ(path, expected ? zip : L"");
}

TEST_F(ShellPaths, SplitParentAndItemGivesTheFolderAndTheRelativeItem) {
  std::wstring file = MakeFile(L"b.txt", "x");
  std::optional<ParentAndItem> split = SplitParentAndItem(file);
  ASSERT_TRUE(split);
  ASSERT_TRUE(split->folder && split->item);
  STRRET name{};
  ASSERT_TRUE(SUCCEEDED(split->folder->GetDisplayNameOf(split->item.get(), SHGDN_INFOLDER | SHGDN_FORPARSING, &name)));
  // The item is passed along because a STRRET may hold only an offset into that item's bytes.
  EXPECT_EQ(StrRetToText(name, split->item.get()), L"b.txt");
  EXPECT_EQ(PidlSize(split->item.get()), split->item.get()->mkid.cb + 2u);  // one item

  // In turn: the folder is missing, the file is missing from a folder that exists, no name follows
  // the last backslash, and there is no backslash to split at.
  EXPECT_FALSE(SplitParentAndItem(PathOf(L"gone\\b.txt")));
  EXPECT_FALSE(SplitParentAndItem(PathOf(L"missing.txt")));
  EXPECT_FALSE(SplitParentAndItem(Root() + L"\\"));
  EXPECT_FALSE(SplitParentAndItem(L"no-backslash"));
}

}  // namespace
}  // namespace qel
