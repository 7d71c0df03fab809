#pragma once
// Turns what was typed in the address box into a location: the shell's own parser first,
// then the folder aliases, then the display names of the special folders. GUI thread.
#include <string>

#include "win/Handles.h"

namespace qel {

// None when nothing matches. The text is taken as typed: no trimming, no environment
// variables, and a relative name goes to the desktop folder's parser.
unique_pidl ResolveTypedLocation(const std::wstring& text, bool win7OrLater);

// The system drive's root ("C:\"), where Windows keeps it.
std::wstring SystemDriveRootNow();

}  // namespace qel
