// The per-user installer, installed, repaired, upgraded and removed by msiexec in a prefix
// of its own (tests/package/check-installer.sh makes it and builds the two installers,
// version N and N+1, whose paths it passes in the environment). What is checked is what a
// user and the shell see: the files, the Start menu shortcut, the uninstall entry, the
// user's classes, a tabset and a folder opened the way the shell opens them, and, after
// the removal, nothing left of the installer beside the program's own settings.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../e2e/AppDriver.h"
#include "app/VerbInstallerRules.h"
#include "host/ContextMenuRules.h"
#include "shell/Platform.h"
#include "tabsets/TabsetFormat.h"
#include "win/Text.h"

namespace qel::test {
namespace {

constexpr wchar_t kClasses[] = L"Software\\Classes";
constexpr wchar_t kUninstall[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr wchar_t kProgramKey[] = L"Software\\Qel\\Vantrel";
constexpr DWORD kInstallTimeoutMs = 120000;

std::wstring Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? AnsiToWide(value) : std::wstring();
}

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::wstring result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
  CoTaskMemFree(path);
  return result;
}

std::wstring InstallFolder() { return KnownFolder(FOLDERID_LocalAppData) + L"\\Programs\\Qel Explorer"; }
std::wstring InstalledProgram() { return InstallFolder() + L"\\QelExplorer.exe"; }
std::wstring StartMenuShortcut() { return KnownFolder(FOLDERID_Programs) + L"\\Qel Explorer.lnk"; }

// Runs a command line and waits for it to end; its exit code.
DWORD RunToEnd(std::wstring commandLine) {
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return 0xDEAD;
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(process.hProcess, kInstallTimeoutMs) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

DWORD Msiexec(const std::wstring& arguments) { return RunToEnd(L"msiexec " + arguments + L" /qn"); }

// Every file and folder below `folder`, relative to it, in order.
void ListFolder(const std::wstring& folder, const std::wstring& prefix, std::vector<std::wstring>& out) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    out.push_back(prefix + name);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ListFolder(folder + L"\\" + name, prefix + name + L"\\", out);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  std::sort(out.begin(), out.end());
}

std::wstring ValueText(DWORD type, const std::vector<BYTE>& data) {
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ)
    return std::wstring(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
  std::wstring hex;
  for (BYTE b : data) hex += L"0123456789ABCDEF"[b >> 4], hex += L"0123456789ABCDEF"[b & 15];
  return hex;
}

// Every key below `path` with its values ("key [name=type:data]"), in order; nothing when
// the key is absent.
void ListKey(HKEY root, const std::wstring& path, std::vector<std::wstring>& out) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  std::vector<std::wstring> values;
  for (DWORD i = 0;; ++i) {
    wchar_t name[512];
    DWORD nameSize = 512, type = 0, dataSize = 0;
    if (RegEnumValueW(key, i, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS) break;
    std::vector<BYTE> data(dataSize);
    nameSize = 512;
    RegEnumValueW(key, i, name, &nameSize, nullptr, &type, data.data(), &dataSize);
    values.push_back(std::wstring(name) + L"=" + std::to_wstring(type) + L":" + ValueText(type, data));
  }
  std::sort(values.begin(), values.end());
  std::wstring line = path;
  for (const std::wstring& value : values) line += L" [" + value + L"]";
  out.push_back(line);
  std::vector<std::wstring> subkeys;
  for (DWORD i = 0;; ++i) {
    wchar_t name[512];
    DWORD nameSize = 512;
    if (RegEnumKeyExW(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subkeys.push_back(name);
  }
  RegCloseKey(key);
  std::sort(subkeys.begin(), subkeys.end());
  for (const std::wstring& subkey : subkeys) ListKey(root, path + L"\\" + subkey, out);
}

std::vector<std::wstring> KeyListing(HKEY root, const std::wstring& path) {
  std::vector<std::wstring> out;
  ListKey(root, path, out);
  return out;
}

// What an installer of the program may touch: the install folder, the user's Start menu
// programs, the user's classes, the uninstall entries and Windows Installer's records.
std::vector<std::wstring> InstallerFootprint() {
  std::vector<std::wstring> out;
  ListFolder(KnownFolder(FOLDERID_LocalAppData) + L"\\Programs", L"programs: ", out);
  ListFolder(KnownFolder(FOLDERID_Programs), L"start menu: ", out);
  for (const std::wstring& line : KeyListing(HKEY_CURRENT_USER, kClasses)) out.push_back(L"HKCU " + line);
  for (const std::wstring& line : KeyListing(HKEY_CURRENT_USER, kUninstall)) out.push_back(L"HKCU " + line);
  // Windows Installer's own records of the product and its cached icon go with it too; the
  // empty keys that hold the records of every product may stay (Wine's do).
  for (const std::wstring& line : KeyListing(HKEY_CURRENT_USER, L"Software\\Microsoft\\Installer"))
    if (line.find(L" [") != std::wstring::npos) out.push_back(L"HKCU " + line);
  ListFolder(KnownFolder(FOLDERID_RoamingAppData) + L"\\Microsoft\\Installer", L"installer cache: ", out);
  for (const std::wstring& line : KeyListing(HKEY_LOCAL_MACHINE, kUninstall)) out.push_back(L"HKLM " + line);
  return out;
}

std::wstring Lines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\n";
  return text;
}

std::optional<std::wstring> StringValue(HKEY root, const std::wstring& path, const wchar_t* name = nullptr) {
  wchar_t text[2048] = {};
  DWORD size = sizeof(text);
  if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, text,
                   &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(text);
}

bool KeyExists(HKEY root, const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

struct UninstallEntry {
  std::wstring key;  // below the uninstall key: the product code
  HKEY root = nullptr;
};

// The uninstall entries named "Qel Explorer". Windows keeps a per-user product's entry for
// the user; Wine's installer service writes every entry below HKLM, so under Wine that is
// where the user's entry is looked for too.
std::vector<UninstallEntry> ProgramUninstallEntries() {
  std::vector<UninstallEntry> entries;
  std::vector<HKEY> roots{HKEY_CURRENT_USER};
  if (RunningOnWine()) roots.push_back(HKEY_LOCAL_MACHINE);
  for (HKEY root : roots) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, kUninstall, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    for (DWORD i = 0;; ++i) {
      wchar_t name[256];
      DWORD size = 256;
      if (RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      if (StringValue(root, std::wstring(kUninstall) + L"\\" + name, L"DisplayName") == L"Qel Explorer")
        entries.push_back({name, root});
    }
    RegCloseKey(key);
  }
  return entries;
}

// A value of Windows Installer's record of the product for the user.
std::optional<std::wstring> UsersProductValue(const wchar_t* name) {
  const std::wstring products = L"Software\\Microsoft\\Installer\\Products";
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, products.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  std::optional<std::wstring> value;
  for (DWORD i = 0; !value; ++i) {
    wchar_t product[256];
    DWORD size = 256;
    if (RegEnumKeyExW(key, i, product, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const std::wstring path = products + L"\\" + product;
    if (StringValue(HKEY_CURRENT_USER, path, L"ProductName") == L"Qel Explorer")
      value = StringValue(HKEY_CURRENT_USER, path, name);
  }
  RegCloseKey(key);
  return value;
}

std::wstring ReadText(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return AnsiToWide(std::string(std::istreambuf_iterator<char>(in), {}));
}

std::wstring ShortcutTarget(const std::wstring& path) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)))) return {};
  std::wstring target;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_PPV_ARGS(&file)))) {
    wchar_t buffer[MAX_PATH] = {};
    if (SUCCEEDED(file->Load(path.c_str(), STGM_READ)) && SUCCEEDED(link->GetPath(buffer, MAX_PATH, nullptr, 0)))
      target = buffer;
    file->Release();
  }
  link->Release();
  return target;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::wstring ImageOf(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return {};
  wchar_t path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  std::wstring image = QueryFullProcessImageNameW(process, 0, path, &size) ? path : L"";
  CloseHandle(process);
  return image;
}

