#include "navigation/LocationRules.h"

#include <algorithm>
#include <array>
#include <utility>

#include "shell/CaseFolding.h"
#include "shell/PathText.h"

namespace qel {
namespace {

using T = AliasTarget;

// Aliases must be written in lower case, because FindLocationAlias lowers only the typed text. A
// suffix after a special folder's path begins with a backslash; one after the system drive's root
// does not, as "C:\" already ends with one: "C:\" and "Users\Public" give "C:\Users\Public". An
// entry that uses no special folder has -1 as its number.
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

// The position in the array is the order in which the names are tried, so entries cannot be sorted
// freely. The array has static storage, which keeps the span handed out by SpecialFolderNameTable
// valid.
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
  // The length test comes first, so the two characters read after it exist.
  if (text.size() < 2 || !IsAsciiLetter(text[0]) || text[1] != u':') return std::nullopt;
  // "C:temp" is refused: without a separator after the colon it is relative to the drive's current
  // folder and says nothing of the root.
  if (text.size() > 2 && text[2] != u'\\' && text[2] != u'/') return std::nullopt;
  // The letter keeps its case and a forward slash becomes a backslash: "d:/Windows" gives "d:\".
  return std::u16string(text.substr(0, 2)) + u"\\";
}

// The root of a folder path with its trailing backslash ("C:\\", "\\\\server\\share\\"),
// and how much of the folder it takes; none for any other text.
std::optional<std::pair<std::u16string, size_t>> PathRoot(std::u16string_view folder) {
  if (folder.size() >= 2 && IsAsciiLetter(folder[0]) && folder[1] == u':') {
    if (folder.size() > 2 && folder[2] != u'\\') return std::nullopt;
    return std::pair{std::u16string(folder.substr(0, 2)) + u"\\", std::min<size_t>(folder.size(), 3)};
  }
  if (!folder.starts_with(u"\\\\")) return std::nullopt;
  size_t server = folder.find(u'\\', 2);
  if (server == std::u16string_view::npos || server == 2) return std::nullopt;
  size_t share = folder.find(u'\\', server + 1);
  size_t end = share == std::u16string_view::npos ? folder.size() : share;
  if (end == server + 1) return std::nullopt;
  // No server or share is called "." or "..": such a folder is no path.
  for (std::u16string_view name : {folder.substr(2, server - 2), folder.substr(server + 1, end - server - 1)})
    if (name == u"." || name == u"..") return std::nullopt;
  return std::pair{std::u16string(folder.substr(0, end)) + u"\\", std::min(folder.size(), end + 1)};
}

void AppendComponents(std::u16string_view text, std::vector<std::u16string_view>& parts) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t slash = text.find(u'\\', start);
    std::u16string_view part = text.substr(start, slash == std::u16string_view::npos ? slash : slash - start);
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    if (slash == std::u16string_view::npos) break;
    start = slash + 1;
  }
}

std::u16string WithBackslashes(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c == u'/') c = u'\\';
  return out;
}

}  // namespace

bool IsRelativeForm(std::u16string_view typed) {
  if (typed == u"." || typed == u"..") return true;
  constexpr std::u16string_view kPrefixes[] = {u".\\", u"./", u"..\\", u"../"};
  for (std::u16string_view prefix : kPrefixes)
    if (typed.starts_with(prefix)) return true;
  return false;
}

std::optional<std::u16string> JoinTypedPath(std::u16string_view folder, std::u16string_view relative) {
  auto root = PathRoot(folder);
  if (!root || relative.starts_with(u'\\') || relative.find(u':') != std::u16string_view::npos) return std::nullopt;
  std::vector<std::u16string_view> parts;
  AppendComponents(folder.substr(root->second), parts);
  AppendComponents(relative, parts);
  std::u16string path = root->first;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) path += u'\\';
    path += parts[i];
  }
  return path;
}

std::u16string ExpandTypedVariables(std::u16string_view typed,
                                    const std::function<std::optional<std::u16string>(std::u16string_view)>& value) {
  std::u16string out;
  size_t i = 0;
  while (i < typed.size()) {
    size_t open = typed.find(u'%', i);
    if (open == std::u16string_view::npos) break;
    size_t close = typed.find(u'%', open + 1);
    if (close == std::u16string_view::npos) break;
    std::optional<std::u16string> known;
    if (close > open + 1) known = value(typed.substr(open + 1, close - open - 1));
    if (known) {
      out.append(typed.substr(i, open - i));
      out += *known;
      i = close + 1;
    } else {
      // The closing "%" may open the next name ("%NOPE%APPDATA%").
      out.append(typed.substr(i, close - i));
      i = close;
    }
  }
  out.append(typed.substr(std::min(i, typed.size())));
  return out;
}

std::vector<std::u16string> TypedLocationFallbacks(std::u16string_view typed, std::u16string_view expanded,
                                                   std::u16string_view folder) {
  std::vector<std::u16string> tries;
  if (expanded.empty()) return tries;
  auto add = [&](std::u16string candidate) {
    if (candidate.empty() || candidate == typed) return;
    for (const std::u16string& earlier : tries)
      if (earlier == candidate) return;
    tries.push_back(std::move(candidate));
  };
  add(std::u16string(expanded));
  std::u16string slashed = WithBackslashes(expanded);
  add(slashed);
  if (auto below = JoinTypedPath(folder, slashed)) add(*below);
  return tries;
}

bool IsUrlText(std::u16string_view text) {
  return text.find(u"://") != std::u16string_view::npos || text.starts_with(u"www.");
}

std::optional<LocationAlias> FindLocationAlias(std::u16string_view typed, bool win7OrLater) {
  std::u16string lower = AsciiLower(typed);
  for (const LocationAlias& alias : kAliases) {
    // The whole text must be equal, so "docs\work" or "docs" with a space after it finds no alias.
    if (alias.alias != lower) continue;
    // Ending the search here is enough because each alias stands in the table once. Only
    // "libraries" and "homegroup" depend on the Windows version.
    if (alias.target == T::kShellName && !win7OrLater) return std::nullopt;
    return alias;
  }
  return std::nullopt;
}

std::span<const int> SpecialFolderNameTable() { return kSpecialFolderNames; }

bool TypedNameMatches(std::u16string_view typed, std::u16string_view displayName) {
  // Without the test for an empty name, an empty typed text would match a folder this system does
  // not have.
  return !displayName.empty() && AsciiLower(typed) == AsciiLower(displayName);
}

std::u16string SystemDriveRoot(std::optional<std::u16string_view> systemDrive,
                               std::optional<std::u16string_view> windowsFolder) {
  // A value that is set but names no drive falls through to the next source: SystemDrive as
  // "system" with a Windows folder of "D:\Windows" gives "D:\".
  if (systemDrive)
    if (auto root = DriveRootOf(*systemDrive)) return *root;
  if (windowsFolder)
    if (auto root = DriveRootOf(*windowsFolder)) return *root;
  return u"C:\\";
}

}  // namespace qel
