#include "navigation/TypedLocation.h"
#include "shell/Files.h"
#include "shell/Pidls.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include "../../support/TestEnvironment.h"
#include "../../support/Text.h"

namespace qel {
namespace {

using test::Narrow;

// A null list becomes "(none)", so a location that did not resolve is compared as text and not
// dereferenced.
std::wstring PathOf(const unique_pidl& pidl) { return pidl ? PathOrParsingName(pidl.get()) : L"(none)"; }

std::wstring SpecialPath(int csidl) {
  unique_pidl pidl;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, pidl.put()))) return L"(none)";
  return PathOrParsingName(pidl.get());
}


class TypedLocationTest : public testing::Test {
 protected:
  void SetUp() override {
    QEL_REQUIRE_PRIVATE_PREFIX();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(TypedLocationTest, ThePathsTheShellParsesComeFirstAndAsTyped) {
  EXPECT_EQ(PathOf(ResolveTypedLocation(L"C:\\windows", true)), L"C:\\windows");
  EXPECT_EQ(PathOf(ResolveTypedLocation(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", true)),
            SpecialPath(CSIDL_DRIVES));
  // No trimming; nonsense stays nothing, also with a folder to be below.
  EXPECT_FALSE(ResolveTypedLocation(L" docs", true));
  EXPECT_FALSE(ResolveTypedLocation(L"no such place at all", true));
  EXPECT_FALSE(ResolveTypedLocation(L"no such place at all", true, L"C:\\windows"));
}

// What the shell finds nothing for: variables expanded, forward slashes, and below the
// tab's folder; the relative forms go below it before the shell reads them.
TEST_F(TypedLocationTest, TheFallbacksAndRelativeFormsFindWhatTheShellDoesNot) {
  const std::wstring temp = PathOrParsingName(PidlFromPath(TempFolder()).get());
  struct Case {
    const wchar_t* typed;
    const wchar_t* tabFolder;
    std::wstring path;
  };
  const Case cases[] = {
      {L"%TEMP%", L"", temp},
      {L"%SystemRoot%\\system32", L"", L"C:\\windows\\system32"},
      {L"c:/windows/system32", L"", L"C:\\windows\\system32"},
      {L"system32", L"C:\\windows", L"C:\\windows\\system32"},
      {L"..", L"C:\\windows\\system32", L"C:\\windows"},
      {L"..\\..\\windows\\.", L"C:\\windows\\system32", L"C:\\windows"},
      {L".\\system32", L"C:\\windows", L"C:\\windows\\system32"},
  };
  for (const Case& c : cases) {
    std::wstring found = PathOf(ResolveTypedLocation(c.typed, true, c.tabFolder));
    EXPECT_EQ(_wcsicmp(found.c_str(), c.path.c_str()), 0) << Narrow(c.typed) << " gave " << Narrow(found);
  }
  EXPECT_FALSE(ResolveTypedLocation(L"..\\no such folder", true, L"C:\\windows"));
}

TEST_F(TypedLocationTest, AliasesResolveToTheirFolders) {
  struct Case {
    const wchar_t* typed;
    std::wstring path;
  };
  // "personal" leads to the profile folder, while CSIDL_PERSONAL is what "docs" and "Documents"
  // reach.
  const Case cases[] = {
      {L"docs", SpecialPath(CSIDL_PERSONAL)},
      {L"Documents", SpecialPath(CSIDL_PERSONAL)},
      {L"personal", SpecialPath(CSIDL_PROFILE)},
      {L"PROFILE", SpecialPath(CSIDL_PROFILE)},
      {L"appdata", SpecialPath(CSIDL_APPDATA)},
      {L"music", SpecialPath(CSIDL_MYMUSIC)},
      {L"temp", PathOrParsingName(PidlFromPath(TempFolder()).get())},
  };
  for (const Case& c : cases) EXPECT_EQ(PathOf(ResolveTypedLocation(c.typed, true)), c.path) << Narrow(c.typed);
}

// "users" hangs off the system drive; a path alias whose folder is missing falls through
// to the special-folder names and, matching none, resolves to nothing.
TEST_F(TypedLocationTest, PathAliasesNeedTheirFolders) {
  // The root already ends in its backslash, as in "C:\", so "Users" is appended directly below.
  std::wstring drive = SystemDriveRootNow();
  ASSERT_EQ(drive.size(), 3u);
  EXPECT_EQ(drive.substr(1), L":\\");
  EXPECT_EQ(PathOf(ResolveTypedLocation(L"users", true)), PathOrParsingName(PidlFromPath(drive + L"Users").get()));

  std::wstring gadgets = SpecialPath(CSIDL_PROGRAM_FILES) + L"\\Windows Sidebar\\Gadgets";
  // The fall-through can only be seen where the folder is missing; elsewhere nothing is checked.
  if (GetFileAttributesW(gadgets.c_str()) == INVALID_FILE_ATTRIBUTES) {
    EXPECT_FALSE(ResolveTypedLocation(L"gadgets", true));
  }
}

TEST_F(TypedLocationTest, ASpecialFoldersDisplayNameInAnyCaseOpensIt) {
  unique_pidl computer;
  ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, computer.put())));
  std::wstring name = DisplayNameOf(computer.get());
  ASSERT_FALSE(name.empty());
  // Raises ASCII letters only, so "My Computer" becomes "MY COMPUTER"; other characters stay as
  // the shell gave them.
  for (wchar_t& c : name)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  EXPECT_EQ(PathOf(ResolveTypedLocation(name, true)), SpecialPath(CSIDL_DRIVES));
}

}  // namespace
}  // namespace qel
