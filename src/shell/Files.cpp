#include "shell/Files.h"

#include <shellapi.h>
#include <shlobj.h>

#include "shell/PathText.h"
#include "win/ByteOrder.h"
#include "win/Handles.h"
#include "win/StorageMedium.h"
#include "win/Text.h"

namespace qel {

bool IsExistingFolder(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathExists(const std::wstring& path) {
  // A search pattern would find whatever it matches; such a name never exists itself.
  if (path.empty() || path.find_first_of(L"*?") != std::wstring::npos) return false;
  UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  WIN32_FIND_DATAW data;
  unique_find found(FindFirstFileW(path.c_str(), &data));
  SetErrorMode(previousMode);
  return static_cast<bool>(found);
}

bool FileExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsNonEmptyFile(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
  return !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (data.nFileSizeHigh != 0 || data.nFileSizeLow != 0);
}

bool IsGone(const std::wstring& path) {
  if (path.empty() || GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::wstring NearestExistingFolder(const std::wstring& path) {
  return ToWide(NearestExistingFolder(ToU16(path), [](const std::u16string& p) { return IsExistingFolder(ToWide(p)); }));
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::wstring& path, FileSharing sharing, uint64_t maxBytes) {
  unique_file file(CreateFileW(path.c_str(), GENERIC_READ, static_cast<DWORD>(sharing), nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || static_cast<uint64_t>(size.QuadPart) > maxBytes) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
  // A file that shrinks while it is read gives what was there.
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr))
      return std::nullopt;
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

int32_t ReadLongAtOffset4(const std::wstring& file) {
  unique_file handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) throw FileOpenError("cannot open the file");
  LARGE_INTEGER offset{};
  offset.QuadPart = 4;
  uint8_t bytes[4];
  DWORD read = 0;
  if (!SetFilePointerEx(handle.get(), offset, nullptr, FILE_BEGIN) ||
      !ReadFile(handle.get(), bytes, sizeof(bytes), &read, nullptr) || read != sizeof(bytes))
    return 0;
  return LoadLittleEndian<int32_t>(bytes);
}

std::wstring TempFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  DWORD n = GetTempPathW(MAX_PATH + 1, path);
  if (n == 0 || n > MAX_PATH) return {};
  std::wstring folder(path, n);
  if (folder.back() != L'\\') folder += L'\\';
  return folder;
}

std::wstring SuiteDataFolder() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return std::wstring(path) + L"\\Qel Vantrel\\";
}

std::wstring ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::optional<std::vector<std::wstring>> FileListOf(IDataObject* data) {
  StorageMedium medium = GetGlobalData(data, CF_HDROP);
  if (!medium) return std::nullopt;
  std::vector<std::wstring> files;
  auto drop = static_cast<HDROP>(medium.hGlobal());
  UINT count = drop ? DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) : 0;
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
    DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    files.push_back(std::move(path));
  }
  return files;
}

}  // namespace qel
