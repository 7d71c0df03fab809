#pragma once
// The bytes of a shortcut (".lnk") file that points at a local path, in the shell link
// binary format: the 76-byte header, the target's item ID list when one is given, a
// link-info block holding the path (in the system's ANSI code page and in UTF-16) on a
// fixed volume unless there is no ANSI path, and the terminal block. Written directly
// because making links
// through the shell's link object costs milliseconds each, which a search with many
// matches cannot afford.
#include <cstdint>
#include <string>

namespace qel {

struct ShortcutTarget {
  std::u16string path;   // full path, e.g. "C:\Docs\report.doc"
  std::string ansiPath;  // the same in the ANSI code page; empty: no link-info block
  std::string idList;    // the absolute item ID list's bytes, terminator included, or empty
  uint32_t attributes = 0;
  uint64_t creationTime = 0;  // FILETIME values
  uint64_t accessTime = 0;
  uint64_t writeTime = 0;
  uint32_t fileSize = 0;
};

std::string ShortcutFileBytes(const ShortcutTarget& target);

}  // namespace qel
