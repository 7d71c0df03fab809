/*
 * Turns text handed over by other processes and the command line into locations, masks and rules,
 * keeping no state between calls. Arguments are repaired first, then looked through for "/force"
 * and classified without it, since several rules count the arguments. Copy-data bytes are cut to
 * their length before the split into location and pattern. QuotedArgument works the other way and
 * writes an argument into a new command line.
 */
#include "app/RequestRules.h"

#include <algorithm>

#include "shell/CaseFolding.h"
#include "shell/PathText.h"

namespace qel {

std::u16string RepairQuotedPathArgument(std::u16string_view argument) {
  // Three characters are the least that can be repaired: C:" becomes C:\, and path[1] below stays
  // in range.
  if (argument.size() < 3 || argument.back() != u'"') return std::u16string(argument);
  std::u16string_view path = argument.substr(0, argument.size() - 1);
  bool drivePath = path[1] == u':';
  bool uncPath = path.substr(0, 2) == u"\\\\";
  // Another quote left inside means the text is no plain path, so it is returned unrepaired.
  if (!(drivePath || uncPath) || path.find(u'"') != std::u16string_view::npos) return std::u16string(argument);
  return std::u16string(path) + u'\\';
}

std::vector<std::u16string> RepairQuotedPathArguments(std::vector<std::u16string> arguments) {
  for (auto& argument : arguments) argument = RepairQuotedPathArgument(argument);
  return arguments;
}

CommandLineRule ClassifyCommandLine(const std::vector<std::u16string>& args, const std::u16string& first,
                                    bool firstIsFolder) {
  if (args.empty()) return CommandLineRule::None;
  if (args[0] == u"/dde") return CommandLineRule::Dde;
  // Tested before the drive-path rule, which would otherwise take C:\work.xtabs as a Location.
  if (IsTabsetPath(first, firstIsFolder)) return CommandLineRule::Tabset;
  if (first == u"/logonrestore") return CommandLineRule::LogonRestore;
  if (args.size() == 2 && first == u"/restoresession" && !args[1].empty() && args[1][0] == u'{')
    return CommandLineRule::RestoreSession;
  // The count must match exactly: "/filter" without a file falls through to None.
  if (args.size() == 2 && first == u"/filter") return CommandLineRule::FilteredFile;
  if (args.size() == 3 && first == u"/filters") return CommandLineRule::FilteredFolder;
  if (first.size() >= 2 && first[1] == u':') return CommandLineRule::Location;
  return CommandLineRule::None;
}

bool IsTabsetPath(std::u16string_view path, bool isFolder) {
  return !isFolder && EqualsIgnoringAsciiCase(ExtractFileExt(path), u".xtabs");
}

bool HasForceSwitch(const std::vector<std::u16string>& args) {
  for (const auto& a : args)
    if (a == u"/force") return true;
  return false;
}

std::vector<std::u16string> WithoutForceSwitch(std::vector<std::u16string> args) {
  // std::remove only moves the kept arguments forward; erase then drops the tail, so a repeated
  // switch goes entirely.
  args.erase(std::remove(args.begin(), args.end(), std::u16string(u"/force")), args.end());
  return args;
}

bool AsksForCommandLineHelp(const std::vector<std::u16string>& args) {
  return args.size() == 1 && args[0] == u"/?";
}

std::u16string CommandLineUsage() {
  return u"QelExplorer.exe [location] [/force]\r\n"
         u"    Opens the location (a folder, a file in its folder, or a \"::\" shell name). With a\r\n"
         u"    window running, asks whether to open it there; /force, before or after the\r\n"
         u"    location, always opens a window of its own.\r\n"
         u"QelExplorer.exe file.xtabs\r\n"
         u"    Opens the tabs of a tabset file.\r\n"
         u"QelExplorer.exe /filter file\r\n"
         u"    Opens the file's folder showing only the files with its extension.\r\n"
         u"QelExplorer.exe /filters folder masks\r\n"
         u"    Opens the folder showing only the files the masks match, e.g. \"*.jpg;*.png\".\r\n"
         u"QelExplorer.exe /logonrestore\r\n"
         u"    Brings back the windows open when Windows last ended.\r\n"
         u"QelExplorer.exe /restoresession {GUID}\r\n"
         u"    Brings back one window of a saved session.\r\n"
         u"QelExplorer.exe /dde\r\n"
         u"    Opens a window that waits for the shell's DDE request.\r\n"
         u"QelExplorer.exe /?\r\n"
         u"    This description.";
}

std::string CopyDataText(const char* data, uint32_t size) {
  if (!data) return {};
  // The size bounds the scan, so the data needs no terminating zero.
  uint32_t length = 0;
  while (length < size && data[length] != '\0') ++length;
  return std::string(data, length);
}

CopyDataRequest SplitCopyData(uint32_t kind, const std::u16string& text) {
  // For other kinds a "|" stays part of the location.
  if (kind != kFilteredOpenKind) return {text, std::nullopt};
  size_t bar = text.find(u'|');
  if (bar == std::u16string::npos) return {text, ExtensionPattern(text)};
  // A second bar ends the pattern: C:\Data|*.jpg|x gives *.jpg, with bar at 7, next at 13 and a
  // count of 5. Without one, npos as the count takes the rest.
  size_t next = text.find(u'|', bar + 1);
  return {text.substr(0, bar), text.substr(bar + 1, next == std::u16string::npos ? next : next - bar - 1)};
}

std::u16string FilteredFileFolder(std::u16string_view file) {
  size_t end = file.find_last_of(u"\\:");
  if (end == std::u16string_view::npos) return {};
  // The separator is kept at first, so C:report.txt gives C: and a drive root keeps its backslash.
  std::u16string_view folder = file.substr(0, end + 1);
  if (folder.back() == u'\\' && folder.size() >= 2 && folder[folder.size() - 2] != u':' &&
      folder[folder.size() - 2] != u'\\')
    folder.remove_suffix(1);
  return std::u16string(folder);
}

std::u16string ExtensionPattern(std::u16string_view file) {
  std::u16string pattern = u"*";
  pattern += ExtractFileExt(file);
  return pattern;
}

std::u16string DdeExecuteLocation(std::u16string_view line) {
  size_t open = line.find(u'"');
  if (open == std::u16string_view::npos) return {};
  size_t close = line.find(u'"', open + 1);
  if (close == std::u16string_view::npos) return {};
  return std::u16string(line.substr(open + 1, close - open - 1));
}

std::u16string TrimmedLocation(std::u16string_view text) {
  // The second loop stops at begin, so a text of blanks alone gives an empty location.
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] <= u' ') ++begin;
  while (end > begin && text[end - 1] <= u' ') --end;
  return std::u16string(text.substr(begin, end - begin));
}

std::u16string QuotedArgument(std::u16string_view argument) {
  std::u16string quoted = u"\"";
  // Backslashes are held back until the next character shows whether they must be doubled: a\"b is
  // written as "a\\\"b", its one backslash growing to three before the inner quote.
  size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped; elsewhere they stand.
    quoted.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, u'\\');
  quoted += u'"';
  return quoted;
}

std::u16string ComparableFolderName(const std::u16string& name) {
  std::u16string lower = AsciiLower(name);
  if (!lower.empty() && lower.back() == u'\\') lower.pop_back();
  return lower;
}

}  // namespace qel
