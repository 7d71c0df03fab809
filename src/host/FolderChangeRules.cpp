#include "host/FolderChangeRules.h"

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

}  // namespace

TabTarget TargetForTab(const FolderChangeEvent& change, std::u16string_view tabPath) {
  std::u16string tab = AsciiLower(tabPath);
  std::u16string subject = AsciiLower(change.path1);
  size_t pos = FindWholePath(tab, subject);
  switch (change.kind) {
    case FolderChange::NameChanged: {
      if (pos == std::u16string::npos || change.path2.empty()) return {};
      tab.erase(pos, subject.size());
      return {TabMove::ToPath, change.path2 + tab};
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

}  // namespace qel
