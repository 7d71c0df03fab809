/*
 * Saves by writing a temporary file completely and then moving it over the target, and loads a
 * file into memory in one piece. Each step of a save has to succeed before the next one starts,
 * and a failure after the temporary file was created deletes it again.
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
    // Zero bytes written counts as a failure, or the loop might never end.
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

bool ReplaceFileContents(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  // Beside the target, so that the move is a rename on the same volume.
  std::wstring temporary =
      path + L".~" + Decimal(GetCurrentProcessId()) + L"-" + Decimal(GetTickCount()) + L".tmp";
  bool complete = false;
  {
    // The inner block closes this handle before the move; it shares nothing, so the rename would
    // fail while it is open. CREATE_NEW refuses a name already in use.
    unique_file file(
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    complete = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
  }
  if (complete && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  DeleteFileW(temporary.c_str());
  return false;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::wstring& path) {
  unique_file file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  // More than 64 MiB is refused before any memory is taken for it.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > (64 << 20)) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr))
      return std::nullopt;
    // The file ended sooner than its size said; the resize below drops the unfilled rest.
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace qel
