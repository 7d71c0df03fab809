#pragma once
// Tabset files on disk. A save never destroys the file it replaces: the new contents go
// to a file beside it, are flushed, and only then moved over the old one; a save that
// fails or is cut short leaves the old file as it was (and no stray file behind).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

// False when anything failed, with the system's error code in `error` when given; the
// file at `path` is then untouched. A path the platform's file calls cannot take (of
// MAX_PATH characters or more) fails with ERROR_FILENAME_EXCED_RANGE before anything is written.
bool ReplaceFileContents(const std::wstring& path, const std::vector<uint8_t>& bytes, uint32_t* error = nullptr);

}  // namespace qel
