#pragma once
// Where a tab goes when a folder on its path is renamed or deleted or its drive goes away.
// The watched folder reports one change; every tab of the window is then tested against
// it by its current file-system path, so a rename seen by one tab's watch also moves the
// other tabs below the renamed folder.
#include <string>
#include <string_view>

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
// path) never moves. The rest of a renamed tab's path comes out in lower case.
TabTarget TargetForTab(const FolderChangeEvent& change, std::u16string_view tabPath);

}  // namespace qel
