/*
 * Replaces a file by writing a temporary one in the same folder, flushing it and moving it over
 * the target; on failure the temporary file is deleted and the first error is reported.
 */
#include "tabsets/TabsetFile.h"

#include <windows.h>

#include "win/Handles.h"
#include "win/Text.h"

namespace qel {
namespace {

bool WriteAll(HANDLE file, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    DWORD written = 0;
    // A write of zero bytes counts as failure, or the loop would never end.
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

bool ReplaceFileContents(const std::wstring& path, const std::vector<uint8_t>& bytes, uint32_t* error) {
  auto failed = [&](DWORD code) {
    if (error) *error = code;
    return false;
  };
  size_t slash = path.find_last_of(L"\\/");
  if (path.size() >= MAX_PATH || slash == std::wstring::npos) return failed(ERROR_FILENAME_EXCED_RANGE);
  // Beside the target, so that the move is a rename on the same volume; a short name, so
  // that any path the target may have fits it too.
  std::wstring temporary =
      path.substr(0, slash + 1) + L"~qel" + Decimal(GetCurrentProcessId()) + L"-" + Decimal(GetTickCount()) + L".tmp";
  bool complete = false;
  DWORD code = ERROR_SUCCESS;
  {
    // Opened without sharing, so the handle must be closed by the end of this block before the
    // file can be moved or deleted.
    unique_file file(
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return failed(GetLastError());
    complete = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
    if (!complete) code = GetLastError();
  }
  if (complete) {
    if (MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    code = GetLastError();
  }
  DeleteFileW(temporary.c_str());
  // A write that succeeded with zero bytes may leave no error code, yet the caller must get one.
  return failed(code == ERROR_SUCCESS ? ERROR_WRITE_FAULT : code);
}

}  // namespace qel
