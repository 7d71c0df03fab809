#pragma once
// The favourites' window side: the naming prompt, the icons and texts favourites show,
// and the Edit Favorites and Edit Folder Group dialogs. GUI thread only.
#include <windows.h>

#include <optional>
#include <string>

#include "favourites/FavouriteStore.h"
#include "settings/Registry.h"

namespace qel {

// Asks for a favourite's name until a free one is typed: none when the prompt is
// cancelled or only blanks were typed. A name in use (in any letter case) is refused
// with the "Name in Use" warning and asked for again.
std::optional<std::wstring> AskFavouriteName(HWND owner, Registry& registry, const std::wstring& title,
                                             const std::wstring& prompt, const std::wstring& initialName,
                                             HFONT font = nullptr);

// Indexes into the small system image list; -1 when the shell gives none. A network
// path is never looked up: it gets the network icons (or their placeholders).
int FolderFavouriteIcon(const std::wstring& location);
int FolderGroupIcon();
// What a folder favourite's item and label say: the location's display name for a
// shell namespace folder ("::" first; empty when it no longer parses), else the string.
std::wstring FolderFavouriteText(const std::wstring& location);
// A folder group's menu hint: a line per record that has a folder.
std::wstring FolderGroupHint(const FolderGroup& group);

}  // namespace qel

namespace qel {

// Shows the Edit Favorites dialog modally over `owner`; the caller rebuilds its menu
// afterwards, however the dialog closed.
void ShowEditFavorites(HWND owner, HFONT font);

// Shows the Edit Folder Group dialog for the group `name`. False, and nothing shown, when
// the group cannot be read whole. On OK, `folderIcon` is the icon of the folder favourite
// the group became (one folder left), else -1.
bool ShowEditFolderGroup(HWND owner, HFONT font, const std::wstring& name, bool& accepted, int& folderIcon);

}  // namespace qel
