// About runs the suite's About program from the program's folder with "/about"; Help
// Topics asks HTML Help for a page of the help file there. A copy of the program beside
// the stand-in About program shows the exact command line; without a help file beside it,
// help fails quietly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "app/Commands.h"
#include "shell/Files.h"

namespace qel::test {
namespace {

std::wstring ReadWide(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  wchar_t buffer[1024] = {};
  DWORD read = 0;
  ReadFile(file, buffer, sizeof(buffer) - sizeof(wchar_t), &read, nullptr);
  CloseHandle(file);
  return std::wstring(buffer, read / sizeof(wchar_t));
}

class HelpMenu : public ProgramTest {
 protected:
  HelpMenu() : ProgramTest(StartFolder::kProgramDefault) {}
};

TEST_F(HelpMenu, AboutRunsTheSuitesAboutProgramWithItsSwitch) {
  std::wstring out = TempFolder() + L"qel-morvane-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  DeleteFileW(out.c_str());
  // The program passes its environment on to the About program.
  SetEnvironmentVariableW(L"QEL_MORVANE_OUT", out.c_str());
  HWND main = StartShowing({}, L"", StandInProgramPath());
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_COMMAND, kCmdAbout, 0);
  ASSERT_TRUE(WaitUntil([&] { return !ReadWide(out).empty(); }));
  std::wstring standIn = StandInProgramPath();
  EXPECT_EQ(ReadWide(out), L"\"" + standIn.substr(0, standIn.rfind(L'\\') + 1) + L"Morvane.exe\" /about");
  DeleteFileW(out.c_str());
  SetEnvironmentVariableW(L"QEL_MORVANE_OUT", nullptr);
}

TEST_F(HelpMenu, HelpTopicsWithoutTheHelpFileLeavesTheWindowWorking) {
  HWND main = StartShowing({}, L"", StandInProgramPath());
  ASSERT_NE(main, nullptr);
  SendMessageW(main, WM_COMMAND, kCmdHelpTopics, 0);
  EXPECT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, nullptr), 0);
  EXPECT_TRUE(program_->Running());
}

// The names in a compiled help file's directory: the ITSF header leads to the directory,
// whose PMGL chunks list every stored file as (name, section, offset, length).
std::set<std::string> HelpFileNames(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto u32 = [&](size_t at) {
    return at + 4 <= data.size() ? uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                                       uint32_t(data[at + 3]) << 24
                                 : 0u;
  };
  std::set<std::string> names;
  if (data.size() < 0x58 || std::string(data.begin(), data.begin() + 4) != "ITSF") return names;
  size_t directory = u32(0x48);  // the directory's offset (64 bits; a help file is small)
  if (directory + 0x54 > data.size() || std::string(data.begin() + directory, data.begin() + directory + 4) != "ITSP")
    return names;
  size_t chunkSize = u32(directory + 0x10);
  size_t chunks = u32(directory + 0x2C);
  size_t first = directory + u32(directory + 0x08);
  for (size_t c = 0; c < chunks && chunkSize > 0x14; ++c) {
    size_t chunk = first + c * chunkSize;
    if (chunk + chunkSize > data.size()) break;
    if (std::string(data.begin() + chunk, data.begin() + chunk + 4) != "PMGL") continue;
    size_t at = chunk + 0x14, end = chunk + chunkSize - u32(chunk + 4);
    auto encint = [&]() {
      uint64_t value = 0;
      while (at < end) {
        uint8_t b = data[at++];
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80)) break;
      }
      return value;
    };
    while (at < end) {
      uint64_t length = encint();
      if (length == 0 || at + length > end) break;
      names.insert(std::string(data.begin() + at, data.begin() + at + length));
      at += length;
      encint(), encint(), encint();  // section, offset, length
    }
  }
  return names;
}

TEST_F(HelpMenu, TheHelpFileBesideTheProgramHoldsTheFivePagesThatTheProgramOpens) {
  std::set<std::string> names = HelpFileNames(ExecutableFolder() + L"Vantrel.chm");
  ASSERT_FALSE(names.empty()) << "no help file directory";
  for (const char* page : {"/Explorer.htm", "/ExplorerOptDlg.htm", "/ExplorerFavDlg.htm", "/ExplorerGrpDlg.htm",
                           "/ExplorerFilterDlg.htm"})
    EXPECT_EQ(names.count(page), 1u) << page;
}

// HTML Help opens the help file from the program's folder: its window carries the file's
// title, and the window is one of the program's own.
TEST_F(HelpMenu, HelpTopicsOpensTheHelpFileBesideTheProgram) {
  HWND main = StartShowing({});
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(TopLevelWindowsOf(program_->id(), L"HH Parent").empty());
  PostMessageW(main, WM_COMMAND, kCmdHelpTopics, 0);
  HWND help = nullptr;
  EXPECT_TRUE(WaitUntil([&] {
    for (HWND window : TopLevelWindowsOf(program_->id(), L"HH Parent"))
      if (WindowText(window) == L"Qel Explorer Help") help = window;
    return help != nullptr;
  }));
  EXPECT_TRUE(program_->Running());
}

HWND HelpButtonOf(HWND dialog) {
  HWND found = nullptr;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM lp) -> BOOL {
        if (WindowText(child) != L"&Help") return TRUE;
        *reinterpret_cast<HWND*>(lp) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Help Topics and the Help button of each dialog ask HTML Help for their own page of the
// help file beside the program (a stand-in HTML Help library writes down what it is asked).
TEST_F(HelpMenu, HelpTopicsAndTheDialogsHelpButtonsAskForTheirPages) {
  ScratchFolder folder(L"help-pages");
  const std::wstring copy = folder.path() + L"\\QelExplorer.exe";
  ASSERT_TRUE(CopyFileW(ProgramPath().c_str(), copy.c_str(), FALSE));
  const std::wstring standIns = StandInProgramPath().substr(0, StandInProgramPath().rfind(L'\\') + 1);
  ASSERT_TRUE(CopyFileW((standIns + L"QelHhctrlStub.dll").c_str(), (folder.path() + L"\\hhctrl.ocx").c_str(), FALSE));
  const std::wstring out = folder.path() + L"\\asked.txt";
  NativeHtmlHelpForTheProgram nativeHelp;
  SetEnvironmentVariableW(L"QEL_HHCTRL_OUT", out.c_str());
  RunningProgram program(L"", copy);
  SetEnvironmentVariableW(L"QEL_HHCTRL_OUT", nullptr);
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);

  struct Case {
    unsigned command;
    bool dialog;
    const wchar_t* page;
  };
  const Case cases[] = {
      {kCmdHelpTopics, false, L"Explorer"},
      {kCmdCustomFilter, true, L"ExplorerFilterDlg"},
      {kCmdEditFavorites, true, L"ExplorerFavDlg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page, c.page + wcslen(c.page)));
    DeleteFileW(out.c_str());
    PostMessageW(main, WM_COMMAND, c.command, 0);
    HWND dialog = nullptr;
    if (c.dialog) {
      dialog = program.WaitForDialog(5000);
      ASSERT_NE(dialog, nullptr);
      HWND help = HelpButtonOf(dialog);
      ASSERT_NE(help, nullptr);
      PostMessageW(help, BM_CLICK, 0, 0);
    }
    const std::wstring page = folder.path() + L"\\Vantrel.chm::/" + c.page + L".htm";
    EXPECT_TRUE(WaitUntil([&] { return ReadWide(out) == page; })) << "asked: " << ::testing::PrintToString(ReadWide(out));
    if (dialog) {
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    }
  }
  EXPECT_TRUE(program.Running());
}

}  // namespace
}  // namespace qel::test
