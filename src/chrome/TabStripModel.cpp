/*
 * Keeps the ordered tabs of a strip, the selection and the pixel width of each tab, and reports
 * changes to one listener. A method that changes tabs takes the selection as it was, alters the
 * fields, builds the change from the new state and calls Notify as its last use of that state.
 * Each tab holds two texts: originalCaption is what fitting starts from, caption is what fitting
 * shows, so a shortened tab can get its full text back. Fit works silently and returns whether it
 * altered a tab, which lets callers fold it into their own notification.
 */
#include "chrome/TabStripModel.h"

#include <algorithm>

namespace qel {

namespace {

constexpr int kEmptyCaptionWidth = 2;
constexpr int kCaptionPadding = 12;
constexpr int kIconRoom = 20;
constexpr int kCloseButtonRoom = 18;
constexpr int kLockRoom = 10;
// The room of the row is the client width less this.
constexpr int kRowSlack = 5;
// Tied to kShortestPrefix: a caption of 8 characters starts at prefix length 8 - 3 = 5, so the
// loop in ShortenCaption runs at least once.
constexpr size_t kShortenFrom = 8;  // captions shorter than this are never shortened
constexpr size_t kShortestPrefix = 5;

// Control characters count as blanks too; a no-break space (U+00A0) does not.
bool IsBlank(char16_t c) { return c <= u' '; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The result may be shorter than n, even empty when the prefix is all blanks: "My files 2024" cut
// at 9 gives "My files".
std::u16string TrimmedPrefix(std::u16string_view text, size_t n) {
  std::u16string_view prefix = text.substr(0, n);
  // A cut between the halves of a surrogate pair would leave half a character.
  if (!prefix.empty() && IsHighSurrogate(prefix.back())) prefix.remove_suffix(1);
  while (!prefix.empty() && IsBlank(prefix.front())) prefix.remove_prefix(1);
  while (!prefix.empty() && IsBlank(prefix.back())) prefix.remove_suffix(1);
  return std::u16string(prefix);
}

}  // namespace

std::u16string ShortenCaption(std::u16string_view original, int limit,
                              const std::function<int(std::u16string_view)>& measure) {
  // Also guards the unsigned subtraction below, which would wrap round for a text of fewer than 3
  // characters.
  if (original.size() < kShortenFrom) return std::u16string(original);
  // Three dots replace at least three characters, so no candidate has more characters than the
  // original: "Documents" tries "Docume...", then "Docum...".
  for (size_t n = original.size() - 3; n >= kShortestPrefix; --n) {
    std::u16string candidate = TrimmedPrefix(original, n) + u"...";
    if (measure(candidate) <= limit) return candidate;
  }
  // May be wider than the limit, so a row of many tabs can still overflow.
  return TrimmedPrefix(original, kShortestPrefix) + u"...";
}

// --- Tabs ---

int TabStripModel::AddTab(std::u16string_view caption, int imageIndex, void* host) {
  Selection before = CurrentSelection();
  TabStripTab tab;
  tab.id = nextId_++;
  tab.caption = std::u16string(caption);
  tab.originalCaption = tab.caption;
  tab.imageIndex = imageIndex;
  tab.host = host;
  tabs_.push_back(std::move(tab));
  int index = TabCount() - 1;
  // Counts while layout is suspended, when Fit returns at once; otherwise Fit sizes this tab again
  // itself.
  tabs_[index].width = MeasureCaption(index, tabs_[index].caption);
  Fit();
  selected_ = index;
  TabStripChange change = MakeChange(TabStripChange::Kind::kInserted, index, before);
  change.tabSelected = true;
  Notify(change);
  return index;
}

void TabStripModel::DeleteTab(int index) {
  if (!ValidIndex(index)) return;
  Selection before = CurrentSelection();
  int removedId = tabs_[index].id;
  tabs_.erase(tabs_.begin() + index);
  // Compared before selected_ is adjusted, while TabCount() below already leaves out the erased
  // tab.
  bool selectNeighbour = index == selected_;
  if (selectNeighbour) {
    selected_ = index < TabCount() ? index : TabCount() - 1;  // -1 when none is left
  } else if (index < selected_) {
    --selected_;
  }
  TabStripChange change = MakeChange(TabStripChange::Kind::kRemoved, index, before);
  // MakeChange looked up the tab now standing at index, the right neighbour if there is one, so
  // the removed tab's id replaces it.
  change.tabId = removedId;
  change.tabSelected = selectNeighbour && selected_ >= 0;
  Notify(change);
}

void TabStripModel::ClearTabs() {
  if (tabs_.empty()) return;
  Selection before = CurrentSelection();
  tabs_.clear();
  selected_ = -1;
  Notify(MakeChange(TabStripChange::Kind::kCleared, -1, before));
}

void TabStripModel::MoveSelectedTab(int targetIndex) {
  if (!ValidIndex(selected_) || !ValidIndex(targetIndex) || targetIndex == selected_) return;
  Selection before = CurrentSelection();
  int from = selected_;
  TabStripTab moved = std::move(tabs_[from]);
  tabs_.erase(tabs_.begin() + from);
  // The target counts in the list without the moved tab, so no correction is needed in either
  // direction: moving 0 to 3 in "0 1 2 3 4" erases to "1 2 3 4" and inserts before 4.
  tabs_.insert(tabs_.begin() + targetIndex, std::move(moved));
  selected_ = targetIndex;
  TabStripChange change = MakeChange(TabStripChange::Kind::kMoved, targetIndex, before);
  change.fromIndex = from;
  Notify(change);
}

void TabStripModel::SelectTab(int index) {
  if (!ValidIndex(index)) return;
  Selection before = CurrentSelection();
  selected_ = index;
  TabStripChange change = MakeChange(TabStripChange::Kind::kSelected, index, before);
  change.tabSelected = true;
  Notify(change);
}

// The pointer leads into the vector, so adding, deleting or moving tabs can make it stale.
const TabStripTab* TabStripModel::TabAt(int index) const { return ValidIndex(index) ? &tabs_[index] : nullptr; }

int TabStripModel::IndexOfId(int id) const {
  auto it = std::find_if(tabs_.begin(), tabs_.end(), [id](const TabStripTab& t) { return t.id == id; });
  return it == tabs_.end() ? -1 : static_cast<int>(it - tabs_.begin());
}

int TabStripModel::IndexOfHost(const void* host) const {
  // Tabs without a host store null, so a null search would otherwise find the first of them.
  if (!host) return -1;
  auto it = std::find_if(tabs_.begin(), tabs_.end(), [host](const TabStripTab& t) { return t.host == host; });
  return it == tabs_.end() ? -1 : static_cast<int>(it - tabs_.begin());
}

void TabStripModel::SetCaption(int index, std::u16string_view caption) {
  if (!ValidIndex(index) || tabs_[index].caption == caption) return;
  TabStripTab& tab = tabs_[index];
  tab.caption = std::u16string(caption);
  tab.originalCaption = tab.caption;
  tab.width = MeasureCaption(index, tab.caption);
  Fit();
  Notify(MakeChange(TabStripChange::Kind::kTabChanged, index, CurrentSelection()));
}

void TabStripModel::SetImageIndex(int index, int imageIndex) {
  if (!ValidIndex(index) || tabs_[index].imageIndex == imageIndex) return;
  tabs_[index].imageIndex = imageIndex;
  tabs_[index].width = MeasureCaption(index, tabs_[index].caption);
  Notify(MakeChange(TabStripChange::Kind::kTabChanged, index, CurrentSelection()));
}

void TabStripModel::SetLocked(int index, bool locked) {
  if (!ValidIndex(index) || tabs_[index].locked == locked) return;
  tabs_[index].locked = locked;
  tabs_[index].width = MeasureCaption(index, tabs_[index].caption);
  Notify(MakeChange(TabStripChange::Kind::kTabChanged, index, CurrentSelection()));
}

// No measuring here, nor for the filtered, unavailable and host setters: MeasureCaption uses none
// of these fields.
void TabStripModel::SetRenamed(int index, bool renamed) {
  if (!ValidIndex(index) || tabs_[index].renamed == renamed) return;
  tabs_[index].renamed = renamed;
  Notify(MakeChange(TabStripChange::Kind::kTabChanged, index, CurrentSelection()));
}

void TabStripModel::SetFiltered(int index, bool filtered) {
  if (!ValidIndex(index) || tabs_[index].filtered == filtered) return;
  tabs_[index].filtered = filtered;
  Notify(MakeChange(TabStripChange::Kind::kTabChanged, index, CurrentSelection()));
}

void TabStripModel::SetUnavailable(int index, bool unavailable) {
  if (!ValidIndex(index) || tabs_[index].unavailable == unavailable) return;
  tabs_[index].unavailable = unavailable;
  Notify(MakeChange(TabStripChange::Kind::kTabChanged, index, CurrentSelection()));
}

void TabStripModel::SetHost(int index, void* host) {
  if (!ValidIndex(index) || tabs_[index].host == host) return;
  tabs_[index].host = host;
  Notify(MakeChange(TabStripChange::Kind::kTabChanged, index, CurrentSelection()));
}

// --- Strip properties ---

void TabStripModel::SetShowIcons(bool show) {
  if (showIcons_ == show) return;
  showIcons_ = show;
  RelayoutAndNotify();
}

void TabStripModel::SetShowCloseButtons(bool show) {
  if (showCloseButtons_ == show) return;
  showCloseButtons_ = show;
  RelayoutAndNotify();
}

void TabStripModel::SetHasImages(bool hasImages) {
  if (hasImages_ == hasImages) return;
  hasImages_ = hasImages;
  RelayoutAndNotify();
}

void TabStripModel::SetClientWidth(int width) {
  if (clientWidth_ == width) return;
  clientWidth_ = width;
  // Measured widths do not depend on the client width, so fitting is enough, and a resize that
  // alters no tab stays silent.
  if (Fit()) Notify(MakeChange(TabStripChange::Kind::kLayoutChanged, -1, CurrentSelection()));
}

void TabStripModel::SetScale(DpiScale scale) {
  if (scale_ == scale) return;
  scale_ = scale;
  RelayoutAndNotify();
}

void TabStripModel::RemeasureTabs() { RelayoutAndNotify(); }

void TabStripModel::RelayoutAndNotify() {
  bool changed = RemeasureAll();
  // Fit stands first so that it runs even when measuring has already found a change.
  changed = Fit() || changed;
  if (changed) Notify(MakeChange(TabStripChange::Kind::kLayoutChanged, -1, CurrentSelection()));
}

bool TabStripModel::RemeasureAll() {
  bool changed = false;
  for (int i = 0; i < TabCount(); ++i) {
    int width = MeasureCaption(i, tabs_[i].caption);
    changed = changed || width != tabs_[i].width;
    tabs_[i].width = width;
  }
  return changed;
}

// --- Fitting ---

int TabStripModel::MeasureCaption(int index, std::u16string_view text) const {
  if (!ValidIndex(index)) return 0;
  int width = text.empty() ? scale_.Size(kEmptyCaptionWidth) : TextWidth(text) + scale_.Size(kCaptionPadding);
  if (tabs_[index].imageIndex >= 0 && hasImages_ && showIcons_) width += scale_.Size(kIconRoom);
  if (showCloseButtons_) width += scale_.Size(kCloseButtonRoom);
  if (tabs_[index].locked) width += scale_.Size(kLockRoom);
  return width;
}

void TabStripModel::FitCaptions() {
  if (Fit()) Notify(MakeChange(TabStripChange::Kind::kLayoutChanged, -1, CurrentSelection()));
}

bool TabStripModel::SetDisplayCaption(int index, const std::u16string& text) {
  TabStripTab& tab = tabs_[index];
  int width = MeasureCaption(index, text);
  // The width is compared too, since an icon, a lock or a new scale can change it under the same
  // text.
  if (tab.caption == text && tab.width == width) return false;
  tab.caption = text;
  tab.width = width;
  return true;
}

// Tabs within an equal share keep their full text and pass their unused pixels to the wider ones.
// With a room of 300 and full widths 50, 110 and 220, the share is 100, the spare 50 and the limit
// 100 + 50 / 2 = 125: the second tab stays whole, and only the third is shortened.
bool TabStripModel::Fit() {
  if (layoutSuspended_ || tabs_.empty()) return false;
  const int count = TabCount();
  std::vector<int> full(count);
  int total = 0;
  for (int i = 0; i < count; ++i) {
    full[i] = MeasureCaption(i, tabs_[i].originalCaption);
    total += full[i];
  }
  const int room = clientWidth_ - scale_.Size(kRowSlack);
  bool changed = false;
  if (total <= room) {
    for (int i = 0; i < count; ++i) changed = SetDisplayCaption(i, tabs_[i].originalCaption) || changed;
    return changed;
  }

  const int share = room / count;
  int spare = 0;
  int fitting = 0;
  for (int i = 0; i < count; ++i) {
    if (full[i] > share) continue;
    changed = SetDisplayCaption(i, tabs_[i].originalCaption) || changed;
    ++fitting;
    spare += share - full[i];
  }
  // At least one tab does not fit here: the total would not exceed the room otherwise.
  const int limit = share + spare / (count - fitting);
  for (int i = 0; i < count; ++i) {
    if (full[i] <= share) continue;
    std::u16string shown = tabs_[i].originalCaption;
    if (full[i] > limit) {
      // Measures the whole tab, icon, button and lock included, because the limit is a tab width
      // and not a text width.
      shown = ShortenCaption(tabs_[i].originalCaption, limit,
                             [this, i](std::u16string_view text) { return MeasureCaption(i, text); });
    }
    changed = SetDisplayCaption(i, shown) || changed;
  }
  return changed;
}

// An index past the end gives the full row width, which RowWidth relies on; a negative one gives
// 0.
int TabStripModel::TabLeft(int index) const {
  int left = 0;
  for (int i = 0; i < std::min(index, TabCount()); ++i) left += tabs_[i].width;
  return left;
}

// --- Updates and notifications ---

void TabStripModel::EndUpdate() {
  // A surplus call is ignored, so the count cannot go negative and spoil later pairs.
  if (updateRef_ == 0) return;
  if (--updateRef_ == 0) Notify(MakeChange(TabStripChange::Kind::kUpdateEnded, -1, CurrentSelection()));
}

TabStripModel::Selection TabStripModel::CurrentSelection() const {
  return {selected_, selected_ >= 0 ? tabs_[selected_].id : -1};
}

// Call it after the change, with the selection taken before it. Comparing ids tells a shift from a
// new selection: "0 1s 2" -> DeleteTab(0) has the index go from 1 to 0 while both ids are 1.
TabStripChange TabStripModel::MakeChange(TabStripChange::Kind kind, int index, Selection before) const {
  TabStripChange change;
  change.kind = kind;
  change.index = index;
  if (const TabStripTab* tab = TabAt(index)) change.tabId = tab->id;
  change.oldSelected = before.index;
  change.oldSelectedId = before.id;
  change.newSelected = selected_;
  change.newSelectedId = selected_ >= 0 ? tabs_[selected_].id : -1;
  return change;
}

// Sends at once even between BeginUpdate and EndUpdate. The listener may change the tabs, so
// callers must not use references into tabs_ afterwards.
void TabStripModel::Notify(const TabStripChange& change) {
  if (listener_) listener_(change);
}

}  // namespace qel
