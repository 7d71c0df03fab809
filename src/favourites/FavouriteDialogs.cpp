/*
 * Turns favourites into what a window shows: a prompt that yields an unused name, indexes into the
 * small image list, and texts for labels and hints. Locations come in as strings and a group's
 * folders as ID-list bytes; both go through a PIDL where the shell has to name them.
 */
#include "favourites/FavouriteDialogs.h"

#include <shellapi.h>

#include <map>

#include "navigation/NetworkIcons.h"
#include "shell/Files.h"
#include "shell/Icons.h"
#include "shell/InputDialog.h"
#include "shell/Pidls.h"
#include "win/TaskDialog.h"
#include "win/Text.h"

namespace qel {

std::optional<std::wstring> AskFavouriteName(HWND owner, Registry& registry, const std::wstring& title,
                                             const std::wstring& prompt, const std::wstring& initialName,
                                             HFONT font) {
  std::wstring text = initialName;
  for (;;) {
    // The typed text is kept after a refusal, so the next prompt opens with it and not with the
    // initial name.
    if (!InputText(owner, title, prompt, text, font)) return std::nullopt;
    if (!UsableFavouriteName(ToU16(text))) return std::nullopt;
    if (NameIsFree(registry, ToU16(text))) return text;
    ShowWarningDialog(owner, L"Name in Use", ToWide(NameInUseText(ToU16(text))));
  }
}

int FolderFavouriteIcon(const std::wstring& location) {
  if (location.starts_with(L"::")) {
    unique_pidl pidl = PidlFromPath(location);
    return SmallIconIndex(pidl.get());
  }
  // This test has to come before PathExists, or a network path would be looked up after all.
  if (location.starts_with(L"\\\\")) return NetworkIconOf(ToU16(location));
  // A folder that is not there (a removed drive) still shows a folder's icon.
  if (!PathExists(location)) return SmallIconIndex(location, FILE_ATTRIBUTE_DIRECTORY, SHGFI_USEFILEATTRIBUTES);
  return SmallIconIndex(location);
}

// With SHGFI_USEFILEATTRIBUTES the shell goes by the extension alone, so no such file has to
// exist.
int FolderGroupIcon() { return SmallIconIndex(L"dummy.xtabs", FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES); }

std::wstring FolderFavouriteText(const std::wstring& location) {
  if (!location.starts_with(L"::")) return location;
  unique_pidl pidl = PidlFromPath(location);
  return pidl ? DisplayNameOf(pidl.get()) : std::wstring();
}

std::wstring FolderGroupHint(const FolderGroup& group) {
  std::vector<std::u16string> names;
  std::map<std::u16string, std::u16string> shown;
  for (const TabEntry& record : group.records) {
    unique_pidl pidl = BytesToPidl(std::string(record.folder.begin(), record.folder.end()));
    if (!pidl) continue;
    std::u16string name = ToU16(PathOrParsingName(pidl.get()));
    names.push_back(name);
    // The callback below gets just a name, so the display name is fetched here, while its PIDL is
    // at hand.
    if (name.starts_with(u":")) shown[name] = ToU16(DisplayNameOf(pidl.get()));
  }
  return ToWide(GroupHintText(names, [&](std::u16string_view name) {
    auto found = shown.find(std::u16string(name));
    return found != shown.end() ? found->second : std::u16string(name);
  }));
}

}  // namespace qel
