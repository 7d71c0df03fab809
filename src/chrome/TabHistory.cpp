#include "chrome/TabHistory.h"

#include <algorithm>
#include <cstdlib>

namespace qel {

std::optional<HistoryPlace> TabHistory::Target(int steps) const {
  if (steps == 0) return current_;
  const std::vector<HistoryPlace>& list = steps < 0 ? back_ : forward_;
  size_t index = static_cast<size_t>(std::abs(steps)) - 1;
  if (index >= list.size()) return std::nullopt;
  return list[index];
}

TabHistory::Route TabHistory::Plan(int steps) const {
  if (steps == 0 || !Target(steps)) return Route::kNone;
  if (steps == -1 && browserBack_ > 0) return Route::kBrowserLog;
  if (steps == 1 && browserForward_ > 0) return Route::kBrowserLog;
  return Route::kJump;
}

void TabHistory::Arrived(const HistoryPlace& place, Arrival how, int steps) {
  // The caller has made sure the arrival is the place asked for (the shell's comparison,
  // not the bytes, which carry dates that change); it takes the arrival's bytes.
  bool planned = how != Arrival::kNew && steps != 0 && Target(steps).has_value();
  if (how == Arrival::kBrowserLog && planned && Plan(steps) == Route::kBrowserLog) {
    // One step along both logs: the browser knows one step less ahead and one more behind.
    browserBack_ += steps < 0 ? -1 : 1;
    browserForward_ += steps < 0 ? 1 : -1;
    MoveBy(steps);
    current_ = place;
  } else if (how == Arrival::kJump && planned) {
    MoveBy(steps);
    current_ = place;
    // The browser's log now leads back to where the jump started, not along this history.
    Distrust();
  } else if (current_ && current_->folder == place.folder) {
    current_->viewMode = place.viewMode;
    if (browserArrived_ || how != Arrival::kNew) Distrust();
  } else {
    Visit(place);
    if (how != Arrival::kNew) Distrust();
  }
  browserArrived_ = true;
}

void TabHistory::Visit(const HistoryPlace& place) {
  // A copied or restored history's first arrival is its place, whatever its list's bytes.
  if (!current_) {
    current_ = place;
    Distrust();
    return;
  }
  bool browserHadPlace = browserArrived_ && current_;
  if (current_) {
    back_.insert(back_.begin(), std::move(*current_));
    if (back_.size() > kLimit) back_.resize(kLimit);
  }
  forward_.clear();
  current_ = place;
  browserBack_ = browserHadPlace ? std::min<int>(browserBack_ + 1, static_cast<int>(back_.size())) : 0;
  browserForward_ = 0;
}

bool TabHistory::MoveBy(int steps) {
  std::optional<HistoryPlace> target = Target(steps);
  if (!target || !current_) return false;
  std::vector<HistoryPlace>& from = steps < 0 ? back_ : forward_;
  std::vector<HistoryPlace>& to = steps < 0 ? forward_ : back_;
  size_t count = static_cast<size_t>(std::abs(steps));
  // The places passed over and the one left go to the other list, nearest first.
  to.insert(to.begin(), std::move(*current_));
  for (size_t i = 0; i + 1 < count; ++i) to.insert(to.begin(), std::move(from[i]));
  from.erase(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(count));
  if (to.size() > kLimit) to.resize(kLimit);
  current_ = std::move(*target);
  browserBack_ = std::min<int>(browserBack_, static_cast<int>(back_.size()));
  browserForward_ = std::min<int>(browserForward_, static_cast<int>(forward_.size()));
  return true;
}

void TabHistory::BrowserReset() {
  Distrust();
  browserArrived_ = false;
}

void TabHistory::SetCurrentViewMode(int viewMode) {
  if (current_) current_->viewMode = viewMode;
}

TabHistory TabHistory::FromLists(std::optional<HistoryPlace> current, std::vector<HistoryPlace> back,
                                 std::vector<HistoryPlace> forward) {
  TabHistory history;
  history.current_ = std::move(current);
  history.back_ = std::move(back);
  history.forward_ = std::move(forward);
  if (history.back_.size() > kLimit) history.back_.resize(kLimit);
  if (history.forward_.size() > kLimit) history.forward_.resize(kLimit);
  return history;
}

}  // namespace qel
