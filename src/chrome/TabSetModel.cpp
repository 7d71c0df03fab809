/*
 * Keeps a window's tabs in strip order, together with the selection, the order in which they were
 * last shown and the tabs closed lately. Callers name a tab by its id, since a close or a move
 * shifts indexes. Closing runs through RemoveAt and switching through SelectIndex, which keep the
 * tab list, the shown order and the selected index in step before Notify tells the listener.
 * Closed tabs are held twice: a name list decides which one comes back first, and fuller records
 * are matched to it by name.
 */
#include "chrome/TabSetModel.h"

#include <algorithm>
#include <chrono>

namespace qel {

std::string_view TabLifeName(TabLife life) {
  switch (life) {
    case TabLife::kLazy: return "lazy";
    case TabLife::kMade: return "made";
    case TabLife::kSuspended: return "suspended";
    case TabLife::kOffline: return "offline";
  }
  return "lazy";
}

int TabSetModel::Open(TabState state) {
  int id = nextId_++;
  tabs_.push_back({id, std::make_unique<TabState>(std::move(state))});
  // Stamps the tab that is losing the selection, so it must run before selected_ changes.
  NoteHidden(selected_);
  selected_ = Count() - 1;
  BringToTop(id);
  // One change covers both the new tab and its selection; no kSelected follows.
  Notify({TabSetChange::Kind::kOpened, selected_, -1, id});
  return id;
}

int TabSetModel::OpenUnshown(TabState state, TabLife life) {
  int id = nextId_++;
  tabs_.push_back({id, std::make_unique<TabState>(std::move(state)), life});
  // Goes to the bottom of the shown order, since the tab has not been shown yet; the selection
  // stays.
  shown_.push_back(id);
  Notify({TabSetChange::Kind::kOpened, Count() - 1, -1, id});
  return id;
}

TabLife TabSetModel::LifeOf(int id) const {
  int index = IndexOf(id);
  return index < 0 ? TabLife::kLazy : tabs_[index].life;
}

void TabSetModel::SetLife(int id, TabLife life) {
  if (int index = IndexOf(id); index >= 0) tabs_[index].life = life;
}

std::vector<int> TabSetModel::TabsUnshownFor(uint64_t idleMs) const {
  uint64_t now = Now();
  std::vector<const Tab*> idle;
  for (int i = 0; i < Count(); ++i) {
    const Tab& tab = tabs_[i];
    if (i == selected_ || tab.life != TabLife::kMade || tab.hiddenAt == 0) continue;
    // Unsigned subtraction would wrap to a huge idle time if the clock read earlier than hiddenAt,
    // hence the first test.
    if (now >= tab.hiddenAt && now - tab.hiddenAt >= idleMs) idle.push_back(&tab);
  }
  std::stable_sort(idle.begin(), idle.end(), [](const Tab* a, const Tab* b) { return a->hiddenAt < b->hiddenAt; });
  std::vector<int> ids;
  for (const Tab* tab : idle) ids.push_back(tab->id);
  return ids;
}

uint64_t TabSetModel::Now() const {
  if (clock_) return clock_();
  using namespace std::chrono;
  // Never 0, which stands for "not hidden".
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) + 1;
}

TabSetSnapshot FirstTabsOf(const TabSetSnapshot& snapshot, size_t count) {
  if (snapshot.tabs.size() <= count) return snapshot;
  TabSetSnapshot first;
  if (count == 0) return first;
  first.tabs.assign(snapshot.tabs.begin(), snapshot.tabs.begin() + static_cast<std::ptrdiff_t>(count));
  first.selectedIndex = snapshot.selectedIndex;
  if (snapshot.selectedIndex >= static_cast<int>(count) && snapshot.selectedIndex < static_cast<int>(snapshot.tabs.size())) {
    // A selected tab beyond the cut takes the last kept place: of five tabs with index 4 selected,
    // a count of 3 keeps 0, 1 and 4 and selects index 2.
    first.tabs.back() = snapshot.tabs[static_cast<size_t>(snapshot.selectedIndex)];
    first.selectedIndex = static_cast<int>(count) - 1;
  }
  return first;
}

bool TabSetModel::Close(int id) {
  int index = IndexOf(id);
  // The last tab is not closed this way, nor a locked or unknown one; CloseAll can empty the set.
  if (index < 0 || Count() < 2 || !Closable(id)) return false;
  RemoveAt(index, Remember::kYes);
  return true;
}

void TabSetModel::CloseOthers(int keepId) {
  int keep = IndexOf(keepId);
  if (keep < 0 || Count() < 2) return;
  // The walk keeps the shown order from before; selecting the kept tab first spares the
  // tabs about to close from being selected in between.
  std::vector<int> order = shown_;
  if (keep != selected_) SelectIndex(keep);
  // Indexes are looked up anew for each id, as a removal can shift them.
  for (int id : order)
    if (id != keepId && Closable(id)) RemoveAt(IndexOf(id), Remember::kYes);
}

