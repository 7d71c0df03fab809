/*
 * Replays key sequences through WinEChord and writes each answer as one letter, so a whole
 * sequence compares as one string. The chord carries state from key to key: the answer to an E
 * depends on the Win keys still held and on whether its press was swallowed.
 */
#include "app/KeyboardHookRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

// One keyboard event. Auto-repeat shows up as further presses with no release between them.
struct Key {
  uint32_t vk;
  bool down;
};
constexpr Key LWinDown{kVkLeftWin, true}, LWinUp{kVkLeftWin, false}, RWinDown{kVkRightWin, true},
    RWinUp{kVkRightWin, false}, EDown{kVkE, true}, EUp{kVkE, false}, FDown{0x46, true}, FUp{0x46, false};

// One letter per key: p pass, s swallow, O swallow and open.
std::string Actions(const std::vector<Key>& keys) {
  // Each sequence gets a fresh chord, so a key left down in one case cannot affect the next.
  WinEChord chord;
  std::string out;
  for (const Key& key : keys) {
    switch (chord.OnKey(key.vk, key.down)) {
      case HookKeyAction::Pass: out += 'p'; break;
      case HookKeyAction::Swallow: out += 's'; break;
      case HookKeyAction::SwallowAndOpen: out += 'O'; break;
    }
  }
  return out;
}

TEST(KeyboardHookRules, WinEOpensOnceAndSwallowsOnlyTheE) {
  // A release follows the fate of its press: in "pOspp"-like orders where Win goes up first, the E
  // release is still swallowed, and the next E passes both ways.
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string actions;
  } cases[] = {
      {"left Win", {LWinDown, EDown, EUp, LWinUp}, "pOsp"},
      {"right Win", {RWinDown, EDown, EUp, RWinUp}, "pOsp"},
      {"E alone", {EDown, EUp}, "pp"},
      {"another letter with Win", {LWinDown, FDown, FUp, LWinUp}, "pppp"},
      {"auto-repeat opens once", {LWinDown, EDown, EDown, EDown, EUp, LWinUp}, "pOsssp"},
      {"Win released first: the E release is still ours", {LWinDown, EDown, LWinUp, EUp, EDown, EUp}, "pOpspp"},
      {"twice in one Win press", {LWinDown, EDown, EUp, EDown, EUp, LWinUp}, "pOsOsp"},
      {"E held before Win", {EDown, LWinDown, EDown, EUp, LWinUp}, "ppOsp"},
      {"one Win of two released", {LWinDown, RWinDown, LWinUp, EDown, EUp, RWinUp}, "pppOsp"},
      {"after Win is released", {LWinDown, LWinUp, EDown, EUp}, "pppp"},
  };
  for (const Case& c : cases) EXPECT_EQ(Actions(c.keys), c.actions) << c.name;
}

}  // namespace
}  // namespace qel
