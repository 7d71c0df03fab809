#pragma once
// When a tab's folder counts as offline rather than gone: the folder cannot be opened and
// neither can the drive or share it lies on (a removed disk, a share not connected). A
// folder gone from a drive that is there is gone; its tab is dropped or moves up as
// before. An offline tab is looked at again after a growing interval.
#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

// "C:\" for a path on a drive, "\\server\share\" for a network path; empty for anything
// else (a shell folder's parsing name, a relative path, a server without a share).
std::u16string PathRoot(std::u16string_view path);
bool IsNetworkPath(std::u16string_view path);

inline constexpr uint32_t kFirstRetryMs = 1000;
inline constexpr uint32_t kLongestRetryMs = 30000;
// The wait before the next look after one of `previousMs` (0: none yet): doubling from
// one second to thirty.
uint32_t NextRetryMs(uint32_t previousMs);

}  // namespace qel
