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

}  // namespace qel
