#pragma once
// What the keyboard hook does with each key: Win+E opens a Qel Explorer window instead of
// the system's file manager. The E press is swallowed while a Win key is down, and so is
// its release and its auto-repeat, so that no window sees a stray "e"; everything else,
// the Win keys included, passes on.
#include <cstdint>

namespace qel {

enum class HookKeyAction { Pass, Swallow, SwallowAndOpen };

inline constexpr uint32_t kVkLeftWin = 0x5B;
inline constexpr uint32_t kVkRightWin = 0x5C;
inline constexpr uint32_t kVkE = 0x45;

class WinEChord {
 public:
  // `virtualKey` as the hook reports it; `down` for a press (or its auto-repeat).
  HookKeyAction OnKey(uint32_t virtualKey, bool down);

 private:
  bool leftWin_ = false;
  bool rightWin_ = false;
  bool eSwallowed_ = false;  // the E press went to us: its repeats and release do too
};

}  // namespace qel
