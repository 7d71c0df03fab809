#pragma once
// Turns what was typed in the address box into a location: the shell's own parser first,
// then the folder aliases, then the display names of the special folders, then the
// fallbacks of LocationRules.h. GUI thread.
#include <string>

#include "win/Handles.h"

namespace qel {

// None when nothing matches. The text is taken as typed, no trimming. `tabFolder` is the
// tab's folder path (empty for a folder outside the file system): ".", ".." and ".\x"
// forms go below it before anything else, and when nothing else matches, the text is
// tried with its environment variables expanded, with forward slashes as backslashes and
// below that folder.
unique_pidl ResolveTypedLocation(const std::wstring& text, bool win7OrLater, const std::wstring& tabFolder = {});

// The system drive's root ("C:\"), where Windows keeps it.
std::wstring SystemDriveRootNow();

}  // namespace qel
