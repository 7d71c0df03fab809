// The file label's shortening of a long path. Input: a byte for the direction, a byte
// for the width, a byte per character class for its width in pixels, then the path and,
// on the next line, the separator (a backslash when there is no second line). The label
// shows the whole text when it fits, else a text that fits, or at the least the last
// part; and it always ends with that last part.
#include "FuzzInput.h"
#include "shell/FileLabelText.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::Bytes(data, size);
  auto direction = (fuzz::TakeByte(input) & 1) ? FileLabelDirection::drFromRight : FileLabelDirection::drFromLeft;
  int width = fuzz::TakeByte(input) * 4;
  int classWidth[8];
  for (int& w : classWidth) w = fuzz::TakeByte(input) % 16;
  std::vector<std::u16string> parts = fuzz::Lines(input);
  const std::u16string& path = parts[0];
  std::u16string separator = parts.size() > 1 ? parts[1] : u"\\";
  int calls = 0;
  TextWidth measure = [&](std::u16string_view text) {
    ++calls;
    int sum = 0;
    for (char16_t c : text) sum += classWidth[c % 8];
    return sum;
  };
  std::u16string shown = ShortenFileLabel(path, separator, direction, width, measure);
  if (measure(path) <= width) {
    FUZZ_CHECK(shown == path);
    return 0;
  }
  // The last part: after the last separator found reading from the left (a separator
  // such as "--" in "a---b" leaves "-b").
  std::u16string last = path;
  for (size_t at = 0; !separator.empty() && (at = last.find(separator)) != std::u16string::npos;)
    last = last.substr(at + separator.size());
  FUZZ_CHECK(shown.size() >= last.size() && shown.compare(shown.size() - last.size(), last.size(), last) == 0);
  FUZZ_CHECK(shown == last || measure(shown) <= width);
  // Each part is tried once at most: the work grows with the parts, not faster.
  FUZZ_CHECK(static_cast<size_t>(calls) <= path.size() + 8);
  return 0;
}
