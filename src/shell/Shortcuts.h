#pragma once
// What a shortcut (.lnk) file points at, read through the shell's own shortcut object.
#include <string>

#include "win/Handles.h"

namespace qel {

// Empty when the file is no shortcut or its target has no file-system path.
std::wstring ShortcutTargetPath(const std::wstring& file);
// False (and `target` untouched) when the file is no shortcut or has no target list.
bool ShortcutTargetPidl(const std::wstring& file, unique_pidl& target);

}  // namespace qel
