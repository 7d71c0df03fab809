/*
 * The minor number counts only when the major ones are equal, so 10.0 passes 6.2 although its
 * minor is lower.
 */
#include "shell/WindowsVersion.h"

namespace qel {
namespace {

bool AtLeast(WindowsVersion v, uint32_t major, uint32_t minor) {
  return v.major > major || (v.major == major && v.minor >= minor);
}

}  // namespace

bool IsWin7OrLater(WindowsVersion v) { return AtLeast(v, 6, 1); }
bool IsWin8OrLater(WindowsVersion v) { return AtLeast(v, 6, 2); }

}  // namespace qel
