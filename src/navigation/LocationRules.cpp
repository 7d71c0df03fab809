#include "navigation/LocationRules.h"

#include <array>

#include "shell/CaseFolding.h"
#include "shell/PathText.h"

namespace qel {
namespace {

using T = AliasTarget;

constexpr std::array kAliases = {
    LocationAlias{u"sendto", T::kSpecialFolder, csidl::kSendTo, {}},
    LocationAlias{u"appdata", T::kSpecialFolder, csidl::kAppData, {}},
    // The profile, not Documents: "docs" is Documents.
    LocationAlias{u"personal", T::kSpecialFolder, csidl::kProfile, {}},
    LocationAlias{u"profile", T::kSpecialFolder, csidl::kProfile, {}},
    LocationAlias{u"recent", T::kSpecialFolder, csidl::kRecent, {}},
    LocationAlias{u"cache", T::kSpecialFolder, csidl::kInternetCache, {}},
    LocationAlias{u"admin tools", T::kSpecialFolder, csidl::kAdminTools, {}},
    LocationAlias{u"admintools", T::kSpecialFolder, csidl::kAdminTools, {}},
    LocationAlias{u"admin", T::kSpecialFolder, csidl::kAdminTools, {}},
    LocationAlias{u"cd burning", T::kSpecialFolder, csidl::kCdBurnArea, {}},
    LocationAlias{u"printhood", T::kSpecialFolder, csidl::kPrintHood, {}},
    LocationAlias{u"nethood", T::kSpecialFolder, csidl::kNetHood, {}},
    LocationAlias{u"startmenu", T::kSpecialFolder, csidl::kStartMenu, {}},
    LocationAlias{u"start", T::kSpecialFolder, csidl::kStartMenu, {}},
    LocationAlias{u"docs", T::kSpecialFolder, csidl::kPersonal, {}},
    LocationAlias{u"documents", T::kSpecialFolder, csidl::kPersonal, {}},
    LocationAlias{u"pics", T::kSpecialFolder, csidl::kMyPictures, {}},
    LocationAlias{u"pictures", T::kSpecialFolder, csidl::kMyPictures, {}},
    LocationAlias{u"videos", T::kSpecialFolder, csidl::kMyVideo, {}},
    LocationAlias{u"music", T::kSpecialFolder, csidl::kMyMusic, {}},
    LocationAlias{u"contacts", T::kSpecialFolderPath, csidl::kProfile, u"\\Contacts"},
    LocationAlias{u"downloads", T::kSpecialFolderPath, csidl::kProfile, u"\\Downloads"},
    LocationAlias{u"links", T::kSpecialFolderPath, csidl::kProfile, u"\\Links"},
    LocationAlias{u"searches", T::kSpecialFolderPath, csidl::kProfile, u"\\Searches"},
    LocationAlias{u"playlists", T::kSpecialFolderPath, csidl::kMyMusic, u"\\Playlists"},
    LocationAlias{u"gadgets", T::kSpecialFolderPath, csidl::kProgramFiles, u"\\Windows Sidebar\\Gadgets"},
    LocationAlias{u"users", T::kSystemDrivePath, -1, u"Users"},
    LocationAlias{u"public", T::kSystemDrivePath, -1, u"Users\\Public"},
    LocationAlias{u"temp", T::kTempFolder, -1, {}},
    LocationAlias{u"libraries", T::kShellName, -1, u"::{031E4825-7B94-4DC3-B131-E946B44C8DD5}"},
    LocationAlias{u"homegroup", T::kShellName, -1, u"::{B4FB3F98-C1EA-428D-A78A-D1F5659CBA93}"},
};

constexpr std::array kSpecialFolderNames = {
    csidl::kAdminTools, csidl::kAppData,     csidl::kControls,      csidl::kCookies,   csidl::kDesktop,
    csidl::kFavorites,  csidl::kFonts,       csidl::kHistory,       csidl::kDrives,    csidl::kPersonal,
    csidl::kMyMusic,    csidl::kMyPictures,  csidl::kMyVideo,       csidl::kConnections, csidl::kNetwork,
    csidl::kNetHood,    csidl::kPrinters,    csidl::kPrintHood,     csidl::kProgramFiles, csidl::kPrograms,
    csidl::kRecent,     csidl::kBitBucket,   csidl::kSendTo,        csidl::kStartMenu, csidl::kStartup,
    csidl::kTemplates,  csidl::kCdBurnArea,  csidl::kInternetCache, csidl::kNetHood,   csidl::kWindows,
    csidl::kSystem,     csidl::kProfile,
};

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// "C:" or "C:\..." gives "C:\"; anything else nothing.
std::optional<std::u16string> DriveRootOf(std::u16string_view text) {
  if (text.size() < 2 || !IsAsciiLetter(text[0]) || text[1] != u':') return std::nullopt;
  if (text.size() > 2 && text[2] != u'\\' && text[2] != u'/') return std::nullopt;
  return std::u16string(text.substr(0, 2)) + u"\\";
}

}  // namespace

bool IsUrlText(std::u16string_view text) {
  return text.find(u"://") != std::u16string_view::npos || text.starts_with(u"www.");
}

std::optional<LocationAlias> FindLocationAlias(std::u16string_view typed, bool win7OrLater) {
  std::u16string lower = AsciiLower(typed);
  for (const LocationAlias& alias : kAliases) {
    if (alias.alias != lower) continue;
    if (alias.target == T::kShellName && !win7OrLater) return std::nullopt;
    return alias;
  }
  return std::nullopt;
}

std::span<const int> SpecialFolderNameTable() { return kSpecialFolderNames; }

bool TypedNameMatches(std::u16string_view typed, std::u16string_view displayName) {
  return !displayName.empty() && AsciiLower(typed) == AsciiLower(displayName);
}

std::u16string SystemDriveRoot(std::optional<std::u16string_view> systemDrive,
                               std::optional<std::u16string_view> windowsFolder) {
  if (systemDrive)
    if (auto root = DriveRootOf(*systemDrive)) return *root;
  if (windowsFolder)
    if (auto root = DriveRootOf(*windowsFolder)) return *root;
  return u"C:\\";
}

}  // namespace qel