// The one main window of the installed program, once it shows `tabs`; closed by the caller.
HWND WaitForInstalledWindow(const std::vector<std::wstring>& tabs) {
  HWND found = nullptr;
  WaitUntil([&] {
    for (HWND main : AllMainWindows())
      if (SamePath(ImageOf(ProcessOf(main)), InstalledProgram()) && TabTexts(main) == tabs) found = main;
    return found != nullptr;
  });
  return found;
}

// Closes the window as a user would and waits for its process to end.
void CloseProgram(HWND main) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, ProcessOf(main));
  PostMessageW(main, WM_CLOSE, 0, 0);
  if (process) {
    EXPECT_EQ(WaitForSingleObject(process, kWaitTimeoutMs), WAIT_OBJECT_0);
    CloseHandle(process);
  }
}

// Starts the verb's command line for `folder` as the shell does: the placeholder replaced by
// the folder's path, the line run as it stands.
void OpenFolderThroughVerb(const qel::ShellVerbPlace& place, const std::wstring& folder, const std::wstring& tab) {
  std::optional<std::wstring> command =
      StringValue(HKEY_CURRENT_USER, std::wstring(kClasses) + L"\\" + ToWide(place.key) + L"\\command");
  ASSERT_TRUE(command.has_value());
  std::wstring line = *command;
  size_t at = line.find(ToWide(place.placeholder));
  ASSERT_NE(at, std::wstring::npos) << line;
  line.replace(at, place.placeholder.size(), folder);
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      << line;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  HWND main = WaitForInstalledWindow({tab});
  ASSERT_NE(main, nullptr) << "no window of the installed program showed " << Narrow(folder);
  CloseProgram(main);
}

