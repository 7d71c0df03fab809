#pragma once
// How the address box reads what was typed, apart from the shell: which texts are web
// addresses for the shell's "open", the short folder aliases, the special folders whose
// display names may be typed, and the system drive some aliases hang off. No platform:
// the special folders are named by their CSIDL numbers and resolved by the caller.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// The shell's CSIDL numbers of the folders the address box knows.
namespace csidl {
inline constexpr int kDesktop = 0x0000;
inline constexpr int kPrograms = 0x0002;
inline constexpr int kControls = 0x0003;
inline constexpr int kPrinters = 0x0004;
inline constexpr int kPersonal = 0x0005;
inline constexpr int kFavorites = 0x0006;
inline constexpr int kStartup = 0x0007;
inline constexpr int kRecent = 0x0008;
inline constexpr int kSendTo = 0x0009;
inline constexpr int kBitBucket = 0x000A;
inline constexpr int kStartMenu = 0x000B;
inline constexpr int kMyMusic = 0x000D;
inline constexpr int kMyVideo = 0x000E;
inline constexpr int kDrives = 0x0011;
inline constexpr int kNetwork = 0x0012;
inline constexpr int kNetHood = 0x0013;
inline constexpr int kFonts = 0x0014;
inline constexpr int kTemplates = 0x0015;
inline constexpr int kAppData = 0x001A;
inline constexpr int kPrintHood = 0x001B;
inline constexpr int kInternetCache = 0x0020;
inline constexpr int kCookies = 0x0021;
inline constexpr int kHistory = 0x0022;
inline constexpr int kWindows = 0x0024;
inline constexpr int kSystem = 0x0025;
inline constexpr int kProgramFiles = 0x0026;
inline constexpr int kMyPictures = 0x0027;
inline constexpr int kProfile = 0x0028;
inline constexpr int kAdminTools = 0x0030;
inline constexpr int kConnections = 0x0031;
inline constexpr int kCdBurnArea = 0x003B;
}  // namespace csidl

// A web address goes to the shell's "open" as typed: "://" anywhere, or a "www." prefix
// in lower case ("WWW.example.com" is parsed as a location instead).
bool IsUrlText(std::u16string_view text);

enum class AliasTarget {
  kSpecialFolder,      // the folder `csidl` itself; its lookup decides the whole resolution
  kSpecialFolderPath,  // the path of folder `csidl` followed by `suffix`, no separator added
  kSystemDrivePath,    // the system drive's root ("C:\") followed by `suffix`
  kTempFolder,         // the user's temporary folder, trailing backslash included
  kShellName,          // `suffix` is a shell parsing name, known from Windows 7 on
};

struct LocationAlias {
  std::u16string_view alias;
  AliasTarget target;
  int csidl = -1;
  std::u16string_view suffix;
};

// The alias a whole typed text names, its ASCII letters lower-cased; none for any other
// text. An alias of Windows 7 and later is none before it.
std::optional<LocationAlias> FindLocationAlias(std::u16string_view typed, bool win7OrLater);

// The special folders whose display names may be typed, in the order they are tried
// (Network Shortcuts appears twice, as the shell's own list has it).
std::span<const int> SpecialFolderNameTable();
// A typed text names a folder when both, ASCII letters lower-cased, are equal; an empty
// display name (a folder this system does not have) never matches.
bool TypedNameMatches(std::u16string_view typed, std::u16string_view displayName);

// The root of the system drive, "C:\" style: the environment's SystemDrive ("C:") when it
// names a drive, else the drive of the Windows folder, else "C:\".
std::u16string SystemDriveRoot(std::optional<std::u16string_view> systemDrive,
                               std::optional<std::u16string_view> windowsFolder);

// What the address box tries when the usual resolution finds nothing, and the relative
// forms it reads against the tab's folder first (the shell would read ".." as the
// desktop). A folder is a file-system path with a root (C:\x, \\server\share\x);
// an empty or rootless folder has no relative forms.

// ".", "..", and text beginning with ".\" or "..\" (either slash).
bool IsRelativeForm(std::u16string_view typed);
// `relative` (backslashes only) below `folder`, "." and ".." taken out; ".." above the
// root stays at the root. None when `folder` has no root or `relative` is not relative
// (a drive, a leading backslash, a colon anywhere).
std::optional<std::u16string> JoinTypedPath(std::u16string_view folder, std::u16string_view relative);
// Every "%NAME%" whose variable `value` knows, replaced by its value; an unknown name and
// a lone "%" stay as typed, as the system's own expansion leaves them.
std::u16string ExpandTypedVariables(std::u16string_view typed,
                                    const std::function<std::optional<std::u16string>(std::u16string_view)>& value);
// The paths to try after the usual resolution, in order, each once and never the typed
// text itself: the text with its variables expanded (`expanded`), then with forward
// slashes as backslashes, then that below the tab's folder. None when nothing is left
// of the text.
std::vector<std::u16string> TypedLocationFallbacks(std::u16string_view typed, std::u16string_view expanded,
                                                   std::u16string_view folder);

}  // namespace qel
