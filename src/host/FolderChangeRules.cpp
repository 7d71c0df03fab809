#include "host/FolderChangeRules.h"

#include <algorithm>

#include "shell/CaseFolding.h"
#include "shell/PathText.h"

namespace qel {
namespace {

// Where `subject` first occurs in `tabPath` as a whole path (followed by the end, a
// backslash, or itself ending in one), or npos.
size_t FindWholePath(std::u16string_view tabPath, std::u16string_view subject) {
  if (subject.empty()) return std::u16string_view::npos;
  for (size_t pos = tabPath.find(subject); pos != std::u16string_view::npos; pos = tabPath.find(subject, pos + 1)) {
    size_t end = pos + subject.size();
    if (end == tabPath.size() || tabPath[end] == u'\\' || subject.back() == u'\\') return pos;
  }
  return std::u16string_view::npos;
}

bool IsDriveLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The length of the root of `path` once it ends in a backslash ("C:\" or
// "\\server\share\"), adding that backslash where it is missing; 0 when the path has none.
size_t RootLength(std::u16string& path) {
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == u':') {
    if (path.size() == 2) path += u'\\';
    return path[2] == u'\\' ? 3 : 0;
  }
  if (path.size() < 3 || path[0] != u'\\' || path[1] != u'\\') return 0;
  size_t server = path.find(u'\\', 2);
  if (server == std::u16string::npos || server == 2 || server + 1 == path.size()) return 0;
  size_t share = path.find(u'\\', server + 1);
  if (share == server + 1) return 0;
  if (share == std::u16string::npos) {
    path += u'\\';
    share = path.size() - 1;
  }
  return share + 1;
}

}  // namespace

TabTarget TargetForTab(const FolderChangeEvent& change, std::u16string_view tabPath) {
  std::u16string tab = AsciiLower(tabPath);
  std::u16string subject = AsciiLower(change.path1);
  size_t pos = FindWholePath(tab, subject);
  switch (change.kind) {
    case FolderChange::NameChanged: {
      if (pos == std::u16string::npos || change.path2.empty()) return {};
      // Lower-casing keeps every index, so the match marks the same text in the tab's own spelling.
      std::u16string rest(tabPath);
      rest.erase(pos, subject.size());
      return {TabMove::ToPath, change.path2 + rest};
    }
    case FolderChange::Deleted:
      if (pos == std::u16string::npos) return {};
      return {TabMove::ToNearestExisting, change.path1};
    case FolderChange::DriveRemoved:
    case FolderChange::MediaRemoved:
      if (pos != 0) return {};
      return {TabMove::ToDesktop, {}};
  }
  return {};
}

std::vector<std::u16string> WatchedFolders(std::u16string_view shownPath, size_t maxFolders) {
  std::u16string path(shownPath);
  size_t root = RootLength(path);
  if (root == 0 || maxFolders == 0) return {};
  auto dropTrailingSlashes = [&] {
    while (path.size() > root && path.back() == u'\\') path.pop_back();
  };
  dropTrailingSlashes();
  if (path.size() == root) return {path};
  std::vector<std::u16string> folders;
  while (folders.size() < maxFolders && path.size() > root) {
    path.resize(std::max(path.find_last_of(u'\\'), root));
    dropTrailingSlashes();
    folders.push_back(path);
  }
  return folders;
}

}  // namespace qel
