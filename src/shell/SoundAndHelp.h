#pragma once
// The navigation sound of the user's sound scheme and the program's help file. Both load
// their libraries when first used, never at start-up.
#include <string>

namespace qel {

// The file the user's sound scheme plays for a navigation; empty when there is none.
std::wstring LoadNavigationSound();
// Plays the file asynchronously; nothing for an empty name.
void PlayNavigationSound(const std::wstring& file);
void ShowHelpTopic(const std::wstring& topic);

}  // namespace qel
