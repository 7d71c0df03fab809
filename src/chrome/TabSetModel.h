#pragma once
// The tabs of one main window as data: the one owner of every tab's state (folder, view
// mode, filter, panes, the item to select, the caption), their order, the selection, the
// order in which tabs were last shown and the closed-tab list behind Undo Close Tab. No
// window: the main window binds the model to the tab strip (the strip shows the model's
// order, index for index) and to one explorer host per tab id. Tabsets, sessions, folder
// groups and the tab drag text are snapshots of this model; restoring one is one call.
//
// Rules. A state is written as the tab ids in order with "s" on the selected one.
//   Open          appends at the right end, selects the new tab and puts it on top of the
//                 shown order:                       "0 1s" -> Open -> "0 1 2s"
//   Close(id)     never closes the last tab. The closed tab's folder goes to the head of
//                 the closed-tab list. When it was selected, the tab now at its index (its
//                 right neighbour) is selected, else the one before it:
//                 "0 1s 2" -> Close(1) -> "0 2s"      "0 1 2s" -> Close(2) -> "0 1s"
//   CloseOthers(id)  closes every other tab, the most recently shown first (so the least
//                 recently shown ends at the head of the closed-tab list): "0 1s 2" -> "1s"
//   CloseAll      the same for every tab; the set is empty afterwards (the window opens a
//                 new tab or restores a snapshot next).
//   CloseToSide(id, side)  closes the tabs right (or left) of the tab, in the order Close
//                 Others closes them; the tab is selected first when the selected one goes:
//                 "0 1s 2 3" -> CloseToSide(1, right) -> "0 1s"
//   Locked tabs   are passed by every close (Close, CloseOthers, CloseAll, CloseToSide)
//                 and by Restore, which opens the snapshot's tabs after them; Close All
//                 leaves the locked ones with the most recently shown selected:
//                 "0 1L 2s" -> CloseAll -> "1Ls"
//   Previous/Next  the selection moves one tab left or right and wraps at either end.
//   Move(id, t)   the tab lands at index t, the others keep their order; the selection
//                 stays on the same tab:              "0s 1 2 3 4" -> Move(0, 3) -> "1 2 3 0s 4"
// Ids are 0, 1, 2... in the order tabs were opened and are never reused by one model.
//
// A tab's life says whether the window has made its view. Open makes a tab that is shown
// at once (made once the window has its view); OpenUnshown adds a lazy one at the right end
// without selecting it or putting it into the shown order's head (it comes last there, as
// the least recently shown), so opening many tabs makes one view, the selected one's.
//   lazy       no view yet; the state alone answers for its folder
//   made       the window made its view
//   suspended  the view was given back after the tab went unshown for long; it is made
//              again by the next show, from the state (folder, view mode, filter)
//   offline    its folder could not be reached: no view; the window shows a page in its
//              place while it is selected and tries to reach it again
// The window sets the lives; the model keeps them with the tab and tells when each
// unselected made tab stopped being shown.
//
// One notification per change, after the model is consistent again (closing the selected
// tab is two changes: the close, then the selection of the tab taking its place; Close
// Others selects the kept tab before it closes the others; Close All and Restore select
// nothing while they close): the listener sees
// the tabs as they are after the change and may call back into the model. The state of a
// tab stays at one address from Open to its Close, so a host may keep a reference to it.
// GUI-thread use only, like the window that owns it.
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chrome/ClosedTabList.h"
#include "chrome/TabHistory.h"

