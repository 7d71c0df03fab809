#pragma once
// Text rules on paths and captions that need no platform: the helpers other code uses
// to clean names, escape menu captions and walk up a path.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qel {

// \ / : * ? " < > | in this order.
inline constexpr std::u16string_view kInvalidNameChars = u"\\/:*?\"<>|";

std::u16string RemoveInvalidNameChars(std::u16string_view text);
// A drive's display name as it is shown: Wine names a drive without a label " (C:)", with
// a blank before the letter's brackets, which goes; any other name stays as the system
// gives it ("Local Disk (C:)").
std::u16string DriveDisplayName(std::u16string_view displayName);
// Every "&" doubled, so a menu shows it instead of taking it as an accelerator.
std::u16string EscapeAmpersands(std::u16string_view text);
size_t CountChar(std::u16string_view text, char16_t c);
std::u16string TextBeforeTab(std::u16string_view text);

// The extension of the last path component, dot included ("" when there is none).
std::u16string ExtractFileExt(std::u16string_view path);

// A location as the shell's parser can take it whole. Only file-system paths change: a
// drive path ("C:\..." or "C:/...") or a UNC path ("\\server\share..."). Forward slashes
// become backslashes, doubled separators collapse, "." goes and ".." takes away the
// component before it (never the root: "C:\.." is "C:\", "\\server\share\.." is
// "\\server\share"); a trailing backslash stays. "::" parsing names, shell folder names,
// relative paths and "\\?\" or "\\.\" device paths stay as they are.
// Examples: "C:\x\.." gives "C:\"; "C:/a//b/./c/../" gives "C:\a\b\".
std::u16string NormaliseLocation(std::u16string_view location);
// Whether NormaliseLocation takes the text for a file-system path.
bool IsFileSystemPathText(std::u16string_view location);

// Walks up from `path` to the first folder that `isFolder` accepts: drops the text after
// the last backslash (and that backslash, unless it is the root's) and stops at the root
// (3 characters or fewer). Empty when not even the root exists.
std::u16string NearestExistingFolder(std::u16string_view path,
                                     const std::function<bool(const std::u16string&)>& isFolder);

}  // namespace qel
