#pragma once
// Which Windows the program runs on, as major and minor version numbers. Windows 7 is
// 6.1 and Windows 8 is 6.2; Windows 10 and 11 report 10.0 to a program whose manifest
// declares them (ours does), so a later major version passes every threshold.
#include <cstdint>

namespace qel {

struct WindowsVersion {
  uint32_t major = 0;
  uint32_t minor = 0;
};

// (major, minor) at least (6, 1).
bool IsWin7OrLater(WindowsVersion v);
// (major, minor) at least (6, 2).
bool IsWin8OrLater(WindowsVersion v);

}  // namespace qel
