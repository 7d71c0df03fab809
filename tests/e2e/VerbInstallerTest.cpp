// The shell-verb installer beside the program, run as the options dialog runs it (the
// "runas" verb, hidden): it writes the "Open in Qel Explorer" verb for folders and for a
// folder's background, and the verb's command line, started as the shell starts it, opens
// the folder in a Qel Explorer window.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "shell/Files.h"

namespace qel::test {
namespace {

constexpr wchar_t kFolderVerb[] = L"Folder\\shell\\qelexplorer";
constexpr wchar_t kBackgroundVerb[] = L"Directory\\Background\\shell\\qelexplorer";

std::wstring InstallerPath() { return ExecutableFolder() + L"Quandri.exe"; }

// Runs the installer as the options dialog does and waits for its exit code.
DWORD RunInstaller(const wchar_t* parameters) {
  SHELLEXECUTEINFOW info{sizeof(info)};
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"runas";
  std::wstring file = InstallerPath();
  info.lpFile = file.c_str();
  info.lpParameters = parameters;
  info.nShow = SW_HIDE;
  if (!ShellExecuteExW(&info) || !info.hProcess) return 0xDEAD;
  DWORD code = STILL_ACTIVE;
  WaitUntil([&] { return WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0; }, 30000);
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  return code;
}

bool KeyExists(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

std::optional<std::wstring> ClassesString(const std::wstring& path, const wchar_t* name = nullptr) {
  wchar_t text[1024] = {};
  DWORD size = sizeof(text);
  if (RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(text);
}

void RemoveVerbs() {
  RegDeleteTreeW(HKEY_CLASSES_ROOT, kFolderVerb);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, kBackgroundVerb);
}

// The scratch root "Some Folder" holds "Inner Folder": folder names with blanks, as the
// verb's quoting must carry them.
class VerbInstaller : public ProgramTest {
 protected:
  VerbInstaller() : ProgramTest(L"Some Folder", {L"Inner Folder"}, StartFolder::kProgramDefault) {}
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    RemoveVerbs();
  }
  void TearDown() override {
    RemoveVerbs();
    ProgramTest::TearDown();
  }

  // Starts the verb's command line for `folder` as the shell does, and waits for the
  // window to show the folder.
  void OpenThroughVerb(const wchar_t* verb, const wchar_t* placeholder, const std::wstring& folder,
                       const std::wstring& caption) {
    std::optional<std::wstring> command = ClassesString(std::wstring(verb) + L"\\command");
    ASSERT_TRUE(command.has_value());
    std::wstring line = *command;
    size_t at = line.find(placeholder);
    ASSERT_NE(at, std::wstring::npos) << line;
    line.replace(at, 2, folder);
    // The program's own path comes first, quoted; the folder follows as one argument.
    std::wstring program = L"\"" + ProgramPath() + L"\" ";
    ASSERT_EQ(line.substr(0, program.size()), program);
    EXPECT_EQ(line.substr(program.size()), L"\"" + folder + L"\"");
    HWND main = StartShowing({caption}, line.substr(program.size()));
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program_->WaitForExit(), 0u);
  }
};

TEST_F(VerbInstaller, RegisteringWritesBothVerbsWhoseCommandsOpenTheFolderInTheProgram) {
  ASSERT_EQ(RunInstaller(L"/qelereg"), 0u);
  const std::wstring program = ProgramPath();
  EXPECT_EQ(ClassesString(kFolderVerb), L"Open in Qel E&xplorer");
  EXPECT_EQ(ClassesString(kBackgroundVerb), L"Open in Qel E&xplorer");
  EXPECT_EQ(ClassesString(std::wstring(kFolderVerb) + L"\\command"), L"\"" + program + L"\" \"%1\"");
  EXPECT_EQ(ClassesString(std::wstring(kBackgroundVerb) + L"\\command"), L"\"" + program + L"\" \"%V\"");
  // Twice leaves the same keys.
  ASSERT_EQ(RunInstaller(L"/qelereg"), 0u);
  EXPECT_EQ(ClassesString(std::wstring(kFolderVerb) + L"\\command"), L"\"" + program + L"\" \"%1\"");

  OpenThroughVerb(kFolderVerb, L"%1", RootPath(), L"Some Folder");
  OpenThroughVerb(kBackgroundVerb, L"%V", Folder(L"Inner Folder"), L"Inner Folder");
}

TEST_F(VerbInstaller, UnregisteringTakesAwayOnlyWhatRegisteringWrote) {
  ASSERT_EQ(RunInstaller(L"/qelereg"), 0u);
  ASSERT_TRUE(KeyExists(std::wstring(kFolderVerb) + L"\\command"));
  ASSERT_EQ(RunInstaller(L"/qeleunreg"), 0u);
  EXPECT_FALSE(KeyExists(kFolderVerb));
  EXPECT_FALSE(KeyExists(kBackgroundVerb));
  EXPECT_TRUE(KeyExists(L"Folder\\shell"));
  EXPECT_TRUE(KeyExists(L"Directory\\Background\\shell"));
  // Nothing to remove is no failure.
  EXPECT_EQ(RunInstaller(L"/qeleunreg"), 0u);

  // A value someone else added to the folder verb keeps its key; the command goes.
  ASSERT_EQ(RunInstaller(L"/qelereg"), 0u);
  ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, kFolderVerb, L"Icon", REG_SZ, L"qel.ico", 16), ERROR_SUCCESS);
  ASSERT_EQ(RunInstaller(L"/qeleunreg"), 0u);
  EXPECT_EQ(ClassesString(kFolderVerb, L"Icon"), L"qel.ico");
  EXPECT_EQ(ClassesString(kFolderVerb), std::nullopt);
  EXPECT_FALSE(KeyExists(std::wstring(kFolderVerb) + L"\\command"));
  EXPECT_FALSE(KeyExists(kBackgroundVerb));
}

TEST_F(VerbInstaller, AWrongCommandLineFailsAndWritesNothing) {
  for (const wchar_t* parameters : {L"", L"/register", L"/qelereg /qeleunreg"}) {
    EXPECT_EQ(RunInstaller(parameters), 2u) << parameters;
    EXPECT_FALSE(KeyExists(kFolderVerb));
  }
}

// Writing below HKEY_CLASSES_ROOT needs administrator rights: the installer asks for them.
TEST_F(VerbInstaller, AsksForAdministratorRights) {
  HMODULE image = LoadLibraryExW(InstallerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(image, nullptr);
  HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
  ASSERT_NE(found, nullptr);
  std::string manifest(static_cast<const char*>(LockResource(LoadResource(image, found))), SizeofResource(image, found));
  FreeLibrary(image);
  EXPECT_NE(manifest.find("level=\"requireAdministrator\""), std::string::npos);
}

}  // namespace
}  // namespace qel::test
