#include "app/RequestRules.h"

#include "shell/PathText.h"

namespace qel {

CommandLineRule ClassifyCommandLine(const std::vector<std::u16string>& args, const std::u16string& first) {
  if (args.empty()) return CommandLineRule::None;
  if (args[0] == u"/dde") return CommandLineRule::Dde;
  if (EqualsIgnoringAsciiCase(ExtractFileExt(first), u".xtabs")) return CommandLineRule::Tabset;
  if (first == u"/logonrestore") return CommandLineRule::LogonRestore;
  if (args.size() == 2 && first == u"/restoresession" && !args[1].empty() && args[1][0] == u'{')
    return CommandLineRule::RestoreSession;
  if (args.size() == 2 && first == u"/filter") return CommandLineRule::FilteredFile;
  if (args.size() == 3 && first == u"/filters") return CommandLineRule::FilteredFolder;
  if (first.size() >= 2 && first[1] == u':') return CommandLineRule::Location;
  return CommandLineRule::None;
}

std::string CopyDataText(const char* data, uint32_t size) {
  if (!data) return {};
  uint32_t length = 0;
  while (length < size && data[length] != '\0') ++length;
  return std::string(data, length);
}

CopyDataRequest SplitCopyData(uint32_t kind, const std::u16string& text) {
  if (kind != kFilteredOpenKind) return {text, std::nullopt};
  size_t bar = text.find(u'|');
  if (bar == std::u16string::npos) return {text, u"*" + ExtractFileExt(text)};
  size_t next = text.find(u'|', bar + 1);
  return {text.substr(0, bar), text.substr(bar + 1, next == std::u16string::npos ? next : next - bar - 1)};
}

std::u16string ComparableFolderName(const std::u16string& name) {
  std::u16string lower = AsciiLower(name);
  if (!lower.empty() && lower.back() == u'\\') lower.pop_back();
  return lower;
}

}  // namespace qel
