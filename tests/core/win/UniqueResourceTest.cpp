/*
 * Checks that the owner closes its value exactly once. CountingTraits stands in for a real handle
 * and records each close, in order, in g_closed, which the tests clear first because they share
 * it.
 */
#include "win/UniqueResource.h"

#include <gtest/gtest.h>

#include <vector>

namespace qel {
namespace {

std::vector<int> g_closed;

struct CountingTraits {
  using Type = int;
  static Type Invalid() { return -1; }
  static void Close(Type v) { g_closed.push_back(v); }
};
using Owner = UniqueResource<CountingTraits>;

TEST(UniqueResource, ClosesExactlyOnceAcrossMovesAndResets) {
  g_closed.clear();
  {
    Owner a(1);
    Owner b(std::move(a));
    // A moved-from owner is empty, so its destructor adds nothing to the list.
    EXPECT_FALSE(a);
    EXPECT_EQ(b.get(), 1);
    Owner c(2);
    c = std::move(b);  // closes 2, takes 1
    EXPECT_EQ(g_closed, (std::vector<int>{2}));
    c.reset(3);  // closes 1
    *c.put() = 4;  // closes 3, then holds 4
  }
  // The final 4 comes from c's destructor at the end of the block.
  EXPECT_EQ(g_closed, (std::vector<int>{2, 1, 3, 4}));
}

TEST(UniqueResource, ReleaseGivesUpWithoutClosing) {
  g_closed.clear();
  {
    Owner a(5);
    EXPECT_EQ(a.release(), 5);
  }
  EXPECT_TRUE(g_closed.empty());
}

}  // namespace
}  // namespace qel
