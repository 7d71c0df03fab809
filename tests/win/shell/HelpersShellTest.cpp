// Path, item and file helpers against Wine's real shell and file system.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "shell/Helpers.h"
#include "ShellTestFolder.h"

namespace qel {
namespace {

using Microsoft::WRL::ComPtr;
using test::ShellTestFolder;

// Turns paths into item ID lists and back, sorts files from folders, splits a path into shell
// folder and item, and checks the helpers for existence, shortcuts, file contents and standard
// folders. Most tests run on the fixture, which initialises COM and gives each test an own folder,
// so the expected paths are built from names the test made itself. Computer, named by the constant
// below, serves as the item that exists in the shell but has no path. Failure shows as an empty
// string, an empty pointer or false, except for one helper that throws.
constexpr wchar_t kComputer[] = L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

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
  EXPECT_EQ(PathFromPidl(computer.get()), L"");
  std::wstring name = PathOrParsingName(computer.get());
  // Compared without regard to case, since the hexadecimal digits may come back in either case.
  EXPECT_EQ(CompareStringOrdinal(name.c_str(), -1, kComputer, -1, TRUE), CSTR_EQUAL) << name;
  unique_pidl again = PidlFromPath(name);
  ASSERT_TRUE(again);
  EXPECT_TRUE(ILIsEqual(computer.get(), again.get()));
  EXPECT_FALSE(DisplayNameOf(computer.get()).empty());
}

TEST_F(ShellPaths, UnparsableTextGivesNone) {
  // Not only the last part but also its parent is missing here.
  EXPECT_FALSE(PidlFromPath(PathOf(L"missing\\deeper")));
  EXPECT_FALSE(PidlFromPath(L"relative\\name"));
  EXPECT_EQ(PathFromPidl(nullptr), L"");
  EXPECT_EQ(PathOrParsingName(nullptr), L"");
}

// The shell's own view of an item: a file-system object that is not a folder.
bool ShellCallsItAFile(LPCITEMIDLIST pidl) {
  SHFILEINFOW info{};
  // With SHGFI_ATTR_SPECIFIED this field is also input: it names the attributes to ask for, and
  // the answer replaces it. Without the flag the shell would work out all attributes, which is
  // slower.
  info.dwAttributes = SFGAO_FILESYSTEM | SFGAO_FOLDER;
  if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof(info),
                      SHGFI_PIDL | SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED))
    return false;
  return (info.dwAttributes & SFGAO_FILESYSTEM) && !(info.dwAttributes & SFGAO_FOLDER);
}

// The full zip is 4 + 18 = 22 bytes, an end record with no entries. It counts as non-empty because
// the file has bytes, not because the archive holds anything.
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
    // The old text must be gone after a refusal: for the folder row the path has to come back
    // empty.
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
  // The expectation is asked of the shell at run time, so the test holds whichever way the shell
  // treats zips.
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
  // The item is passed along because a STRRET may hold just an offset into the item's own bytes.
  EXPECT_EQ(StrRetToText(name, split->item.get()), L"b.txt");
  // The item's size plus the two-byte terminator is the whole list, so the item is relative to its
  // folder and not a full list from the desktop.
  EXPECT_EQ(PidlSize(split->item.get()), split->item.get()->mkid.cb + 2u);  // one item

  // In turn: the folder is missing, the item is missing, nothing follows the last backslash, and
  // there is no backslash to split at.
  EXPECT_FALSE(SplitParentAndItem(PathOf(L"gone\\b.txt")));
  EXPECT_FALSE(SplitParentAndItem(PathOf(L"missing.txt")));
  EXPECT_FALSE(SplitParentAndItem(Root() + L"\\"));
  EXPECT_FALSE(SplitParentAndItem(L"no-backslash"));
}

using FileHelpers = ShellTestFolder;

