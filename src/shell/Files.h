#pragma once
// Files and folders on disk: whether they are there, reading them whole, comparing their
// paths, the folders the program keeps its things in, and a data object's file list.
// Every function but ReadLongAtOffset4 reports failure by its result (none, empty, false).
#include <windows.h>
#include <objidl.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qel {

bool IsExistingFolder(const std::wstring& path);
bool PathExists(const std::wstring& path);
bool FileExists(const std::wstring& path);
// A file (not a folder) of at least one byte.
bool IsNonEmptyFile(const std::wstring& path);
// True only when the file system says `path` is not there. A file shown as a folder (an
// archive, a saved search) is there; a share that does not answer may come back.
bool IsGone(const std::wstring& path);
std::wstring NearestExistingFolder(const std::wstring& path);

// The same path for the file system: equal but for case, compared ordinally (no locale).
bool SamePath(const std::wstring& a, const std::wstring& b);

// Who else may have the file open, and go on writing or deleting it, while it is read.
enum class FileSharing : DWORD {
  None = 0,
  ReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE,
  ReadWriteDelete = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
};
inline constexpr uint64_t kWholeFileLimit = uint64_t{64} << 20;
// The whole file; none when it cannot be opened or read, or is larger than `maxBytes`.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::wstring& path, FileSharing sharing = FileSharing::None,
                                                  uint64_t maxBytes = kWholeFileLimit);

struct FileOpenError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The little-endian 32-bit value at offset 4; 0 when the read fails. Throws
// FileOpenError when the file cannot be opened.
int32_t ReadLongAtOffset4(const std::wstring& file);

std::wstring TempFolder();
std::wstring SuiteDataFolder();
// The folder of the running executable, with its trailing backslash.
std::wstring ExecutableFolder();

// The paths of a data object's file list (CF_HDROP); none when it offers no such list.
std::optional<std::vector<std::wstring>> FileListOf(IDataObject* data);

}  // namespace qel
