/*
 * Remembers which Win keys are down and whether an E was swallowed, so the answer to each E
 * depends on the keys before it.
 */
#include "app/KeyboardHookRules.h"

namespace qel {

HookKeyAction WinEChord::OnKey(uint32_t virtualKey, bool down) {
  switch (virtualKey) {
    case kVkLeftWin: leftWin_ = down; return HookKeyAction::Pass;
    case kVkRightWin: rightWin_ = down; return HookKeyAction::Pass;
    case kVkE:
      if (!down) {
        if (!eSwallowed_) return HookKeyAction::Pass;
        eSwallowed_ = false;
        return HookKeyAction::Swallow;
      }
      // Tested before the Win keys, so an E still held after Win is released stays swallowed.
      if (eSwallowed_) return HookKeyAction::Swallow;  // auto-repeat of a held chord
      if (!leftWin_ && !rightWin_) return HookKeyAction::Pass;
      eSwallowed_ = true;
      return HookKeyAction::SwallowAndOpen;
    default: return HookKeyAction::Pass;
  }
}

}  // namespace qel
