/*
 * Builds tabset bytes from folder paths and reads back what the program stored, so a test can
 * prepare a start and check its outcome. Going in, paths become shell item lists, then an encoded
 * tabset, then a file; coming back, the lists in decoded contents become paths again. The registry
 * helpers keep nothing between calls, so a test can poll them while the program runs.
 */
#pragma once
// Helpers for tests of tabsets and sessions: tabset files made the way the program
// writes them, and the sessions and records it keeps in the registry.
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
#include "shell/Pidls.h"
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

// Replaces an existing file whole. When the file cannot be opened, nothing is written and nothing
// is reported.
inline void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  if (file != INVALID_HANDLE_VALUE) {
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
}

// No value means the file could not be opened; an empty vector can mean an empty file. The sharing
// flags allow reading while another process holds the file open for writing.
inline std::optional<std::vector<uint8_t>> ReadBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<uint8_t> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  // Keeps only what was read: 60 bytes read of 100 leave 60, a failed read none.
  bytes.resize(read);
  return bytes;
}

// The folders a tabset's entries name, as the shell parses their lists back.
inline std::vector<std::wstring> FoldersIn(const TabsetContents& contents) {
  std::vector<std::wstring> folders;
  for (const TabEntry& entry : contents.entries) {
    unique_pidl pidl = BytesToPidl(std::string(entry.folder.begin(), entry.folder.end()));
    // The "?" keeps positions in step with the entries when a list does not parse.
    folders.push_back(pidl ? PathOrParsingName(pidl.get()) : L"?");
  }
  return folders;
}

inline std::optional<SessionRecord> SessionAt(std::u16string_view path, WithBounds withBounds) {
  Win32Registry registry;
  return ReadSession(registry, path, withBounds);
}

inline std::vector<std::u16string> LogonSessions() {
  Win32Registry registry;
  return LogonSessionNames(registry);
}

// LiveRecordPath turns each name into a path for SessionAt.
inline std::vector<std::u16string> LiveRecords() {
  Win32Registry registry;
  return LiveRecordNames(registry);
}

// Removes the one value and leaves the key and its other values; a missing key or value is fine.
inline void DeleteRunOnceValue() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, W(std::u16string(kRunOnceKey)), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueW(key, W(std::u16string(kRunOnceValue)));
    RegCloseKey(key);
  }
}

}  // namespace qel::test
