#pragma once
// The stacking order of a window's explorer hosts: the most recently shown first. A new
// host is on top, showing a host brings it to the top, and operations that close several
// tabs walk this order from the top down. Holds keys only; it owns nothing.
#include <algorithm>
#include <vector>

namespace qel {

template <typename Key>
class StackingOrder {
 public:
  // Adds the key on top, or moves it there when it is already held.
  void BringToTop(const Key& key) {
    Remove(key);
    keys_.insert(keys_.begin(), key);
  }
  void Remove(const Key& key) { std::erase(keys_, key); }
  // Top first; a copy, so the caller may remove keys while walking it.
  std::vector<Key> TopFirst() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  const Key* Top() const { return keys_.empty() ? nullptr : &keys_.front(); }

 private:
  std::vector<Key> keys_;
};

}  // namespace qel
