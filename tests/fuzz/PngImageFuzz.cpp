// PNG files as the program's image lists decode them: never a read past the file, and an
// image decoded is of a size the header allowed, with four bytes for each pixel, opaque
// when the file has no alpha. Input: the file's bytes.
#include "FuzzInput.h"
#include "win/PngImage.h"

using namespace qel;

namespace {

// The colour type of the last header before the end chunk, as the decoder takes it.
uint8_t ColourType(std::span<const uint8_t> file) {
  uint8_t colourType = 0;
  for (size_t at = 8; file.size() - at >= 12;) {
    uint32_t length = uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 | uint32_t{file[at + 2]} << 8 | file[at + 3];
    if (length > file.size() - at - 12) break;
    std::string_view type(reinterpret_cast<const char*>(file.data() + at + 4), 4);
    if (type == "IEND") break;
    if (type == "IHDR" && length == 13) colourType = file[at + 8 + 9];
    at += 12 + length;
  }
  return colourType;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fuzzer's buffer is exactly `size` long: a read past it is reported.
  std::optional<DecodedImage> image = DecodePng(std::span<const uint8_t>(data, size));
  if (!image) return 0;
  FUZZ_CHECK(image->width >= 1 && image->width <= 4096 && image->height >= 1 && image->height <= 4096);
  FUZZ_CHECK(image->bgra.size() == size_t{image->width} * image->height * 4);
  if (ColourType(std::span<const uint8_t>(data, size)) != 6)
    for (size_t i = 3; i < image->bgra.size(); i += 4) FUZZ_CHECK(image->bgra[i] == 255);
  return 0;
}
