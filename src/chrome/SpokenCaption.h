#pragma once
// What a screen reader is told for a caption the program draws: the text as the user
// sees it. A control that draws "&" as an access-key mark (the menu buttons) does not
// show the mark: "&Tabs" reads "Tabs" with the key "Alt+T", and "&&" reads "&". A control
// that draws its caption as it stands (a tab, a crumb) is read as it stands: "Beta &
// Gamma" is "Beta & Gamma" with no key. Leading blanks are never read (the shell names a
// drive " (C:)" here).
#include <string>
#include <string_view>

namespace qel {

enum class AccessKeyMarks { kDrawn, kShown };

struct SpokenCaption {
  std::u16string name;
  std::u16string keyboardShortcut;  // "Alt+T"; empty without an access key
  friend bool operator==(const SpokenCaption&, const SpokenCaption&) = default;
};

// `marks` says how the control draws "&": kDrawn as a mark, kShown as the character.
SpokenCaption SpokenCaptionOf(std::u16string_view caption, AccessKeyMarks marks);

}  // namespace qel
