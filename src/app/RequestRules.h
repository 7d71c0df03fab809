#pragma once
// Texts that other processes and the command line hand to a window: which command-line
// rule applies, and how a copy-data text splits into a location and a filter pattern.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// The platform's argument rules read a backslash before a closing quote as an escaped
// quote: the shell's `"C:\"` arrives as `C:"`, and `"C:\Some Folder\"` as
// `C:\Some Folder"`. No file name holds a quote, so an argument that ends in one after a
// drive path (second character ":") or a UNC path is that path with its trailing
// backslash. Every other argument stays as it is.
std::u16string RepairQuotedPathArgument(std::u16string_view argument);
// The same for each argument: what the entry, the reuse decision and the command line see.
std::vector<std::u16string> RepairQuotedPathArguments(std::vector<std::u16string> arguments);

// Switches compare exactly, letter case included. `first` is argument 1 after a ".lnk"
// was replaced by its target (the caller resolves shortcuts); `firstIsFolder` says it names
// an existing folder, which is never a tabset whatever its name ends with.
CommandLineRule ClassifyCommandLine(const std::vector<std::u16string>& args, const std::u16string& first,
                                    bool firstIsFolder = false);

// A tabset is a file whose name ends in ".xtabs" (any letter case); a folder is a folder.
bool IsTabsetPath(std::u16string_view path, bool isFolder);

// "/force" (open a window of this process, never hand over to a running one) may stand
// before or after the location: the other rules read the arguments without it.
bool HasForceSwitch(const std::vector<std::u16string>& args);
std::vector<std::u16string> WithoutForceSwitch(std::vector<std::u16string> args);

// "/?" alone asks for the command line's description, CommandLineUsage.
bool AsksForCommandLineHelp(const std::vector<std::u16string>& args);
std::u16string CommandLineUsage();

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

// "/filter F" opens F's folder: F up to its last "\" or ":", without that final "\"
// unless a ":" or "\" stands before it (C:\Data\report.txt gives C:\Data, C:\report.txt
// gives C:\). The pattern it filters by is "*" and F's extension.
std::u16string FilteredFileFolder(std::u16string_view file);
std::u16string ExtensionPattern(std::u16string_view file);

// A DDE execute line names its location between its first two double quotes, whatever
// stands around them; with fewer than two quotes the location is empty.
std::u16string DdeExecuteLocation(std::u16string_view line);

// A location read from an atom: blanks and control characters at both ends removed.
std::u16string TrimmedLocation(std::u16string_view text);

// One argument quoted so that the platform's argument rules give it back unchanged: a
// folder's trailing backslash is doubled before the closing quote ("C:\\" is C:\).
std::u16string QuotedArgument(std::u16string_view argument);

// A folder's parsing name as requests compare it: lower case, no trailing "\".
std::u16string ComparableFolderName(const std::u16string& name);

}  // namespace qel
