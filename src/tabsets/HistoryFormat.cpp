/*
 * Turns tab histories, closed tabs and closed windows into byte blocks and back. The formats nest:
 * a window holds tab blocks and a tab holds a history block, each behind its size, so an inner
 * decoder sees only its own bytes. The encoders drop or shorten what the size fields or the reader
 * could not take, which keeps counts and content in step. The decoders draw on Fields strictly in
 * the order written, because a field's position is known only from those before it.
 */
#include "tabsets/HistoryFormat.h"

#include <algorithm>
#include <limits>

#include "shell/ItemIdList.h"
#include "win/ByteOrder.h"

namespace qel {
namespace {

constexpr uint8_t kVersion = 1;

// Takes fields off the front of the data; a field the data does not hold whole is none.
class Fields {
 public:
  // Holds a view, not a copy: the bytes must outlive this object and the spans that TakeBytes
  // returns.
  explicit Fields(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  template <typename Int>
  std::optional<Int> Take() {
    // A failed take leaves the position where it was.
    if (bytes_.size() < sizeof(Int)) return std::nullopt;
    Int value = LoadLittleEndian<Int>(bytes_.data());
    bytes_ = bytes_.subspan(sizeof(Int));
    return value;
  }
  std::optional<std::span<const uint8_t>> TakeBytes(size_t count) {
    if (bytes_.size() < count) return std::nullopt;
    std::span<const uint8_t> taken = bytes_.first(count);
    bytes_ = bytes_.subspan(count);
    return taken;
  }
  std::optional<std::u16string> TakeText() {
    std::optional<uint16_t> count = Take<uint16_t>();
    if (!count) return std::nullopt;
    // The count is in code units of two bytes, so 3 takes 6 bytes. When the units are missing, the
    // count itself has already been taken, and the callers read no further.
    std::optional<std::span<const uint8_t>> units = TakeBytes(size_t{*count} * 2);
    if (!units) return std::nullopt;
    std::u16string text;
    for (size_t i = 0; i < units->size(); i += 2) text += static_cast<char16_t>(LoadLittleEndian<uint16_t>(&(*units)[i]));
    return text;
  }
  size_t Remaining() const { return bytes_.size(); }
  // A list of exactly `count` bytes; an empty one is the empty string.
  std::optional<std::string> TakeItemIdList(size_t count) {
    std::optional<std::span<const uint8_t>> bytes = TakeBytes(count);
    if (!bytes) return std::nullopt;
    if (count == 0) return std::string();
    // The bytes are checked before they are copied, so a malformed list is not passed on as a
    // folder.
    if (!ItemIdList::FromBytes(*bytes)) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  }

 private:
  std::span<const uint8_t> bytes_;
};

// The size must fit the u16 in front of the list, and the bytes must pass the same check the
// reader makes; otherwise decoding would stop at this list.
bool Writable(const std::string& list) {
  return list.size() <= std::numeric_limits<uint16_t>::max() &&
         ItemIdList::FromBytes(std::span(reinterpret_cast<const uint8_t*>(list.data()), list.size())).has_value();
}

void AppendText(std::vector<uint8_t>& out, const std::u16string& text) {
  // The count and the loop share this limit: a text of 70000 units is stored as 65535 with a
  // matching count, so the next field still starts where the reader looks for it.
  size_t count = std::min<size_t>(text.size(), std::numeric_limits<uint16_t>::max());
  AppendLittleEndian<uint16_t>(out, static_cast<uint16_t>(count));
  for (size_t i = 0; i < count; ++i) AppendLittleEndian<uint16_t>(out, text[i]);
}

void AppendBlock(std::vector<uint8_t>& out, const std::vector<uint8_t>& block) {
  AppendLittleEndian<uint32_t>(out, static_cast<uint32_t>(block.size()));
  out.insert(out.end(), block.begin(), block.end());
}

// The places a list can write: whole lists only, at most the limit.
std::vector<const HistoryPlace*> WritablePlaces(const std::vector<HistoryPlace>& places) {
  // Skipped places do not count towards the limit, so a later one can take their room. The result
  // points into the given vector and must not outlive it.
  std::vector<const HistoryPlace*> kept;
  for (const HistoryPlace& place : places)
    if (kept.size() < TabHistory::kLimit && Writable(place.folder)) kept.push_back(&place);
  return kept;
}

}  // namespace

std::vector<uint8_t> EncodeTabHistory(const TabHistory& history) {
  std::vector<const HistoryPlace*> back = WritablePlaces(history.Back());
  std::vector<const HistoryPlace*> forward = WritablePlaces(history.Forward());
  // The counts are taken after filtering, so they match the places that follow.
  std::vector<uint8_t> out{kVersion, static_cast<uint8_t>(back.size()), static_cast<uint8_t>(forward.size())};
  for (const auto* list : {&back, &forward}) {
    for (const HistoryPlace* place : *list) {
      AppendLittleEndian<int32_t>(out, place->viewMode);
      AppendLittleEndian<uint16_t>(out, static_cast<uint16_t>(place->folder.size()));
      out.insert(out.end(), place->folder.begin(), place->folder.end());
    }
  }
  return out;
}

TabHistory DecodeTabHistory(std::span<const uint8_t> bytes) {
  Fields fields(bytes);
  std::optional<uint8_t> version = fields.Take<uint8_t>();
  std::optional<uint8_t> backCount = fields.Take<uint8_t>();
  std::optional<uint8_t> forwardCount = fields.Take<uint8_t>();
  // An empty optional also differs from kVersion, so missing data and an unknown version both give
  // an empty history.
  if (version != kVersion || !backCount || !forwardCount) return {};
  std::vector<HistoryPlace> lists[2];
  const uint8_t counts[2] = {*backCount, *forwardCount};
  // Once a place is broken, the start of the next one is unknown, so both loops end. With two back
  // places and one forward, a cut in the second back place leaves one back place and no forward
  // one.
  bool whole = true;
  for (int list = 0; list < 2 && whole; ++list) {
    for (uint8_t i = 0; i < counts[list]; ++i) {
      std::optional<int32_t> viewMode = fields.Take<int32_t>();
      std::optional<uint16_t> size = fields.Take<uint16_t>();
      std::optional<std::string> folder = size ? fields.TakeItemIdList(*size) : std::nullopt;
      // TakeItemIdList accepts a size of 0 as no list, but a place in a history needs a folder.
      if (!viewMode || !folder || folder->empty()) {
        whole = false;
        break;
      }
      lists[list].push_back({std::move(*folder), *viewMode});
    }
  }
  // The format does not store the current place, so none is passed.
  return TabHistory::FromLists(std::nullopt, std::move(lists[0]), std::move(lists[1]));
}

// A tab with only the folder name "C:\" takes 24 bytes: version 1, view mode 4, name 2 + 6,
// caption 2, list size 2, history size 4 and an empty history of 3.
std::vector<uint8_t> EncodeClosedTab(const ClosedTab& tab) {
  std::vector<uint8_t> out{kVersion};
  AppendLittleEndian<int32_t>(out, tab.viewMode);
  AppendText(out, tab.folderName);
  AppendText(out, tab.caption);
  // A list that cannot be written becomes size 0, and the tab is still stored with its name.
  const std::string folder = Writable(tab.folder) ? tab.folder : std::string();
  AppendLittleEndian<uint16_t>(out, static_cast<uint16_t>(folder.size()));
  out.insert(out.end(), folder.begin(), folder.end());
  AppendBlock(out, EncodeTabHistory(tab.history));
  return out;
}

std::optional<ClosedTab> DecodeClosedTab(std::span<const uint8_t> bytes) {
  Fields fields(bytes);
  std::optional<uint8_t> version = fields.Take<uint8_t>();
  std::optional<int32_t> viewMode = fields.Take<int32_t>();
  // The name is taken only after a known version and a view mode. Up to here a failure means no
  // tab; after it, each early return hands back the fields read so far.
  std::optional<std::u16string> name = version == kVersion && viewMode ? fields.TakeText() : std::nullopt;
  if (!name || name->empty()) return std::nullopt;
  ClosedTab tab;
  tab.viewMode = *viewMode;
  tab.folderName = std::move(*name);
  std::optional<std::u16string> caption = fields.TakeText();
  if (!caption) return tab;
  tab.caption = std::move(*caption);
  std::optional<uint16_t> size = fields.Take<uint16_t>();
  std::optional<std::string> folder = size ? fields.TakeItemIdList(*size) : std::nullopt;
  if (!folder) return tab;
  tab.folder = std::move(*folder);
  std::optional<uint32_t> historySize = fields.Take<uint32_t>();
  if (!historySize) return tab;
  // A history cut short keeps its whole places: it is read from what there is of it.
  std::optional<std::span<const uint8_t>> history = fields.TakeBytes(std::min<size_t>(*historySize, fields.Remaining()));
  if (history) tab.history = DecodeTabHistory(*history);
  return tab;
}

std::vector<uint8_t> EncodeClosedWindow(const ClosedWindow& window) {
  std::vector<uint8_t> out{kVersion};
  // The same capped count is written and used by the loop. A selected index beyond it is stored as
  // it is, and the decoder turns it into -1.
  size_t count = std::min(window.tabs.size(), kClosedWindowTabLimit);
  AppendLittleEndian<uint16_t>(out, static_cast<uint16_t>(count));
  AppendLittleEndian<int32_t>(out, window.selectedIndex);
  for (size_t i = 0; i < count; ++i) AppendBlock(out, EncodeClosedTab(window.tabs[i]));
  return out;
}

std::optional<ClosedWindow> DecodeClosedWindow(std::span<const uint8_t> bytes) {
  Fields fields(bytes);
  std::optional<uint8_t> version = fields.Take<uint8_t>();
  std::optional<uint16_t> count = fields.Take<uint16_t>();
  std::optional<int32_t> selected = fields.Take<int32_t>();
  if (version != kVersion || !count || !selected) return std::nullopt;
  ClosedWindow window;
  for (size_t i = 0; i < std::min<size_t>(*count, kClosedWindowTabLimit); ++i) {
    std::optional<uint32_t> size = fields.Take<uint32_t>();
    // A tab's block must be there in full, unlike a history, which may be read from a shortened
    // block.
    std::optional<std::span<const uint8_t>> block = size ? fields.TakeBytes(*size) : std::nullopt;
    std::optional<ClosedTab> tab = block ? DecodeClosedTab(*block) : std::nullopt;
    // Later tabs are dropped even when only this block's content is bad, so the kept tabs keep
    // their original indexes.
    if (!tab) break;
    window.tabs.push_back(std::move(*tab));
  }
  if (window.tabs.empty()) return std::nullopt;
  // Checked against the tabs that were read, not the stored count: index 2 with two surviving tabs
  // becomes -1.
  window.selectedIndex = *selected >= 0 && static_cast<size_t>(*selected) < window.tabs.size() ? *selected : -1;
  return window;
}

}  // namespace qel
