/*
 * Converts between the NUL-separated lists of the file dialogs and ordinary strings.
 */
#include "shell/FileDialogRules.h"

namespace qel {
namespace {

bool IsAbsoluteName(const std::u16string& name) {
  if (!name.empty() && name[0] == u'\\') return true;
  return name.size() >= 3 && name[1] == u':' && name[2] == u'\\';
}

}  // namespace

std::u16string DialogFilterText(const std::u16string& filter) {
  std::u16string text = filter;
  for (char16_t& c : text)
    if (c == u'|') c = u'\0';
  text += u'\0';
  return text;
}

std::vector<std::u16string> ChosenFiles(const std::u16string& buffer) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (start < buffer.size()) {
    size_t end = buffer.find(u'\0', start);
    if (end == std::u16string::npos) end = buffer.size();
    // An empty string ends the list; whatever follows it in the buffer is left over and ignored.
    if (end == start) break;
    parts.push_back(buffer.substr(start, end - start));
    start = end + 1;
  }
  if (parts.size() <= 1) return parts;
  std::u16string folder = parts[0];
  if (!folder.empty() && folder.back() == u'\\') folder.pop_back();
  std::vector<std::u16string> files;
  for (size_t i = 1; i < parts.size(); ++i)
    files.push_back(IsAbsoluteName(parts[i]) ? parts[i] : folder + u"\\" + parts[i]);
  return files;
}

}  // namespace qel
