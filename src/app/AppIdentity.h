#pragma once
// The program's identity on the task bar. The windows of every process and the Start menu
// shortcut the installer makes carry the same ID, so the task bar groups them as one
// program and pins the shortcut rather than a bare executable.
#include <string_view>

namespace qel {

inline constexpr std::u16string_view kAppUserModelId = u"Qel.QelExplorer";

// Gives the process the ID above. Windows before 7 have no such ID: false there.
bool UseOwnAppUserModelId();

}  // namespace qel