namespace qel {

// Everything a tab remembers of itself; the names are the explorer host's fields.
struct TabState {
  // The tab's folder as item ID list bytes, terminator included: the folder asked for
  // until the first navigation completes, then the folder of the last completed one.
  // Empty: Computer.
  std::string FFolderPidl;
  // The folder's parsing name, as the closed-tab list and the history keep it.
  std::u16string FFolderName;
  // View mode code; never 0 once the tab is open (0 is resolved to the setting).
  int FViewMode = 0;
  // File masks separated by ";"; empty: no filter. FFilterHide: hide the matching files
  // instead of showing only them.
  std::u16string FFilter;
  bool FFilterHide = false;
  bool FPreviewPane = false;
  bool FDetailsPane = false;
  // Full path of an item to select once the next navigation completes.
  std::u16string FSelectName;
  // The folder a saved search shown in the tab searches, and its name in the search.
  std::u16string FSearchPath;
  std::u16string FSearchDisplayName;
  // The folder's display name, as the tab shows it before fitting.
  std::u16string caption;
  int imageIndex = -1;
  // The way the tab came and the way back forward (TabHistory.h).
  TabHistory history;
  // The user's lock: no close takes the tab. With the address locked too, a navigation
  // that starts in the tab opens a new tab instead.
  bool locked = false;
  bool addressLocked = false;
  // The name the user gave the tab, shown in place of the folder's; empty: none.
  std::u16string customCaption;
  // What the tab shows: the user's name, else the folder's.
  const std::u16string& ShownCaption() const { return customCaption.empty() ? caption : customCaption; }
};

// A closed tab as Undo Close Tab and the recently closed tabs bring it back.
struct ClosedTab {
  std::u16string folderName;
  std::string folder;  // item ID list bytes; may be empty for Computer
  int viewMode = 0;
  std::u16string caption;
  TabHistory history;
  friend bool operator==(const ClosedTab&, const ClosedTab&) = default;
};

struct TabSetTab {
  int id = -1;
  TabState state;
};

enum class TabLife { kLazy, kMade, kSuspended, kOffline };
// "lazy", "made", "suspended", "offline".
std::string_view TabLifeName(TabLife life);

struct TabSetChange {
  enum class Kind {
    kOpened,    // index: the new tab (selected)
    kClosed,    // index: where the tab stood; tabId: its id (its state is gone)
    kSelected,  // index: the selected tab
    kMoved,     // fromIndex -> index
  };
  Kind kind = Kind::kOpened;
  int index = -1;
  int fromIndex = -1;
  int tabId = -1;
  // The selection after the change, -1 for none.
  int selectedIndex = -1;
  int selectedId = -1;
};

// What tabsets, sessions and groups keep of a window's tabs.
struct TabSetSnapshot {
  struct Entry {
    std::string folder;  // item ID list bytes
    std::u16string folderName;
    int viewMode = 0;
    std::u16string filter;
    bool filterHide = false;
    bool previewPane = false;
    bool detailsPane = false;
    // Sessions keep it; tabsets and folder groups do not.
    TabHistory history;
    // Kept by sessions and live records only; tabsets, folder groups and the tab drag text
    // do not carry them.
    bool locked = false;
    bool addressLocked = false;
    std::u16string customCaption;
  };
  std::vector<Entry> tabs;
  int selectedIndex = -1;
};

// More tabs than this opened at once (a tabset, a group, a session) ask first.
inline constexpr size_t kTabsOpenedWithoutAsking = 500;

// The snapshot's first `count` entries. A selected entry beyond them takes the last place,
// so the tab that was in front comes back in front.
TabSetSnapshot FirstTabsOf(const TabSetSnapshot& snapshot, size_t count);

class TabSetModel {
 public:
  using Listener = std::function<void(const TabSetChange&)>;

  TabSetModel() = default;
  TabSetModel(const TabSetModel&) = delete;
  TabSetModel& operator=(const TabSetModel&) = delete;

  void SetListener(Listener listener) { listener_ = std::move(listener); }
  // Milliseconds from any fixed start; a steady clock by default.
  void SetClock(std::function<uint64_t()> clock) { clock_ = std::move(clock); }