void TabSetModel::CloseAll() {
  std::vector<int> order = shown_;
  const int selectedBefore = SelectedId();
  // No tab is left to take over, so none is selected in between.
  for (int id : order)
    if (Closable(id)) RemoveAt(IndexOf(id), Remember::kYes, Reselect::kNo);
  // The locked tabs stay; when the selected one went, the most recently shown of them
  // is selected.
  if (!shown_.empty() && !StateOf(selectedBefore)) SelectIndex(IndexOf(shown_.front()));
}

bool TabSetModel::Closable(int id) const {
  const TabState* state = StateOf(id);
  return state && !state->locked;
}

std::vector<int> TabSetModel::ClosableOnSide(int id, Side side) const {
  std::vector<int> ids;
  const int index = IndexOf(id);
  if (index < 0) return ids;
  const int first = side == Side::kRight ? index + 1 : 0;
  const int end = side == Side::kRight ? Count() : index;
  for (int i = first; i < end; ++i)
    if (Closable(tabs_[i].id)) ids.push_back(tabs_[i].id);
  return ids;
}

bool TabSetModel::CanCloseToSide(int id, Side side) const { return !ClosableOnSide(id, side).empty(); }

void TabSetModel::CloseToSide(int id, Side side) {
  const std::vector<int> doomed = ClosableOnSide(id, side);
  if (doomed.empty()) return;
  auto isDoomed = [&](int tab) { return std::find(doomed.begin(), doomed.end(), tab) != doomed.end(); };
  // As Close Others: the tab takes the selection first, then the shown order from before.
  std::vector<int> order = shown_;
  if (isDoomed(SelectedId())) SelectIndex(IndexOf(id));
  for (int closing : order)
    if (isDoomed(closing)) RemoveAt(IndexOf(closing), Remember::kYes);
}

void TabSetModel::Select(int id) {
  int index = IndexOf(id);
  if (index >= 0) SelectIndex(index);
}

void TabSetModel::SelectPrevious() {
  if (Count() < 2) return;
  // Wraps round from the first tab to the last; with nothing selected it also goes to the last.
  SelectIndex(selected_ <= 0 ? Count() - 1 : selected_ - 1);
}

void TabSetModel::SelectNext() {
  if (Count() < 2) return;
  SelectIndex(selected_ < 0 || selected_ >= Count() - 1 ? 0 : selected_ + 1);
}

void TabSetModel::Move(int id, int targetIndex) {
  int from = IndexOf(id);
  if (from < 0 || !ValidIndex(targetIndex) || from == targetIndex) return;
  int selectedId = SelectedId();
  Tab moved = std::move(tabs_[from]);
  tabs_.erase(tabs_.begin() + from);
  // targetIndex is the tab's final place, counted after it was taken out: moving A in A B C D to 2
  // gives B C A D.
  tabs_.insert(tabs_.begin() + targetIndex, std::move(moved));
  selected_ = IndexOf(selectedId);
  Notify({TabSetChange::Kind::kMoved, targetIndex, from, id});
}

int TabSetModel::IdAt(int index) const { return ValidIndex(index) ? tabs_[index].id : -1; }

int TabSetModel::IndexOf(int id) const {
  auto found = std::find_if(tabs_.begin(), tabs_.end(), [id](const Tab& t) { return t.id == id; });
  return found == tabs_.end() ? -1 : static_cast<int>(found - tabs_.begin());
}

TabState* TabSetModel::StateOf(int id) {
  int index = IndexOf(id);
  // The state is its own heap object, so the pointer stays good when tabs_ grows or is reordered,
  // until the tab closes.
  return index < 0 ? nullptr : tabs_[index].state.get();
}

const TabState* TabSetModel::StateOf(int id) const {
  int index = IndexOf(id);
  return index < 0 ? nullptr : tabs_[index].state.get();
}

TabSetSnapshot TabSetModel::Snapshot() const {
  TabSetSnapshot snapshot;
  for (const Tab& tab : tabs_) {
    const TabState& s = *tab.state;
    snapshot.tabs.push_back({s.FFolderPidl, s.FFolderName, s.FViewMode, s.FFilter, s.FFilterHide, s.FPreviewPane,
                             s.FDetailsPane, s.history.Copy(), s.locked, s.addressLocked, s.customCaption});
  }
  snapshot.selectedIndex = selected_;
  return snapshot;
}

