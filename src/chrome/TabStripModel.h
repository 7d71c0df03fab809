#pragma once
// The tab strip as data: the ordered tabs, which one is selected, and how wide each tab
// is with the caption it shows. No window: the control (TQelAeroTabHost) owns one model,
// supplies the text measure of its font and paints what the model says.
//
// Index rules. Tabs are numbered left to right from 0; a state is written as the tab ids
// in order with "s" on the selected one.
//   AddTab        appends at the right end and selects the new tab:
//                 "0 1s" -> AddTab -> "0 1 2s"
//   DeleteTab(i)  when tab i was selected, selects the tab that now stands at i (its right
//                 neighbour), else the one before it (its left neighbour), else none; a tab
//                 that was not selected leaves the selected tab selected (its index may
//                 shift, which is no new selection):
//                 "0 1s 2" -> DeleteTab(1) -> "0 2s"     "0 1 2s" -> DeleteTab(2) -> "0 1s"
//                 "0 1s 2" -> DeleteTab(0) -> "1s 2"     an index without a tab changes nothing
//   MoveSelectedTab(t)  the selected tab lands at index t, the others keep their order:
//                 "0s 1 2 3 4" -> MoveSelectedTab(3) -> "1 2 3 0s 4"
//                 "0 1 2 3 4s" -> MoveSelectedTab(1) -> "0 4s 1 2 3"
//   ClearTabs     removes every tab; nothing is selected and no tab counts as newly selected.
// Ids are 0, 1, 2... in the order of AddTab and are never reused by one model.
//
// One notification per change, sent after the model is consistent again; a call that
// changes nothing sends nothing (SelectTab always counts: selecting the selected tab again
// is a selection, and the owner may want to show that tab again).
// GUI-thread use only, like the control that owns it; the listener may call back into the
// model.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chrome/DpiScale.h"

namespace qel {

// Width of a text in the strip's font, in pixels.
using TextWidthFn = std::function<int(std::u16string_view)>;

struct TabStripTab {
  int id = -1;
  std::u16string caption;          // shown; FitCaptions may shorten it with "..."
  std::u16string originalCaption;  // the full text last given through SetCaption or AddTab
  int imageIndex = -1;             // into the strip's images; -1 for none
  bool filtered = false;           // tints the tab
  bool locked = false;             // a lock at the caption's left, which the width counts
  bool unavailable = false;        // its folder cannot be reached: the caption is greyed
  bool renamed = false;            // the caption is the user's name, not the folder's
  void* host = nullptr;            // the owner's object for this tab; never touched here
  int width = 0;                   // MeasureCaption(caption): the tab's full width
};

struct TabStripChange {
  enum class Kind {
    kInserted,       // index: the new tab
    kRemoved,        // index: where the tab stood; tabId: its id
    kMoved,          // fromIndex -> index
    kCleared,
    kSelected,       // index: the selected tab
    kTabChanged,     // index: caption, image, filtered mark or host of one tab
    kLayoutChanged,  // shown captions or widths changed (fitting, icons, close buttons, width)
    kUpdateEnded,    // the outermost EndUpdate: repaint now
  };
  Kind kind = Kind::kLayoutChanged;
  int index = -1;
  int fromIndex = -1;
  int tabId = -1;
  // Selection before and after the change, as index and id (-1 for none).
  int oldSelected = -1;
  int oldSelectedId = -1;
  int newSelected = -1;
  int newSelectedId = -1;
  // A tab became selected through this change (AddTab, SelectTab, DeleteTab of the
  // selected tab with a neighbour left): the strip's OnChange fires once for it.
  bool tabSelected = false;
};

class TabStripModel {
 public:
  using Listener = std::function<void(const TabStripChange&)>;

  TabStripModel() = default;
  TabStripModel(const TabStripModel&) = delete;
  TabStripModel& operator=(const TabStripModel&) = delete;

  void SetListener(Listener listener) { listener_ = std::move(listener); }
  // Supplied by the control; without it every text measures 0.
  void SetTextWidth(TextWidthFn textWidth) { textWidth_ = std::move(textWidth); }

  // --- Tabs ---
  int AddTab(std::u16string_view caption, int imageIndex = -1, void* host = nullptr);  // returns its index
  void DeleteTab(int index);
  void ClearTabs();
  void MoveSelectedTab(int targetIndex);
  void SelectTab(int index);

