/*
 * Keeps two lists, newest first, as numbered binary registry values, and edits one by rereading it
 * whole, changing the vector and writing it back. ReadList and WriteList handle the numbering and
 * the limit for both lists; the typed functions supply the key, the limit and the codec. Nothing
 * is cached between calls, so an edit starts from what the registry holds at that moment. The menu
 * caption is built from a window's tabs alone, without the registry.
 */
#include "tabsets/ClosedStore.h"

#include <algorithm>
#include <set>
#include <string>

#include "chrome/ClosedTabList.h"
#include "shell/CaseFolding.h"

namespace qel {
namespace {

std::u16string Decimal(size_t n) {
  std::string ascii = std::to_string(n);
  return std::u16string(ascii.begin(), ascii.end());
}

template <typename Entry, typename Decode>
std::vector<Entry> ReadList(Registry& registry, std::u16string_view path, size_t kept, Decode decode) {
  std::vector<Entry> entries;
  auto key = registry.OpenKey(path);
  if (!key) return entries;
  // The limit counts decoded entries, not value numbers: when "1" has another kind or does not
  // decode, "2" becomes the second entry, and reading may go past number kept - 1.
  for (size_t i = 0; entries.size() < kept; ++i) {
    auto value = key->Read(Decimal(i));
    if (!value) break;
    if (value->kind != ValueKind::Binary) continue;
    if (std::optional<Entry> entry = decode(value->bytes)) entries.push_back(std::move(*entry));
  }
  return entries;
}

template <typename Entry, typename Encode>
bool WriteList(Registry& registry, std::u16string_view path, const std::vector<Entry>& entries, size_t kept,
               Encode encode) {
  auto key = registry.CreateKey(path);
  if (!key) return false;
  std::set<std::u16string> written;
  for (size_t i = 0; i < entries.size() && i < kept; ++i) {
    std::u16string name = Decimal(i);
    if (!key->WriteBinary(name, encode(entries[i]))) return false;
    written.insert(name);
  }
  bool cleared = true;
  // Three entries written over five old values leave "3" and "4" to delete here; left behind, they
  // would be read as further entries. A failed delete is reported but does not stop the others.
  for (const std::u16string& name : key->ValueNames())
    if (!written.contains(AsciiLower(name)) && !key->DeleteValue(name)) cleared = false;
  return cleared;
}

// For "C:\Docs\" end is 6 and start is 2, which gives "Docs"; "C:\" gives "C:". A name of
// backslashes alone comes back unchanged.
std::u16string LastName(const std::u16string& folder) {
  size_t end = folder.find_last_not_of(u'\\');
  if (end == std::u16string::npos) return folder;
  size_t start = folder.find_last_of(u'\\', end);
  return folder.substr(start == std::u16string::npos ? 0 : start + 1, end - (start == std::u16string::npos ? 0 : start + 1) + 1);
}

}  // namespace

std::vector<ClosedTab> ReadClosedTabs(Registry& registry) {
  return ReadList<ClosedTab>(registry, kClosedTabsKey, kClosedTabsKept,
                             [](const std::vector<uint8_t>& bytes) { return DecodeClosedTab(bytes); });
}

std::vector<ClosedWindow> ReadClosedWindows(Registry& registry) {
  return ReadList<ClosedWindow>(registry, kClosedWindowsKey, kClosedWindowsKept,
                                [](const std::vector<uint8_t>& bytes) { return DecodeClosedWindow(bytes); });
}

bool WriteClosedTabs(Registry& registry, const std::vector<ClosedTab>& tabs) {
  return WriteList(registry, kClosedTabsKey, tabs, kClosedTabsKept, EncodeClosedTab);
}

bool WriteClosedWindows(Registry& registry, const std::vector<ClosedWindow>& windows) {
  return WriteList(registry, kClosedWindowsKey, windows, kClosedWindowsKept, EncodeClosedWindow);
}

void AddClosedTab(Registry& registry, const ClosedTab& tab) {
  // DecodeClosedTab refuses a tab without a folder name, so storing one would only use up a
  // number.
  if (tab.folderName.empty()) return;
  std::vector<ClosedTab> tabs = ReadClosedTabs(registry);
  // Erasing before the insert means that closing a listed folder again in a full list of 25 pushes
  // out no other entry.
  std::erase_if(tabs, [&](const ClosedTab& t) { return EqualsIgnoringCase(t.folderName, tab.folderName); });
  tabs.insert(tabs.begin(), tab);
  WriteClosedTabs(registry, tabs);
}

bool RemoveClosedTab(Registry& registry, const ClosedTab& tab) {
  std::vector<ClosedTab> tabs = ReadClosedTabs(registry);
  auto found = std::find(tabs.begin(), tabs.end(), tab);
  if (found == tabs.end()) return false;
  tabs.erase(found);
  return WriteClosedTabs(registry, tabs);
}

void AddClosedWindow(Registry& registry, const ClosedWindow& window) {
  if (window.tabs.empty()) return;
  std::vector<ClosedWindow> windows = ReadClosedWindows(registry);
  // Unlike tabs, equal windows are not merged: each closing adds an entry.
  windows.insert(windows.begin(), window);
  WriteClosedWindows(registry, windows);
}

bool RemoveClosedWindow(Registry& registry, const ClosedWindow& window) {
  std::vector<ClosedWindow> windows = ReadClosedWindows(registry);
  // Equality covers the selected index as well as the tabs. False can also mean that the entry was
  // found but the write failed.
  auto found = std::find(windows.begin(), windows.end(), window);
  if (found == windows.end()) return false;
  windows.erase(found);
  return WriteClosedWindows(registry, windows);
}

std::u16string ClosedWindowCaption(const ClosedWindow& window, size_t shown) {
  // The number is the full count even when names are left out: three tabs with shown at 2 give "3
  // tabs: Alpha, Bravo, ...".
  std::u16string text = Decimal(window.tabs.size()) + (window.tabs.size() == 1 ? u" tab: " : u" tabs: ");
  for (size_t i = 0; i < window.tabs.size() && i < shown; ++i) {
    if (i) text += u", ";
    const ClosedTab& tab = window.tabs[i];
    text += tab.caption.empty() ? LastName(tab.folderName) : tab.caption;
  }
  if (window.tabs.size() > shown) text += u", ...";
  return text;
}

}  // namespace qel
