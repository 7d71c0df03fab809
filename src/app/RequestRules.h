#pragma once
// Texts that other processes and the command line hand to a window: which command-line
// rule applies, and how a copy-data text splits into a location and a filter pattern.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

enum class CommandLineRule {
  None,             // nothing: the window opens its default tabs
  Dde,              // "/dde": wait for a DDE request, open nothing
  Tabset,           // a ".xtabs" file
  LogonRestore,     // "/logonrestore"
  RestoreSession,   // "/restoresession {GUID}"
  FilteredFile,     // "/filter file"
  FilteredFolder,   // "/filters folder masks"
  Location,         // a drive path or "::" parsing name
};

// Switches compare exactly, letter case included. `first` is argument 1 after a ".lnk"
// was replaced by its target (the caller resolves shortcuts).
CommandLineRule ClassifyCommandLine(const std::vector<std::u16string>& args, const std::u16string& first);

// The copy-data text: `cbData` bytes, or up to the first zero byte.
std::string CopyDataText(const char* data, uint32_t size);

inline constexpr uint32_t kFilteredOpenKind = 5342;

struct CopyDataRequest {
  std::u16string location;
  std::optional<std::u16string> pattern;  // only for a filtered open
};
// A plain open is the whole text; a filtered open is "location|pattern", or a location
// alone whose pattern is "*" and its extension.
CopyDataRequest SplitCopyData(uint32_t kind, const std::u16string& text);

// A folder's parsing name as requests compare it: lower case, no trailing "\".
std::u16string ComparableFolderName(const std::u16string& name);

}  // namespace qel
