#pragma once
// Where a tab goes when a folder on its path is renamed or deleted or its drive goes away.
// The watched folder reports one change; every tab of the window is then tested against
// it by its current file-system path, so a rename seen by one tab's watch also moves the
// other tabs below the renamed folder.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

enum class FolderChange { NameChanged, Deleted, DriveRemoved, MediaRemoved };

struct FolderChangeEvent {
  FolderChange kind = FolderChange::Deleted;
  // The folder that changed (for a rename, its old path); a drive's root for the drive events.
  std::u16string path1;
  // A rename's new path, as the system reported it; empty otherwise.
  std::u16string path2;
};

enum class TabMove {
  Stay,
  // To `path`: a renamed folder's new name followed by the rest of the tab's path.
  ToPath,
  // To the nearest folder above the deleted one that still exists (`path` is the deleted one).
  ToNearestExisting,
  ToDesktop,
};

struct TabTarget {
  TabMove move = TabMove::Stay;
  std::u16string path;
  friend bool operator==(const TabTarget&, const TabTarget&) = default;
};

// Paths are compared in ASCII lower case. A match must end at a path boundary: a change
// to "c:\a" moves a tab in "c:\a\b" but not one in "c:\ab". A virtual folder (empty
// path) never moves. A renamed tab's new path is the rename's new path as reported
// followed by the rest of the tab's path as the tab spelled it, so the names below the
// renamed folder keep their letter case.
TabTarget TargetForTab(const FolderChangeEvent& change, std::u16string_view tabPath);

// The folders whose subfolder changes can move a tab showing `shownPath`, nearest first:
// its parent, and every folder above that up to the root ("C:\" or "\\server\share\"),
// of which the root's own watch sees renames of the top-level folders. A root is watched
// itself. Only the nearest `maxFolders` are given. Empty for anything but an absolute
// file-system path (a virtual folder has none).
std::vector<std::u16string> WatchedFolders(std::u16string_view shownPath, size_t maxFolders);

}  // namespace qel
