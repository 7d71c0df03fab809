/*
 * Prepares filter texts and decides which files a view shows. NormaliseFilterText shapes typed
 * text and SelectionPattern builds a text from file extensions; ViewFilter compiles a filter text
 * once and then answers for one name at a time. The history functions work on a list the caller
 * owns, and only loading and saving touch the registry.
 */
#include "host/FilterRules.h"

#include <algorithm>

#include "settings/Registry.h"
#include "shell/CaseFolding.h"
#include "shell/PathText.h"

namespace qel {
namespace {

// "0", "1", ... "15".
std::u16string HistoryValueName(size_t n) {
  std::u16string name;
  for (char c : std::to_string(n)) name += static_cast<char16_t>(c);
  return name;
}

}  // namespace

std::u16string NormaliseFilterText(std::u16string_view typed) {
  if (typed.empty()) return {};
  std::u16string text;
  if (typed.front() == u'.') text = u"*";
  else if (typed.find_first_of(u".*?") == std::u16string_view::npos) text = u"*.";
  text += typed;
  // `text` is not empty here because `typed` was not. The prefix is chosen before this cut, so ";"
  // alone becomes "*.".
  if (text.back() == u';') text.pop_back();
  return AsciiLower(text);
}

std::vector<std::u16string> LoadFilterHistory(Registry& registry) {
  std::vector<std::u16string> history;
  std::unique_ptr<RegistryKey> key = registry.OpenKey(kFilterHistoryKey);
  if (!key) return history;
  // The limit counts value numbers, not entries kept: an empty "1" is passed over and "2" still
  // read, while a missing "1" ends the list.
  for (size_t n = 0; n < kFilterHistoryLimit; ++n) {
    std::optional<RegistryValue> value = key->Read(HistoryValueName(n));
    if (!value) break;
    if (value->kind == ValueKind::String && !value->text.empty()) history.push_back(value->text);
  }
  return history;
}

// The list is not shortened here: 16 loaded entries and a new one make 17, of which
// SaveFilterHistory writes the first 16.
void AddToFilterHistory(std::vector<std::u16string>& history, const std::u16string& text) {
  std::erase_if(history, [&](const std::u16string& entry) { return EqualsIgnoringAsciiCase(entry, text); });
  history.insert(history.begin(), text);
}

// A failed write also gives false, and it returns before anything is deleted.
bool SaveFilterHistory(Registry& registry, const std::vector<std::u16string>& history) {
  std::unique_ptr<RegistryKey> key = registry.CreateKey(kFilterHistoryKey);
  if (!key) return false;
  std::vector<std::u16string> written;
  for (size_t n = 0; n < std::min(history.size(), kFilterHistoryLimit); ++n) {
    std::u16string name = HistoryValueName(n);
    // The old values stay until every new one is in place.
    if (!key->WriteString(name, history[n])) return false;
    written.push_back(name);
  }
  auto isWritten = [&](const std::u16string& name) {
    return std::any_of(written.begin(), written.end(),
                       [&](const std::u16string& w) { return EqualsIgnoringAsciiCase(w, name); });
  };
  for (const std::u16string& name : key->ValueNames())
    if (!isWritten(name)) key->DeleteValue(name);
  for (const std::u16string& subkey : key->SubkeyNames())
    registry.DeleteTree(std::u16string(kFilterHistoryKey) + u"\\" + subkey);
  return true;
}

std::u16string SelectionPattern(const std::vector<std::u16string>& selectedPaths,
                                const std::function<bool(const std::u16string&)>& isFolder) {
  std::vector<std::u16string> masks;
  for (const std::u16string& path : selectedPaths) {
    if (isFolder(path)) continue;
    std::u16string mask = u"*";
    // Lower-casing comes before the duplicate check, so a.TXT and b.txt give a single "*.txt".
    mask += AsciiLower(ExtractFileExt(path));
    if (std::find(masks.begin(), masks.end(), mask) == masks.end()) masks.push_back(mask);
  }
  std::u16string pattern;
  for (const std::u16string& mask : masks) {
    if (!pattern.empty()) pattern += u';';
    pattern += mask;
  }
  return pattern;
}

ViewFilter::ViewFilter(std::u16string_view filter, bool hide)
    : active_(!filter.empty()), hide_(hide), masks_(filter) {}

bool ViewFilter::ShowsFile(std::u16string_view name) const {
  // An empty text compiles to one empty mask, which no file name matches, so without this test
  // every file would vanish when hide_ is false.
  if (!active_) return true;
  // With "*.txt" and hide_ true, a.txt matches and is hidden, while a.doc does not match and
  // shows.
  return masks_.Matches(name) != hide_;
}

// The result points into the caller's text, which must outlive it. A path ending in a backslash
// gives an empty name.
std::u16string_view LastPathComponent(std::u16string_view path) {
  size_t slash = path.find_last_of(u'\\');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace qel