// The shell's name of a folder, which its tab shows (Wine's unlabelled drive " (C:)"
// without its blank).
std::wstring DisplayName(const std::wstring& path) {
  SHFILEINFOW info{};
  std::wstring name = SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME) ? info.szDisplayName : L"";
  return name.size() == 5 && name.starts_with(L" (") && name.ends_with(L":)") ? name.substr(1) : name;
}

std::vector<uint8_t> FolderItemIdList(const std::wstring& path) {
  PIDLIST_ABSOLUTE pidl = nullptr;
  if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &pidl, 0, nullptr))) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(pidl);
  std::vector<uint8_t> out(bytes, bytes + ILGetSize(pidl));
  CoTaskMemFree(pidl);
  return out;
}

class PerUserInstaller : public testing::Test {
 protected:
  void SetUp() override {
    msi_ = Environment("QEL_TEST_MSI");
    nextMsi_ = Environment("QEL_TEST_NEXT_MSI");
    version_ = Environment("QEL_TEST_VERSION");
    nextVersion_ = Environment("QEL_TEST_NEXT_VERSION");
    scratch_ = Environment("QEL_TEST_SCRATCH");
    if (msi_.empty() || nextMsi_.empty() || scratch_.empty())
      GTEST_SKIP() << "runs from tests/package/check-installer.sh, which builds the installers";
    ASSERT_HRESULT_SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    ASSERT_TRUE(ProgramUninstallEntries().empty()) << "the prefix is not clean";
    before_ = InstallerFootprint();
  }
  void TearDown() override {
    if (msi_.empty()) return;
    EndEveryProgram();
    for (const UninstallEntry& entry : ProgramUninstallEntries()) Msiexec(L"/x " + entry.key);
    CoUninitialize();
  }

  std::wstring MakeScratchFolder(const std::wstring& name) const {
    std::wstring path = scratch_ + L"\\" + name;
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
  }

  std::wstring msi_, nextMsi_, version_, nextVersion_, scratch_;
  std::vector<std::wstring> before_;
};