  // --- Tabs ---
  // Returns the new tab's id.
  int Open(TabState state);
  // False for an unknown id or the last tab.
  bool Close(int id);
  void CloseOthers(int keepId);
  void CloseAll();
  enum class Side { kLeft, kRight };
  void CloseToSide(int id, Side side);
  // Whether CloseToSide would close a tab.
  bool CanCloseToSide(int id, Side side) const;
  // Whether a close can take the tab (it exists and is not locked).
  bool Closable(int id) const;
  // Selecting the selected tab again still notifies: the owner may want to show it again.
  void Select(int id);
  void SelectPrevious();
  void SelectNext();
  void Move(int id, int targetIndex);

  int Count() const { return static_cast<int>(tabs_.size()); }
  // The id the next Open gives.
  int NextId() const { return nextId_; }
  int IdAt(int index) const;  // -1 for an index without a tab
  int IndexOf(int id) const;  // -1 when absent
  TabState* StateOf(int id);
  const TabState* StateOf(int id) const;
  int SelectedIndex() const { return selected_; }
  int SelectedId() const { return IdAt(selected_); }
  // Ids, the most recently shown first.
  const std::vector<int>& ShownOrder() const { return shown_; }

  // --- Lives ---
  // Appends a lazy tab without selecting it and returns its id; the selection (none in an
  // empty set) stays until Select. Notifies kOpened with the selection as it was.
  int OpenUnshown(TabState state, TabLife life = TabLife::kLazy);
  // kLazy for an unknown id.
  TabLife LifeOf(int id) const;
  void SetLife(int id, TabLife life);
  // The made tabs other than the selected one that have not been shown for `idleMs`, the
  // longest unshown first.
  std::vector<int> TabsUnshownFor(uint64_t idleMs) const;

  // --- Undo Close Tab ---
  const ClosedTabList& ClosedTabs() const { return closed_; }
  std::optional<std::u16string> TakeClosedTab();
  // The most recently closed tab whole, with its history; taken off the list as above.
  std::optional<ClosedTab> TakeClosedTabRecord();
  // Told of every tab that goes to the closed-tab list, as it goes.
  void SetClosedTabSink(std::function<void(const ClosedTab&)> sink) { closedSink_ = std::move(sink); }

  // --- Per-tab history ---
  // The tab's history replaced by `history` (a copy: its browser knows none of it).
  void SetHistory(int id, const TabHistory& history);
  TabHistory* HistoryOf(int id);

  // --- Whole sets ---
  TabSetSnapshot Snapshot() const;
  // Closes every tab without remembering them, then opens the snapshot's tabs in order
  // and selects its selected one (else the last); `defaultViewMode` stands in for an
  // entry's view mode 0.
  void Restore(const TabSetSnapshot& snapshot, int defaultViewMode);

 private:
  struct Tab {
    int id;
    std::unique_ptr<TabState> state;
    TabLife life = TabLife::kLazy;
    // When the tab stopped being the selected one; 0 while it is or never was.
    uint64_t hiddenAt = 0;
  };
  enum class Remember { kNo, kYes };
  // Whether the neighbour taking a closed selected tab's place is selected (and shown).
  enum class Reselect { kNo, kYes };

  bool ValidIndex(int index) const { return index >= 0 && index < Count(); }
  std::vector<int> ClosableOnSide(int id, Side side) const;
  void RemoveAt(int index, Remember remember, Reselect reselect = Reselect::kYes);
  void RememberClosed(const TabState& state);
  void SelectIndex(int index);
  void BringToTop(int id);
  // The tab at `index` stops being shown now.
  void NoteHidden(int index);
  uint64_t Now() const;
  void Notify(TabSetChange change);

  std::vector<Tab> tabs_;
  std::vector<int> shown_;
  ClosedTabList closed_;
  // The closed tabs whole, most recent first, as many as closed_ names.
  std::vector<ClosedTab> closedTabs_;
  std::function<void(const ClosedTab&)> closedSink_;
  int selected_ = -1;
  int nextId_ = 0;
  Listener listener_;
  std::function<uint64_t()> clock_;
};

}  // namespace qel