// The star must be taken as a plain name. A lookup with FindFirstFile would treat it as a pattern
// and find the files made above.
TEST_F(FileHelpers, ExistenceTests) {
  std::wstring file = MakeFile(L"f.txt", "x");
  std::wstring folder = MakeFolder(L"sub");
  struct Row {
    std::wstring path;
    bool exists, isFile, isFolder;
  } rows[] = {
      {file, true, true, false},
      {folder, true, false, true},
      {PathOf(L"missing"), false, false, false},
      {PathOf(L"*"), false, false, false},
      {L"", false, false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(PathExists(row.path), row.exists) << row.path;
    EXPECT_EQ(FileExists(row.path), row.isFile) << row.path;
    EXPECT_EQ(IsExistingFolder(row.path), row.isFolder) << row.path;
  }
}

TEST_F(FileHelpers, NearestExistingFolderWalksUpPastADeletedFolder) {
  std::wstring gone = MakeFolder(L"gone");
  ASSERT_TRUE(RemoveDirectoryW(gone.c_str()));
  // The walk passes b, a and the deleted folder before it reaches one that exists.
  EXPECT_EQ(NearestExistingFolder(gone + L"\\a\\b"), Root());
  EXPECT_EQ(NearestExistingFolder(Root()), Root());

  DWORD drives = GetLogicalDrives();
  wchar_t missing = 0;
  // Bit 0 of the mask is drive A, so Y is bit 24. The search runs down from Y to D and stops at
  // the first letter without a drive; missing stays 0 if every one is taken.
  for (wchar_t letter = L'Y'; letter >= L'D' && !missing; --letter)
    if (!(drives & (1u << (letter - L'A')))) missing = letter;
  ASSERT_NE(missing, 0);
  // When not even the drive exists there is nothing to fall back to, and the result is empty.
  EXPECT_EQ(NearestExistingFolder(std::wstring(1, missing) + L":\\a\\b"), L"");
}

// Writes a real shortcut file through the shell's own link object. It needs COM to be initialised
// on this thread, which the fixture does.
HRESULT MakeShortcut(const std::wstring& target, const std::wstring& linkFile) {
  ComPtr<IShellLinkW> link;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link));
  if (FAILED(hr)) return hr;
  if (FAILED(hr = link->SetPath(target.c_str()))) return hr;
  ComPtr<IPersistFile> persist;
  if (FAILED(hr = link.As(&persist))) return hr;
  return persist->Save(linkFile.c_str(), TRUE);
}

TEST_F(FileHelpers, ShortcutTargets) {
  std::wstring target = MakeFile(L"target.txt", "x");
  std::wstring link = PathOf(L"target.lnk");
  ASSERT_TRUE(SUCCEEDED(MakeShortcut(target, link)));

  EXPECT_EQ(ShortcutTargetPath(link), target);
  unique_pidl pidl;
  ASSERT_TRUE(ShortcutTargetPidl(link, pidl));
  EXPECT_EQ(PathFromPidl(pidl.get()), target);

  // The extension alone must not be enough: this file is named like a shortcut but its contents
  // are not one.
  std::wstring notALink = MakeFile(L"bogus.lnk", "not a shortcut");
  for (const std::wstring& bad : {notALink, PathOf(L"missing.lnk")}) {
    EXPECT_EQ(ShortcutTargetPath(bad), L"") << bad;
    unique_pidl none;
    EXPECT_FALSE(ShortcutTargetPidl(bad, none)) << bad;
    EXPECT_FALSE(none);
  }
}

TEST_F(FileHelpers, ReadLongAtOffset4) {
  // The four bytes from offset 4 are read low byte first, so 78 56 34 12 gives 0x12345678. The
  // explicit length of 8 keeps the zero bytes in the next row, where the string would otherwise
  // end at once.
  EXPECT_EQ(ReadLongAtOffset4(MakeFile(L"eight", std::string("\x01\x02\x03\x04\x78\x56\x34\x12", 8))), 0x12345678);
  EXPECT_EQ(ReadLongAtOffset4(MakeFile(L"negative", std::string("\0\0\0\0\xfe\xff\xff\xff", 8))), -2);
  // A file too short to hold the value gives 0; only one that cannot be opened throws.
  EXPECT_EQ(ReadLongAtOffset4(MakeFile(L"three", "abc")), 0);
  EXPECT_THROW(ReadLongAtOffset4(PathOf(L"missing")), FileOpenError);
}

TEST(FolderHelpers, TempAndSuiteDataFoldersEndWithBackslash) {
  std::wstring temp = TempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), L'\\');
  EXPECT_TRUE(IsExistingFolder(temp));

  std::wstring suite = SuiteDataFolder();
  const std::wstring tail = L"\\Qel Vantrel\\";
  ASSERT_GT(suite.size(), tail.size());
  EXPECT_EQ(suite.substr(suite.size() - tail.size()), tail);
  // Only the folder above the suite's own two parts' tail has to exist; the suite folder itself is
  // not required to.
  EXPECT_TRUE(IsExistingFolder(suite.substr(0, suite.size() - tail.size())));
}

}  // namespace
}  // namespace qel