TEST_F(PerUserInstaller, InstallsOpensRepairsUpgradesAndUninstallsLeavingOnlyTheSettings) {
  ASSERT_EQ(Msiexec(L"/i " + Quoted(msi_)), 0u);

  // The zip's files, in the user's programs folder.
  std::vector<std::wstring> files;
  ListFolder(InstallFolder(), L"", files);
  EXPECT_EQ(Lines(files), L"Morvane.exe\nOrlimb.dll\nQelExplorer.exe\nQuandri.exe\nReadMe.txt\nVantrel.chm\nqelctl.exe\n");
  EXPECT_NE(ReadText(InstallFolder() + L"\\ReadMe.txt").find(L"Qel Explorer " + version_), std::wstring::npos);
  EXPECT_TRUE(SamePath(ShortcutTarget(StartMenuShortcut()), InstalledProgram())) << Narrow(StartMenuShortcut());

  // One uninstall entry, for this version, whose command removes the product.
  std::vector<UninstallEntry> entries = ProgramUninstallEntries();
  ASSERT_EQ(entries.size(), 1u);
  const std::wstring entryKey = std::wstring(kUninstall) + L"\\" + entries[0].key;
  EXPECT_EQ(StringValue(entries[0].root, entryKey, L"DisplayVersion"), version_);
  EXPECT_EQ(StringValue(entries[0].root, entryKey, L"Publisher"), L"Qel");
  EXPECT_TRUE(SamePath(StringValue(entries[0].root, entryKey, L"InstallLocation").value_or(L""), InstallFolder() + L"\\"));
  EXPECT_EQ(StringValue(entries[0].root, entryKey, L"UninstallString"), L"MsiExec.exe /X" + entries[0].key);
  // Installed for the user: Windows' record of the product is the user's, and names the
  // icon "Apps & features" shows.
  std::optional<std::wstring> icon = UsersProductValue(L"ProductIcon");
  ASSERT_TRUE(icon.has_value()) << "no record of the product for the user";
  EXPECT_NE(GetFileAttributesW(icon->c_str()), INVALID_FILE_ATTRIBUTES) << Narrow(*icon);

  // The tabset type and both verbs, for the user, with the verb installer's caption and
  // command lines pointing at the installed program.
  const std::wstring classes = std::wstring(kClasses) + L"\\";
  EXPECT_EQ(StringValue(HKEY_CURRENT_USER, classes + L".xtabs"), L"QelExplorer.Tabset");
  EXPECT_EQ(StringValue(HKEY_CURRENT_USER, classes + L"QelExplorer.Tabset"), L"Qel Explorer Tabset");
  // The tabset icon is the program's second one.
  EXPECT_EQ(StringValue(HKEY_CURRENT_USER, classes + L"QelExplorer.Tabset\\DefaultIcon"), InstalledProgram() + L",1");
  HICON tabsetIcon = nullptr;
  EXPECT_EQ(ExtractIconExW(InstalledProgram().c_str(), 1, &tabsetIcon, nullptr, 1), 1u);
  if (tabsetIcon) DestroyIcon(tabsetIcon);
  EXPECT_EQ(StringValue(HKEY_CURRENT_USER, classes + L"QelExplorer.Tabset\\shell\\open\\command"),
            ToWide(ShellVerbCommand(ToU16(InstalledProgram()), u"%1")));
  for (const ShellVerbPlace& place : kShellVerbPlaces) {
    EXPECT_EQ(StringValue(HKEY_CURRENT_USER, classes + ToWide(place.key)), ToWide(kOwnShellVerbCaption));
    EXPECT_EQ(StringValue(HKEY_CURRENT_USER, classes + ToWide(place.key) + L"\\command"),
              ToWide(ShellVerbCommand(ToU16(InstalledProgram()), place.placeholder)));
  }

  // A tabset opened as the shell opens a file. Windows reads the user's classes through
  // HKEY_CLASSES_ROOT; Wine's shell does not merge them in, so there the shell is handed
  // the user's class of the file, which is what the merged view would give it.
  const std::wstring one = MakeScratchFolder(L"Tabset One");
  const std::wstring two = MakeScratchFolder(L"Tabset Two");
  const std::wstring tabset = scratch_ + L"\\Two Folders.xtabs";
  {
    std::vector<uint8_t> bytes = EncodeTabset({{0, FolderItemIdList(one)}, {0, FolderItemIdList(two)}}, 1);
    std::ofstream(std::filesystem::path(tabset), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  SHELLEXECUTEINFOW open{sizeof(open)};
  open.fMask = SEE_MASK_FLAG_NO_UI;
  open.lpVerb = L"open";
  open.lpFile = tabset.c_str();
  open.nShow = SW_SHOWNORMAL;
  HKEY userClass = nullptr;
  if (RunningOnWine()) {
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (classes + L"QelExplorer.Tabset").c_str(), 0, KEY_READ, &userClass),
              ERROR_SUCCESS);
    open.fMask |= SEE_MASK_CLASSKEY;
    open.hkeyClass = userClass;
  }
  ASSERT_TRUE(ShellExecuteExW(&open)) << GetLastError();
  if (userClass) RegCloseKey(userClass);
  HWND main = WaitForInstalledWindow({L"Tabset One", L"Tabset Two"});
  ASSERT_NE(main, nullptr) << "the tabset did not open in the installed program";
  CloseProgram(main);

  // The folder verb's command lines, for a drive and for a folder with blanks in its name.
  OpenFolderThroughVerb(kShellVerbPlaces[0], L"C:\\", DisplayName(L"C:\\"));
  OpenFolderThroughVerb(kShellVerbPlaces[1], MakeScratchFolder(L"Folder With Blanks"), L"Folder With Blanks");
  const std::vector<std::wstring> settings = KeyListing(HKEY_CURRENT_USER, kProgramKey);
  ASSERT_FALSE(settings.empty()) << "the program stored no settings";

  // Installing the same version again repairs what went missing.
  ASSERT_TRUE(DeleteFileW((InstallFolder() + L"\\qelctl.exe").c_str()));
  ASSERT_TRUE(DeleteFileW(StartMenuShortcut().c_str()));
  ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, (classes + ToWide(kShellVerbPlaces[0].key)).c_str()), ERROR_SUCCESS);
  // Windows Installer restores nothing on a second install unless it is asked to reinstall;
  // Wine's does either way, so the installer's log shows that it asked.
  const std::wstring log = scratch_ + L"\\repair.log";
  ASSERT_EQ(Msiexec(L"/i " + Quoted(msi_) + L" /l*v " + Quoted(log)), 0u);
  EXPECT_NE(ReadText(log).find(L"REINSTALL = ALL"), std::wstring::npos);
  EXPECT_NE(GetFileAttributesW((InstallFolder() + L"\\qelctl.exe").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(SamePath(ShortcutTarget(StartMenuShortcut()), InstalledProgram()));
  EXPECT_EQ(StringValue(HKEY_CURRENT_USER, classes + ToWide(kShellVerbPlaces[0].key) + L"\\command"),
            ToWide(ShellVerbCommand(ToU16(InstalledProgram()), kShellVerbPlaces[0].placeholder)));
  EXPECT_EQ(ProgramUninstallEntries().size(), 1u);

  // Version N+1 over N: one entry, of N+1, its files, the settings of N kept.
  ASSERT_EQ(Msiexec(L"/i " + Quoted(nextMsi_)), 0u);
  entries = ProgramUninstallEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(StringValue(entries[0].root, std::wstring(kUninstall) + L"\\" + entries[0].key, L"DisplayVersion"),
            nextVersion_);
  files.clear();
  ListFolder(InstallFolder(), L"", files);
  EXPECT_EQ(Lines(files), L"Morvane.exe\nOrlimb.dll\nQelExplorer.exe\nQuandri.exe\nReadMe.txt\nVantrel.chm\nqelctl.exe\n");
  EXPECT_NE(ReadText(InstallFolder() + L"\\ReadMe.txt").find(L"Qel Explorer " + nextVersion_), std::wstring::npos);
  EXPECT_EQ(Lines(KeyListing(HKEY_CURRENT_USER, kProgramKey)), Lines(settings));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, classes + ToWide(kShellVerbPlaces[1].key)));

  // The uninstall entry's own command removes everything the installer wrote, and only that.
  std::wstring uninstall = *StringValue(entries[0].root, std::wstring(kUninstall) + L"\\" + entries[0].key,
                                        L"UninstallString");
  ASSERT_EQ(RunToEnd(uninstall + L" /qn"), 0u);
  EXPECT_EQ(Lines(InstallerFootprint()), Lines(before_));
  EXPECT_EQ(Lines(KeyListing(HKEY_CURRENT_USER, kProgramKey)), Lines(settings));
}

