#pragma once
// Tabset files on disk. A save never destroys the file it replaces: the new contents go
// to a file beside it, are flushed, and only then moved over the old one; a save that
// fails or is cut short leaves the old file as it was (and no stray file behind).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

// False when anything failed; the file at `path` is then untouched.
bool ReplaceFileContents(const std::wstring& path, const std::vector<uint8_t>& bytes);

}  // namespace qel
