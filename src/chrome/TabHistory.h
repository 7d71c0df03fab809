#pragma once
// One tab's way so far: the place it shows, the places it came from (back) and the ones it
// went back from (forward), each at most kLimit long, nearest first.
//
// Two logs know the way. The tab's browser keeps its own, which the browser walks fastest
// and which is the one Back and Forward use while it has the step; this one also knows the
// steps the browser does not (a tab restored after a restart, a browser remade or freed).
// The history counts how many steps next to the current place the browser's log holds
// the same as this one, and plans each move by it:
//   A -> B -> C (one browser)           back "B A", browser knows 2 back
//   restored on B with back "A"          browser knows 0: Back goes to A by its folder
//   Back by its folder, then -> D        browser knows 1 back (B's jump left its own log
//                                        unlike this one, but D's arrival pushed B on both)
// Arrivals say how they came (a new place, one step through the browser's log, a jump to a
// place of this history); the caller tells a planned arrival only when it is the place
// asked for, and an arrival planned for a place beyond the lists counts as a new place
// (the browser's steps are trusted no more then).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qel {

struct HistoryPlace {
  // Item ID list bytes, terminator included.
  std::string folder;
  // The tab's view mode while it showed the place.
  int viewMode = 0;
  friend bool operator==(const HistoryPlace&, const HistoryPlace&) = default;
};

class TabHistory {
 public:
  static constexpr size_t kLimit = 50;

  // How a tab should take a move of `steps` (negative back, positive forward).
  enum class Route {
    kNone,        // no place that far
    kBrowserLog,  // one step the browser's own log knows
    kJump,        // browse to Target() by its folder
  };
  Route Plan(int steps) const;
  // The place `steps` away; none beyond either end or at 0 without a current place.
  std::optional<HistoryPlace> Target(int steps) const;

  enum class Arrival {
    kNew,         // anything not taken from this history
    kBrowserLog,  // a step of `steps` through the browser's log
    kJump,        // a jump of `steps` to a place of this history
  };
  // The browser arrived at `place`. A new place that is the current one again changes
  // nothing but the browser's trust (its log may hold it twice).
  void Arrived(const HistoryPlace& place, Arrival how = Arrival::kNew, int steps = 0);
  // A new browser with an empty log, or none.
  void BrowserReset();
  // The tab's view mode changed while it shows the current place.
  void SetCurrentViewMode(int viewMode);

  const std::optional<HistoryPlace>& Current() const { return current_; }
  const std::vector<HistoryPlace>& Back() const { return back_; }
  const std::vector<HistoryPlace>& Forward() const { return forward_; }
  int BrowserBack() const { return browserBack_; }
  int BrowserForward() const { return browserForward_; }

  // A history read back from storage or copied for another tab: its lists, cut to the
  // limit (the nearest kept); no browser knows any of it yet. Without a current place the
  // first arrival is taken as it.
  static TabHistory FromLists(std::optional<HistoryPlace> current, std::vector<HistoryPlace> back,
                              std::vector<HistoryPlace> forward);
  // The lists for another tab, whose browser knows none of them; its first arrival
  // becomes the place between them.
  TabHistory Copy() const { return FromLists(std::nullopt, back_, forward_); }
  bool Empty() const { return back_.empty() && forward_.empty(); }

  friend bool operator==(const TabHistory& a, const TabHistory& b) {
    return a.current_ == b.current_ && a.back_ == b.back_ && a.forward_ == b.forward_;
  }

 private:
  void Visit(const HistoryPlace& place);
  bool MoveBy(int steps);
  void Distrust() { browserBack_ = browserForward_ = 0; }

  std::optional<HistoryPlace> current_;
  std::vector<HistoryPlace> back_;
  std::vector<HistoryPlace> forward_;
  // Steps next to the current place that the browser's log holds as this one does.
  int browserBack_ = 0;
  int browserForward_ = 0;
  // Whether the browser has arrived anywhere since it was made.
  bool browserArrived_ = false;
};

}  // namespace qel
