#pragma once
// Helpers for tests of tabsets and sessions: tabset files made the way the program
// writes them, every main window on the desktop, ending the processes a test started,
// also those the program started itself, and fixtures that begin and end with none.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "settings/Win32Registry.h"
#include "shell/Helpers.h"
#include "tabsets/SessionStore.h"
#include "tabsets/TabsetFormat.h"
#include "win/Text.h"

namespace qel::test {

inline std::vector<uint8_t> ListBytesOf(const std::wstring& location) {
  unique_pidl pidl = PidlFromPath(location);
  std::string bytes = PidlBytes(pidl.get());
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A tabset of these folders (view mode 0), as the program writes it.
inline std::vector<uint8_t> TabsetOf(const std::vector<std::wstring>& folders, int32_t selected) {
  std::vector<TabEntry> entries;
  for (const std::wstring& folder : folders) entries.push_back({0, ListBytesOf(folder)});
  return EncodeTabset(entries, selected);
}

inline void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  if (file != INVALID_HANDLE_VALUE) {
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
}

inline std::optional<std::vector<uint8_t>> ReadBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<uint8_t> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

// The folders a tabset's entries name, as the shell parses their lists back.
inline std::vector<std::wstring> FoldersIn(const TabsetContents& contents) {
  std::vector<std::wstring> folders;
  for (const TabEntry& entry : contents.entries) {
    unique_pidl pidl = BytesToPidl(std::string(entry.folder.begin(), entry.folder.end()));
    folders.push_back(pidl ? PathOrParsingName(pidl.get()) : L"?");
  }
  return folders;
}

// Visible main windows of every process.
inline std::vector<HWND> AllMainWindows() {
  std::vector<HWND> found;
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        if (ClassOf(hwnd) == L"TEHostClientWin" && IsWindowVisible(hwnd))
          reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

inline DWORD ProcessOf(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  return pid;
}

// Ends a process from outside, as a crash or the task manager would: no closing.
inline void KillProcess(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
  if (!process) return;
  TerminateProcess(process, 3);
  WaitForSingleObject(process, 10000);
  CloseHandle(process);
}

// Ends every process that shows a main window: the ones the test started and the ones
// the program started for further windows.
inline void EndEveryProgram() {
  EnumWindows(
      [](HWND hwnd, LPARAM) -> BOOL {
        if (ClassOf(hwnd) == L"TEHostClientWin") KillProcess(ProcessOf(hwnd));
        return TRUE;
      },
      0);
}

// A visible dialog of a process with this caption.
inline HWND WaitForDialogTitled(DWORD pid, const std::wstring& title, DWORD timeoutMs = kWaitTimeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND w : TopLevelWindowsOf(pid, L"#32770"))
          if (IsWindowVisible(w) && WindowText(w) == title) found = w;
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

inline std::optional<SessionRecord> SessionAt(std::u16string_view path, WithBounds withBounds) {
  Win32Registry registry;
  return ReadSession(registry, path, withBounds);
}

inline std::vector<std::u16string> LogonSessions() {
  Win32Registry registry;
  return LogonSessionNames(registry);
}

inline std::vector<std::u16string> LiveRecords() {
  Win32Registry registry;
  return LiveRecordNames(registry);
}

inline void DeleteRunOnceValue() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, W(std::u16string(kRunOnceKey)), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueW(key, W(std::u16string(kRunOnceValue)));
    RegCloseKey(key);
  }
}

// A test that begins and ends with no window of the program running and none of its
// settings stored, so that it neither sees what a test before it left nor leaves anything
// to the next.
template <typename Base = testing::Test>
class WithoutProgramOrSettings : public Base {
 protected:
  void SetUp() override {
    QEL_REQUIRE_PRIVATE_PREFIX();
    OleInitialize(nullptr);
    EndEveryProgram();
    ClearProgramRegistry();
  }
  void TearDown() override {
    EndEveryProgram();
    ClearProgramRegistry();
  }
};

// A test as above whose windows start on a scratch folder of its own that holds `folders`.
class OnScratchRoot : public WithoutProgramOrSettings<> {
 protected:
  OnScratchRoot(const wchar_t* rootName, std::initializer_list<const wchar_t*> folders)
      : root_(rootName), folders_(folders) {}
  void SetUp() override {
    WithoutProgramOrSettings::SetUp();
    if (IsSkipped()) return;
    for (const wchar_t* name : folders_) root_.Make(name);
    SetProgramString(L"SetRoot", root_.path());
  }

  std::wstring Folder(const wchar_t* name) const { return root_.path() + L"\\" + name; }

  ScratchFolder root_;

 private:
  std::vector<const wchar_t*> folders_;
};

}  // namespace qel::test
