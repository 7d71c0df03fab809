// The About box beside the program: the program's About command starts it, and it names
// the program and the version the build gave it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "QelVersion.h"
#include "app/Commands.h"
#include "shell/Files.h"

namespace qel::test {
namespace {

// Gives the full path of the program that owns the window, or an empty string if its process can't
// be opened or queried. The limited access right is enough for the path query.
std::wstring ImageOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (!process) return {};
  wchar_t path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  QueryFullProcessImageNameW(process, 0, path, &size);
  CloseHandle(process);
  return path;
}

// "Version 0.1.0" from the project's version "0.1.0.0".
std::wstring ExpectedVersionLine() {
  std::string text = QEL_VERSION_TEXT;
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return L"Version " + std::wstring(text.begin(), text.end());
}

class AboutBox : public ProgramTest {
 protected:
  AboutBox() : ProgramTest(StartFolder::kProgramDefault) {}
};

TEST_F(AboutBox, TheAboutCommandShowsTheBoxNamingTheProgramAndItsVersion) {
  // The box is found by dialog class and title across the whole desktop, so one left open earlier
  // would be mistaken for the one this test starts.
  ASSERT_EQ(FindWindowW(L"#32770", L"About Qel Explorer"), nullptr);
  HWND main = StartShowing({});
  ASSERT_NE(main, nullptr);
  // Posted rather than sent, so the test does not wait inside the program's command handler.
  PostMessageW(main, WM_COMMAND, kCmdAbout, 0);
  HWND about = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (about = FindWindowW(L"#32770", L"About Qel Explorer")) != nullptr; }));
  // Paths on Windows ignore case, so the comparison does too.
  EXPECT_EQ(_wcsicmp(ImageOf(about).c_str(), (ExecutableFolder() + L"Morvane.exe").c_str()), 0) << ImageOf(about);
  std::vector<std::wstring> texts;
  // The texts are filled in while the box opens.
  EXPECT_TRUE(WaitUntil([&] {
    // Read afresh on each try; the last reading is what the two checks after the wait look at.
    texts = ChildTexts(about);
    return Contains(texts, ExpectedVersionLine());
  })) << ExpectedVersionLine();
  EXPECT_TRUE(Contains(texts, L"Qel Explorer"));
  EXPECT_TRUE(Contains(texts, L"OK"));
  // The program's own version resource carries the same version.
  DWORD ignored = 0;
  // The size is 0 when the file has no version resource, which leaves the buffer empty for the
  // next check to catch.
  std::string data(GetFileVersionInfoSizeW(ProgramPath().c_str(), &ignored), '\0');
  ASSERT_FALSE(data.empty());
  ASSERT_TRUE(GetFileVersionInfoW(ProgramPath().c_str(), 0, static_cast<DWORD>(data.size()), data.data()));
  wchar_t* version = nullptr;
  UINT length = 0;
  // 0409 is US English and 04B0 is code page 1200, Unicode. The returned pointer leads into data,
  // which must stay alive and unchanged while it is read.
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
                             reinterpret_cast<void**>(&version), &length));
  std::string expected = QEL_VERSION_TEXT;
  EXPECT_EQ(std::wstring(version), std::wstring(expected.begin(), expected.end()));

  // OK closes the box; the program goes on.
  PostMessageW(about, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
  EXPECT_TRUE(program_->Running());
}

// Every file the program ships says what it is and whose it is.
TEST_F(AboutBox, EveryShippedFileCarriesAWholeVersionResource) {
  for (const wchar_t* file : {L"QelExplorer.exe", L"qelctl.exe", L"Quandri.exe", L"Morvane.exe", L"Orlimb.dll"}) {
    std::wstring path = ExecutableFolder() + file;
    DWORD ignored = 0;
    std::string data(GetFileVersionInfoSizeW(path.c_str(), &ignored), '\0');
    ASSERT_FALSE(data.empty()) << Narrow(file);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()));
    for (const wchar_t* name : {L"CompanyName", L"LegalCopyright", L"FileDescription", L"FileVersion", L"ProductName",
                                L"OriginalFilename"}) {
      wchar_t* value = nullptr;
      UINT length = 0;
      std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
      // A value that exists but is empty fails as well. A missing one is reported and the loop
      // goes on to the next name.
      EXPECT_TRUE(VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) && value &&
                  value[0] != L'\0')
          << Narrow(file) << " " << Narrow(name);
    }
    wchar_t* original = nullptr;
    UINT length = 0;
    // Asked again under an if, so that a missing name, already reported above, is not read through
    // a null pointer.
    if (VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\OriginalFilename", reinterpret_cast<void**>(&original),
                       &length)) {
      // A file carrying another file's resource has every value filled in and is caught only here.
      EXPECT_EQ(std::wstring(original), file);
    }
  }
}

TEST_F(AboutBox, AnUnknownSwitchShowsNothingAndFails) {
  // CreateProcessW may write to its command line, so it gets a buffer of its own. The quotes keep
  // a folder with spaces in one piece.
  std::wstring line = L"\"" + ExecutableFolder() + L"Morvane.exe\" /unknown";
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  CloseHandle(pi.hThread);
  // If the wait runs out, the exit code stays STILL_ACTIVE, which is 259, and the check for 2
  // fails.
  DWORD code = STILL_ACTIVE;
  WaitUntil([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; });
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(code, 2u);
  EXPECT_EQ(FindWindowW(L"#32770", L"About Qel Explorer"), nullptr);
}

}  // namespace
}  // namespace qel::test