// Without the verb, also after an upgrade that does not say ADDVERB again.
TEST_F(PerUserInstaller, AddVerbZeroLeavesTheFolderVerbOutAndAnUpgradeKeepsItOut) {
  ASSERT_EQ(Msiexec(L"/i " + Quoted(msi_) + L" ADDVERB=0"), 0u);
  EXPECT_TRUE(SamePath(ShortcutTarget(StartMenuShortcut()), InstalledProgram()));
  const std::wstring classes = std::wstring(kClasses) + L"\\";
  EXPECT_EQ(StringValue(HKEY_CURRENT_USER, classes + L".xtabs"), L"QelExplorer.Tabset");
  for (const ShellVerbPlace& place : kShellVerbPlaces)
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, classes + ToWide(place.key))) << Narrow(ToWide(place.key));
  ASSERT_EQ(Msiexec(L"/i " + Quoted(nextMsi_)), 0u);
  EXPECT_TRUE(SamePath(ShortcutTarget(StartMenuShortcut()), InstalledProgram()));
  for (const ShellVerbPlace& place : kShellVerbPlaces)
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, classes + ToWide(place.key))) << Narrow(ToWide(place.key));
  std::vector<UninstallEntry> entries = ProgramUninstallEntries();
  ASSERT_EQ(entries.size(), 1u);
  ASSERT_EQ(Msiexec(L"/x " + entries[0].key), 0u);
  EXPECT_EQ(Lines(InstallerFootprint()), Lines(before_));
}

}  // namespace
}  // namespace qel::test