void TabSetModel::Restore(const TabSetSnapshot& snapshot, int defaultViewMode) {
  // Runs from the end so that a removal leaves the indexes still to come alone. Locked tabs stay,
  // and nothing is added to the closed tabs.
  for (int index = Count() - 1; index >= 0; --index)
    if (!tabs_[index].state->locked) RemoveAt(index, Remember::kNo, Reselect::kNo);
  std::vector<int> ids;
  for (const TabSetSnapshot::Entry& entry : snapshot.tabs) {
    TabState state;
    state.FFolderPidl = entry.folder;
    state.FFolderName = entry.folderName;
    state.FViewMode = entry.viewMode != 0 ? entry.viewMode : defaultViewMode;
    state.FFilter = entry.filter;
    state.FFilterHide = entry.filterHide;
    state.FPreviewPane = entry.previewPane;
    state.FDetailsPane = entry.detailsPane;
    state.history = entry.history.Copy();
    state.locked = entry.locked;
    state.addressLocked = entry.addressLocked;
    state.customCaption = entry.customCaption;
    ids.push_back(Open(std::move(state)));
  }
  int selected = snapshot.selectedIndex;
  // Selected by id, since the locked tabs that stayed come first: with two of them, snapshot index
  // 1 sits at index 3. An index out of range leaves the selection where the last Open put it.
  if (selected >= 0 && selected < static_cast<int>(ids.size())) Select(ids[selected]);
}

void TabSetModel::RemoveAt(int index, Remember remember, Reselect reselect) {
  if (!ValidIndex(index)) return;
  int id = tabs_[index].id;
  if (remember == Remember::kYes) RememberClosed(*tabs_[index].state);
  bool wasSelected = index == selected_;
  tabs_.erase(tabs_.begin() + index);
  std::erase(shown_, id);
  // The tab that slides into the gap is selected, or else the new last one: of 4 tabs, closing
  // selected 1 keeps index 1 and closing selected 3 gives 2. Closing 1 while 3 is selected also
  // gives 2, and an emptied set gives -1.
  if (wasSelected)
    selected_ = ValidIndex(index) ? index : Count() - 1;
  else if (selected_ > index)
    --selected_;
  Notify({TabSetChange::Kind::kClosed, index, -1, id});
  // The neighbour that takes over is shown now: it heads the shown order.
  if (wasSelected && selected_ >= 0 && reselect == Reselect::kYes) SelectIndex(selected_);
}

void TabSetModel::RememberClosed(const TabState& state) {
  closed_.Remember(state.FFolderName);
  if (state.FFolderName.empty()) return;
  ClosedTab closed{state.FFolderName, state.FFolderPidl, state.FViewMode, state.caption, state.history.Copy()};
  // The same folder closed again keeps one entry, the newer one, as the names do.
  std::erase_if(closedTabs_, [&](const ClosedTab& t) { return EqualsIgnoringCase(t.folderName, closed.folderName); });
  // Newest first, so the cut below drops the oldest.
  closedTabs_.insert(closedTabs_.begin(), closed);
  if (closedTabs_.size() > ClosedTabList::kCapacity) closedTabs_.resize(ClosedTabList::kCapacity);
  if (closedSink_) closedSink_(closed);
}

std::optional<std::u16string> TabSetModel::TakeClosedTab() {
  std::optional<ClosedTab> closed = TakeClosedTabRecord();
  if (!closed) return std::nullopt;
  return closed->folderName;
}

std::optional<ClosedTab> TabSetModel::TakeClosedTabRecord() {
  std::optional<std::u16string> name = closed_.TakeMostRecent();
  if (!name) return std::nullopt;
  auto found = std::find_if(closedTabs_.begin(), closedTabs_.end(),
                            [&](const ClosedTab& t) { return EqualsIgnoringCase(t.folderName, *name); });
  // The name list had an entry without a record: the name alone comes back, the other fields
  // blank.
  if (found == closedTabs_.end()) return ClosedTab{*name, {}, 0, {}, {}};
  ClosedTab closed = std::move(*found);
  closedTabs_.erase(found);
  return closed;
}

void TabSetModel::SetHistory(int id, const TabHistory& history) {
  // The copy has no current place, so the tab's next arrival is taken as it.
  if (TabState* state = StateOf(id)) state->history = history.Copy();
}

TabHistory* TabSetModel::HistoryOf(int id) {
  TabState* state = StateOf(id);
  return state ? &state->history : nullptr;
}

void TabSetModel::SelectIndex(int index) {
  // RemoveAt passes the index already selected, and that tab must not be stamped as hidden. The
  // index is used unchecked below, so callers must pass a valid one.
  if (index != selected_) NoteHidden(selected_);
  selected_ = index;
  // 0 marks it as shown, which keeps TabsUnshownFor from counting it.
  tabs_[index].hiddenAt = 0;
  BringToTop(tabs_[index].id);
  Notify({TabSetChange::Kind::kSelected, index, -1, tabs_[index].id});
}

void TabSetModel::NoteHidden(int index) {
  if (ValidIndex(index)) tabs_[index].hiddenAt = Now();
}

void TabSetModel::BringToTop(int id) {
  // Taken out first so that an id appears only once.
  std::erase(shown_, id);
  shown_.insert(shown_.begin(), id);
}

void TabSetModel::Notify(TabSetChange change) {
  // Filled in here from the model, so selected_ and tabs_ must be up to date before Notify is
  // called.
  change.selectedIndex = selected_;
  change.selectedId = SelectedId();
  if (listener_) listener_(change);
}

}  // namespace qel
