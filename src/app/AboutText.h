#pragma once
// The texts of the About box.
#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

inline constexpr std::u16string_view kAboutProgramName = u"Qel Explorer";
inline constexpr std::u16string_view kAboutDescription =
    u"A tabbed file-browser window: each tab holds a folder of the shell's own view, with "
    u"favourites, folder history, view filters, tabsets and sessions around it.";

// The version line from a version resource's four numbers: "Version 1.2.3", with the
// fourth number only when it is not 0 ("Version 1.2.3.4").
std::u16string AboutVersionLine(uint16_t major, uint16_t minor, uint16_t patch, uint16_t build);

}  // namespace qel