  int TabCount() const { return static_cast<int>(tabs_.size()); }
  // The id the next AddTab gives.
  int NextId() const { return nextId_; }
  const TabStripTab* TabAt(int index) const;
  int IndexOfId(int id) const;  // -1 when absent
  int IndexOfHost(const void* host) const;
  int SelectedIndex() const { return selected_; }
  const TabStripTab* SelectedTab() const { return TabAt(selected_); }

  // A different caption sets caption and original caption, sizes the tab and fits the row
  // again; the same text as the shown caption does nothing.
  void SetCaption(int index, std::u16string_view caption);
  // Sizes the tab; no fitting, so the row may overflow until the next FitCaptions.
  void SetImageIndex(int index, int imageIndex);
  void SetFiltered(int index, bool filtered);
  // Sizes the tab, like SetImageIndex.
  void SetLocked(int index, bool locked);
  void SetUnavailable(int index, bool unavailable);
  void SetRenamed(int index, bool renamed);
  void SetHost(int index, void* host);

  // --- Strip properties that decide widths ---
  bool ShowIcons() const { return showIcons_; }
  bool ShowCloseButtons() const { return showCloseButtons_; }
  void SetShowIcons(bool show);
  void SetShowCloseButtons(bool show);
  // Whether the strip has an image list: icons take room only then.
  void SetHasImages(bool hasImages);
  int ClientWidth() const { return clientWidth_; }
  void SetClientWidth(int width);
  // The DPI the strip draws at: the rooms below are 96-DPI sizes scaled to it. Measures
  // every tab again and fits (the owner sets the font of that DPI first).
  DpiScale Scale() const { return scale_; }
  void SetScale(DpiScale scale);
  // Measures every tab again after the font changed, then fits.
  void RemeasureTabs();
  // The close buttons show only while more than one tab exists.
  bool CloseButtonsVisible() const { return showCloseButtons_ && tabs_.size() > 1; }

  // --- Fitting and layout ---
  // Full width of tab `index` when it shows `text`: 2 for an empty text, else the text's
  // width plus 12; plus 20 for an icon (image index >= 0, images present, icons shown);
  // plus 18 for a close button (shown by the strip's setting, whatever the tab count).
  // The numbers are those of 96 DPI, scaled.
  int MeasureCaption(int index, std::u16string_view text) const;
  // Shortens or restores shown captions so that the row fits into the client width less
  // 5 (scaled). Does nothing while layout is suspended or the strip is empty.
  void FitCaptions();
  bool LayoutSuspended() const { return layoutSuspended_; }
  // Bulk loaders suspend fitting while they add many tabs and fit once at the end.
  void SetLayoutSuspended(bool suspended) { layoutSuspended_ = suspended; }
  // Tabs form a gapless row in list order starting at 0.
  int TabLeft(int index) const;
  int RowWidth() const { return TabLeft(TabCount()); }

  // --- Drawing suspension, nestable ---
  void BeginUpdate() { ++updateRef_; }
  void EndUpdate();
  int UpdateRef() const { return updateRef_; }

 private:
  struct Selection {
    int index;
    int id;
  };
  Selection CurrentSelection() const;
  TabStripChange MakeChange(TabStripChange::Kind kind, int index, Selection before) const;
  void Notify(const TabStripChange& change);
  bool ValidIndex(int index) const { return index >= 0 && index < TabCount(); }
  int TextWidth(std::u16string_view text) const { return textWidth_ ? textWidth_(text) : 0; }
  // Shows `text` on tab `index` and sizes the tab; true when caption or width changed.
  bool SetDisplayCaption(int index, const std::u16string& text);
  // FitCaptions without notification; true when anything changed.
  bool Fit();
  bool RemeasureAll();
  void RelayoutAndNotify();

  std::vector<TabStripTab> tabs_;
  int selected_ = -1;
  int nextId_ = 0;
  Listener listener_;
  TextWidthFn textWidth_;
  bool showIcons_ = true;
  bool showCloseButtons_ = true;
  bool hasImages_ = false;
  int clientWidth_ = 200;
  DpiScale scale_;
  bool layoutSuspended_ = false;
  int updateRef_ = 0;
};

// The caption a tab of `limit` pixels shows for `original`: the longest prefix of n
// characters (n from length - 3 down to 5), blanks trimmed, followed by "...", whose
// measure fits the limit; the 5-character form when none fits. Captions of fewer than 8
// characters come back whole.
std::u16string ShortenCaption(std::u16string_view original, int limit,
                              const std::function<int(std::u16string_view)>& measure);

}  // namespace qel
