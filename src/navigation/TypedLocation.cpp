/*
 * Finds the shell item for text typed as a location, trying one reading after another.
 * ResolveTypedLocation first joins relative text to the tab's folder, then parses the text as it
 * is, then goes through the aliases, the display names of special folders and finally the
 * fallbacks, which also get the text with its variables expanded. The order decides which meaning
 * wins when a text has several. An empty unique_pidl stands for failure in the helpers and in the
 * result.
 */
#include "navigation/TypedLocation.h"

#include <shlobj.h>

#include <optional>

#include "navigation/LocationRules.h"
#include "shell/Files.h"
#include "shell/Pidls.h"
#include "win/Text.h"

namespace qel {
namespace {

// These csidl constants are defined apart from the Windows header; a value that differed would
// look up the wrong folder, so the build stops instead.
static_assert(csidl::kProfile == CSIDL_PROFILE && csidl::kCdBurnArea == CSIDL_CDBURN_AREA &&
              csidl::kAdminTools == CSIDL_ADMINTOOLS && csidl::kInternetCache == CSIDL_INTERNET_CACHE &&
              csidl::kMyVideo == CSIDL_MYVIDEO && csidl::kConnections == CSIDL_CONNECTIONS &&
              csidl::kProgramFiles == CSIDL_PROGRAM_FILES && csidl::kNetHood == CSIDL_NETHOOD);

unique_pidl SpecialFolder(int id) {
  unique_pidl pidl;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, id, pidl.put()))) return {};
  return pidl;
}

std::wstring SpecialFolderPath(int id) {
  unique_pidl pidl = SpecialFolder(id);
  return pidl ? PathFromPidl(pidl.get()) : std::wstring();
}

std::optional<std::u16string> EnvironmentValue(const wchar_t* name) {
  wchar_t buffer[MAX_PATH] = {};
  DWORD n = GetEnvironmentVariableW(name, buffer, MAX_PATH);
  // With too small a buffer the call returns the size needed and not a length, so such a value
  // counts as missing, as does an empty one.
  if (n == 0 || n >= MAX_PATH) return std::nullopt;
  return ToU16(std::wstring(buffer, n));
}

std::optional<std::u16string> WindowsFolder() {
  wchar_t buffer[MAX_PATH] = {};
  UINT n = GetSystemWindowsDirectoryW(buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return std::nullopt;
  return ToU16(std::wstring(buffer, n));
}

// A path alias gives nothing when its base folder or the path cannot be found; the
// special-folder names are tried next then.
unique_pidl ResolveAlias(const LocationAlias& alias) {
  std::wstring suffix = ToWide(std::u16string(alias.suffix));
  switch (alias.target) {
    case AliasTarget::kSpecialFolder: return SpecialFolder(alias.csidl);
    case AliasTarget::kSpecialFolderPath: {
      std::wstring base = SpecialFolderPath(alias.csidl);
      return base.empty() ? unique_pidl() : PidlFromPath(base + suffix);
    }
    case AliasTarget::kSystemDrivePath: return PidlFromPath(SystemDriveRootNow() + suffix);
    case AliasTarget::kTempFolder: {
      std::wstring temp = TempFolder();
      return temp.empty() ? unique_pidl() : PidlFromPath(temp);
    }
    case AliasTarget::kShellName: return PidlFromPath(suffix);
  }
  return {};
}

}  // namespace

std::wstring SystemDriveRootNow() {
  std::optional<std::u16string> drive = EnvironmentValue(L"SystemDrive");
  std::optional<std::u16string> windows = WindowsFolder();
  // The optionals pass views of the two strings above, which must live until the call returns.
  return ToWide(SystemDriveRoot(drive ? std::optional<std::u16string_view>(*drive) : std::nullopt,
                                windows ? std::optional<std::u16string_view>(*windows) : std::nullopt));
}

unique_pidl ResolveTypedLocation(const std::wstring& text, bool win7OrLater, const std::wstring& tabFolder) {
  std::u16string typed = ToU16(text);
  std::u16string folder = ToU16(tabFolder);
  if (IsRelativeForm(typed)) {
    std::u16string slashed = typed;
    for (char16_t& c : slashed)
      if (c == u'/') c = u'\\';
    // Once the join succeeds its result is final, even when nothing is found there.
    if (auto below = JoinTypedPath(folder, slashed)) return PidlFromPath(ToWide(*below));
  }
  if (unique_pidl parsed = PidlFromPath(text)) return parsed;
  if (auto alias = FindLocationAlias(typed, win7OrLater)) {
    // A special folder's own lookup decides, whether it succeeds or not.
    if (alias->target == AliasTarget::kSpecialFolder) return SpecialFolder(alias->csidl);
    if (unique_pidl resolved = ResolveAlias(*alias)) return resolved;
  }
  for (int id : SpecialFolderNameTable()) {
    // This folder hides the tab's folder of the same name, which the fallbacks below use again.
    unique_pidl folder = SpecialFolder(id);
    if (folder && TypedNameMatches(typed, ToU16(DisplayNameOf(folder.get())))) return folder;
  }
  std::u16string expanded = ExpandTypedVariables(typed, [](std::u16string_view name) {
    std::wstring wide = ToWide(std::u16string(name));
    // The first call returns the size with the terminator, the second the length without it, so
    // the resize drops the extra character. A variable set to nothing gives an empty string, an
    // unset one gives none.
    DWORD n = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (n == 0) return std::optional<std::u16string>();
    std::wstring value(n, L'\0');
    n = GetEnvironmentVariableW(wide.c_str(), value.data(), n);
    value.resize(n);
    return std::optional<std::u16string>(ToU16(value));
  });
  for (const std::u16string& candidate : TypedLocationFallbacks(typed, expanded, folder))
    if (unique_pidl found = PidlFromPath(ToWide(candidate))) return found;
  return {};
}

}  // namespace qel
