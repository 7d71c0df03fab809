/*
 * Turns a drawn caption into the name and shortcut a screen reader gets, in one pass that takes
 * each drawn mark together with the character after it.
 */
#include "chrome/SpokenCaption.h"

namespace qel {

namespace {

char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

}  // namespace

SpokenCaption SpokenCaptionOf(std::u16string_view caption, AccessKeyMarks marks) {
  SpokenCaption spoken;
  char16_t key = 0;
  for (size_t i = 0; i < caption.size(); ++i) {
    const char16_t c = caption[i];
    if (c == u'&' && marks == AccessKeyMarks::kDrawn) {
      // A mark at the very end marks nothing and shows nothing.
      if (i + 1 == caption.size()) break;
      const char16_t next = caption[++i];
      // Only the first marked character becomes the key: "&Save && E&xit" gives "Save & Exit" with
      // "Alt+S".
      if (next != u'&' && key == 0) key = next;
      spoken.name += next;
      continue;
    }
    spoken.name += c;
  }
  const size_t first = spoken.name.find_first_not_of(u' ');
  spoken.name.erase(0, first == std::u16string::npos ? spoken.name.size() : first);
  // A marked blank gives no shortcut.
  if (key != 0 && key != u' ') spoken.keyboardShortcut = std::u16string(u"Alt+") + UpperAscii(key);
  return spoken;
}

}  // namespace qel
