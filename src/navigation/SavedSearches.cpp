#include "navigation/SavedSearches.h"

#include <shlobj.h>

#include <vector>

#include "app/ReuseRunningWindow.h"
#include "navigation/SearchBuilder.h"
#include "shell/Files.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace qel {
namespace {

bool IsDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

}  // namespace

bool OtherMainWindowExists(HWND self) {
  // Each call continues after the window found last; null ends the list.
  for (HWND window = FindWindowExW(nullptr, nullptr, kMainWindowClass, nullptr); window;
       window = FindWindowExW(nullptr, window, kMainWindowClass, nullptr))
    if (window != self) return true;
  return false;
}

const std::wstring& SearchesFolder() {
  static const std::wstring folder = SuiteDataFolder() + L"Searches\\";
  return folder;
}

bool WriteNewFile(const std::wstring& path, const std::string& bytes, DWORD* error) {
  auto failed = [&](DWORD code) {
    if (error) *error = code;
    return false;
  };
  std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
  int made = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS) return failed(made);
  // A file where the folder should be is no folder.
  if (!IsExistingFolder(folder)) return failed(ERROR_DIRECTORY);
  unique_file file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return failed(GetLastError());
  DWORD written = 0;
  if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) return failed(GetLastError());
  return written == bytes.size() || failed(ERROR_DISK_FULL);
}

std::wstring SavedSearchOfResults(const std::wstring& folderPath) {
  std::wstring savedSearch = ToWide(SavedSearchOfResultsFolder(ToU16(folderPath), ToU16(SearchesFolder())));
  return !savedSearch.empty() && FileExists(savedSearch) ? savedSearch : std::wstring();
}

bool MakeEmptyFolder(const std::wstring& folder) {
  if (IsExistingFolder(folder)) {
    DeleteFolderTree(folder);
  }
  return SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr) == ERROR_SUCCESS || IsExistingFolder(folder);
}

void DeleteFolderTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data{};
  unique_find find(
      FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
  if (find) {
    do {
      if (IsDotOrDotDot(data.cFileName)) continue;
      std::wstring path = folder + L"\\" + data.cFileName;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path.c_str(), data.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
      bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if (directory && !link) {
        DeleteFolderTree(path);
      } else if (directory) {
        RemoveDirectoryW(path.c_str());
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find.get(), &data));
  }
  RemoveDirectoryW(folder.c_str());
}

void DeleteSavedSearches(HWND self) {
  const std::wstring& folder = SearchesFolder();
  if (!IsExistingFolder(folder) || OtherMainWindowExists(self)) return;
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW data{};
  unique_find find(FindFirstFileW((folder + L"*").c_str(), &data));
  if (!find) return;
  do {
    if (IsDotOrDotDot(data.cFileName) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (IsSavedSearchPath(ToU16(data.cFileName))) files.push_back(folder + data.cFileName);
  } while (FindNextFileW(find.get(), &data));
  for (const std::wstring& file : files) {
    if (FileExists(file)) DeleteFileW(file.c_str());
    std::wstring results = ToWide(ResultsFolderOf(ToU16(file)));
    if (IsExistingFolder(results)) DeleteFolderTree(results);
  }
}

}  // namespace qel
