#pragma once
// The text rules of a tab's view filter that need no window: what the custom filter
// dialog makes of a typed text, the filter history under "Filters", the pattern built
// from the selected files, and whether an item is shown. Portable.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/FileMask.h"

namespace qel {

class Registry;

// The empty-view texts the browser shows: with a filter the second sentence goes on a
// line of its own.
inline constexpr std::u16string_view kEmptyFolderText = u"This folder is empty.";
inline constexpr std::u16string_view kFilteredEmptyText =
    u"There are no items to display in this folder.\r\nClear the filter to display all items.";

// A typed filter as the dialog stores it: empty stays empty; ".txt" gets a "*" before
// it; a text without ".", "*" or "?" gets "*." before it (only its first word: "txt;doc"
// is "*.txt;doc"); one trailing ";" goes; then ASCII lower case.
// txt -> *.txt   .txt -> *.txt   a?c -> a?c   TXT; -> *.txt
std::u16string NormaliseFilterText(std::u16string_view typed);

// --- Filter history: Software\Qel\Vantrel\QelExplorer\Filters, values "0" to "15" ---
inline constexpr std::u16string_view kFilterHistoryKey = u"Software\\Qel\\Vantrel\\QelExplorer\\Filters";
inline constexpr size_t kFilterHistoryLimit = 16;

// The entries in order, "0" first, up to the first missing value; empty texts (and
// values that are not strings) are skipped. A key that cannot be opened gives none.
std::vector<std::u16string> LoadFilterHistory(Registry& registry);
// `text` goes to the top; an equal entry (ASCII case ignored) leaves its old place.
void AddToFilterHistory(std::vector<std::u16string>& history, const std::u16string& text);
// Writes the first 16 entries as "0", "1", ... and only then deletes whatever else the
// key holds (older values beyond the new count, other values, subkeys): the history is
// never missing, even when saving stops part way. False when the key cannot be created.
bool SaveFilterHistory(Registry& registry, const std::vector<std::u16string>& history);

// --- The filter built from the selection ---
// For each selected path in order, folders skipped: "*" and the extension in lower case
// with its dot, or "*" alone for a file without one; each mask once, joined by ";".
// a.cpp, b.c, c -> "*.cpp;*.c;*". Empty when nothing but folders is selected.
std::u16string SelectionPattern(const std::vector<std::u16string>& selectedPaths,
                                const std::function<bool(const std::u16string&)>& isFolder);

// --- The item test ---
// A tab's filter, compiled once when it is set.
class ViewFilter {
 public:
  ViewFilter() = default;
  ViewFilter(std::u16string_view filter, bool hide);

  bool Active() const { return active_; }
  // Whether a file named `name` (its last path component, already in lower case) is
  // shown. Only files are asked: folders, drives and virtual items always show.
  bool ShowsFile(std::u16string_view name) const;

 private:
  bool active_ = false;
  bool hide_ = false;
  FileMaskList masks_;
};

// The last component of a path: the text after its last "\".
std::u16string_view LastPathComponent(std::u16string_view path);

}  // namespace qel
