// Files and folders against Wine's real file system.
#include <windows.h>

#include <gtest/gtest.h>

#include "ShellTestFolder.h"
#include "shell/Files.h"
#include "win/Handles.h"

namespace qel {
namespace {

using test::ShellTestFolder;

using FileHelpers = ShellTestFolder;

TEST_F(FileHelpers, ExistenceTests) {
  std::wstring file = MakeFile(L"f.txt", "x");
  std::wstring folder = MakeFolder(L"sub");
  std::wstring empty = MakeFile(L"empty.txt", "");
  struct Row {
    std::wstring path;
    bool exists, isFile, isFolder, nonEmptyFile, gone;
  } rows[] = {
      {file, true, true, false, true, false},
      {empty, true, true, false, false, false},
      {folder, true, false, true, false, false},
      {PathOf(L"missing"), false, false, false, false, true},
      {PathOf(L"missing\deeper"), false, false, false, false, true},
      // A pattern names nothing that exists, yet the file system cannot call it gone.
      {PathOf(L"*"), false, false, false, false, false},
      {L"", false, false, false, false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(PathExists(row.path), row.exists) << row.path;
    EXPECT_EQ(FileExists(row.path), row.isFile) << row.path;
    EXPECT_EQ(IsExistingFolder(row.path), row.isFolder) << row.path;
    EXPECT_EQ(IsNonEmptyFile(row.path), row.nonEmptyFile) << row.path;
    EXPECT_EQ(IsGone(row.path), row.gone) << row.path;
  }
}

TEST(SamePath, EqualButForCaseOrdinally) {
  struct Row {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
  } rows[] = {
      {L"C:\\Users\\Docs", L"c:\\users\\DOCS", true},
      {L"C:\\\u00C4rger", L"c:\\\u00E4rger", true},  // the file system's case, beyond ASCII too
      {L"", L"", true},
      {L"C:\\Docs", L"C:\\Docs\\", false},  // a trailing backslash is the caller's to drop
      {L"C:\\Docs", L"C:\\Doc", false},
      {L"C:\\a/b", L"C:\\a\\b", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SamePath(row.a, row.b), row.same) << row.a << " / " << row.b;
    EXPECT_EQ(SamePath(row.b, row.a), row.same) << row.b << " / " << row.a;
  }
}

TEST_F(FileHelpers, ReadWholeFileHonoursSharingAndLimit) {
  std::wstring path = MakeFile(L"whole.bin", std::string("ab\0cd", 5));
  const std::vector<uint8_t> contents{'a', 'b', 0, 'c', 'd'};
  EXPECT_EQ(ReadWholeFile(path), contents);
  EXPECT_EQ(ReadWholeFile(MakeFile(L"empty.bin", "")), std::vector<uint8_t>{});
  EXPECT_EQ(ReadWholeFile(path, FileSharing::None, 5), contents);
  EXPECT_FALSE(ReadWholeFile(path, FileSharing::None, 4));
  EXPECT_FALSE(ReadWholeFile(PathOf(L"missing.bin")));
  EXPECT_FALSE(ReadWholeFile(Root()));

  // Another program writing the file: only a reader that lets others write may open it;
  // one that also lets others delete is needed while it is open for deleting.
  struct Row {
    DWORD heldAccess, heldSharing;
    FileSharing sharing;
    bool reads;
  } rows[] = {
      {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, FileSharing::None, false},
      {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, FileSharing::ReadWrite, true},
      {GENERIC_READ, FILE_SHARE_READ, FileSharing::None, false},
      {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, FileSharing::ReadWrite, true},
      {DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FileSharing::ReadWrite, false},
      {DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FileSharing::ReadWriteDelete, true},
  };
  for (const Row& row : rows) {
    unique_file held(CreateFileW(path.c_str(), row.heldAccess, row.heldSharing, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    std::optional<std::vector<uint8_t>> read = ReadWholeFile(path, row.sharing);
    EXPECT_EQ(read.has_value(), row.reads) << row.heldAccess << " " << static_cast<DWORD>(row.sharing);
    if (read) EXPECT_EQ(*read, contents);
  }
}

TEST_F(FileHelpers, NearestExistingFolderWalksUpPastADeletedFolder) {
  std::wstring gone = MakeFolder(L"gone");
  ASSERT_TRUE(RemoveDirectoryW(gone.c_str()));
  EXPECT_EQ(NearestExistingFolder(gone + L"\\a\\b"), Root());
  EXPECT_EQ(NearestExistingFolder(Root()), Root());

  DWORD drives = GetLogicalDrives();
  wchar_t missing = 0;
  for (wchar_t letter = L'Y'; letter >= L'D' && !missing; --letter)
    if (!(drives & (1u << (letter - L'A')))) missing = letter;
  ASSERT_NE(missing, 0);
  EXPECT_EQ(NearestExistingFolder(std::wstring(1, missing) + L":\\a\\b"), L"");
}

TEST_F(FileHelpers, ReadLongAtOffset4) {
  EXPECT_EQ(ReadLongAtOffset4(MakeFile(L"eight", std::string("\x01\x02\x03\x04\x78\x56\x34\x12", 8))), 0x12345678);
  EXPECT_EQ(ReadLongAtOffset4(MakeFile(L"negative", std::string("\0\0\0\0\xfe\xff\xff\xff", 8))), -2);
  EXPECT_EQ(ReadLongAtOffset4(MakeFile(L"three", "abc")), 0);
  EXPECT_THROW(ReadLongAtOffset4(PathOf(L"missing")), FileOpenError);
}

TEST(FolderHelpers, TempSuiteDataAndExecutableFoldersEndWithBackslash) {
  std::wstring executable = ExecutableFolder();
  ASSERT_FALSE(executable.empty());
  EXPECT_EQ(executable.back(), L'\\');

  std::wstring temp = TempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), L'\\');
  EXPECT_TRUE(IsExistingFolder(temp));

  std::wstring suite = SuiteDataFolder();
  const std::wstring tail = L"\\Qel Vantrel\\";
  ASSERT_GT(suite.size(), tail.size());
  EXPECT_EQ(suite.substr(suite.size() - tail.size()), tail);
  EXPECT_TRUE(IsExistingFolder(suite.substr(0, suite.size() - tail.size())));
}

}  // namespace
}  // namespace qel
