// The fitting of tab captions into the strip. Input: a byte for the client width, a byte
// of strip settings, a byte per character class for its width in pixels, then one caption
// per line (at most 12 tabs). Each caption shown is the tab's own text or a shortened
// form of it: a prefix with "..." that fits its share of the row (the five-character form
// when nothing fits) and never half a surrogate pair.
#include "FuzzInput.h"
#include "chrome/TabStripModel.h"

using namespace qel;

namespace {

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// `shown` is `original` or a shortened form of it.
void CheckShown(const std::u16string& shown, const std::u16string& original) {
  if (shown == original) return;
  FUZZ_CHECK(original.size() >= 8);
  FUZZ_CHECK(shown.size() >= 3 && shown.compare(shown.size() - 3, 3, u"...") == 0);
  std::u16string kept = shown.substr(0, shown.size() - 3);
  size_t at = original.find(kept);
  FUZZ_CHECK(at != std::u16string::npos);
  // Only blanks were trimmed before it, and it does not end inside a surrogate pair.
  for (size_t i = 0; i < at; ++i) FUZZ_CHECK(original[i] <= u' ');
  if (!kept.empty() && IsHigh(kept.back()) && at + kept.size() < original.size())
    FUZZ_CHECK(!IsLow(original[at + kept.size()]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::Bytes(data, size);
  int clientWidth = fuzz::TakeByte(input) * 8 - 64;
  uint8_t settings = fuzz::TakeByte(input);
  int classWidth[8];
  for (int& w : classWidth) w = fuzz::TakeByte(input) % 16;
  auto measure = [classWidth](std::u16string_view text) {
    int sum = 0;
    for (char16_t c : text) sum += classWidth[c % 8];
    return sum;
  };
  std::vector<std::u16string> captions = fuzz::Lines(input);
  if (captions.size() > 12) captions.resize(12);

  // The shortening alone, with the first caption and the client width as the limit.
  std::u16string shortened = ShortenCaption(captions[0], clientWidth, measure);
  CheckShown(shortened, captions[0]);
  if (shortened != captions[0] && shortened.size() > 8) FUZZ_CHECK(measure(shortened) <= clientWidth);

  TabStripModel strip;
  strip.SetTextWidth(measure);
  strip.SetShowIcons(settings & 1);
  strip.SetShowCloseButtons(settings & 2);
  strip.SetHasImages(settings & 4);
  strip.SetLayoutSuspended(settings & 8);
  for (size_t i = 0; i < captions.size(); ++i) strip.AddTab(captions[i], (settings & 16) ? static_cast<int>(i) : -1);
  strip.SetLayoutSuspended(false);
  strip.SetClientWidth(clientWidth);
  strip.FitCaptions();
  for (int i = 0; i < strip.TabCount(); ++i) {
    const TabStripTab* tab = strip.TabAt(i);
    FUZZ_CHECK(tab->originalCaption == captions[i]);
    CheckShown(tab->caption, tab->originalCaption);
    FUZZ_CHECK(tab->width == strip.MeasureCaption(i, tab->caption));
  }
  // A wider strip shows every caption whole once the whole row fits.
  int full = 0;
  for (int i = 0; i < strip.TabCount(); ++i) full += strip.MeasureCaption(i, captions[i]);
  strip.SetClientWidth(full + 5);
  for (int i = 0; i < strip.TabCount(); ++i) FUZZ_CHECK(strip.TabAt(i)->caption == captions[i]);
  // Renaming a tab and closing one fit the row again.
  if (strip.TabCount() > 1) {
    strip.SetClientWidth(clientWidth);
    strip.SetCaption(0, captions.back());
    strip.DeleteTab(strip.TabCount() - 1);
    for (int i = 0; i < strip.TabCount(); ++i) CheckShown(strip.TabAt(i)->caption, strip.TabAt(i)->originalCaption);
  }
  return 0;
}
