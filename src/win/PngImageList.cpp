#include "win/PngImageList.h"

#include <cstring>
#include <span>

#include "win/Handles.h"
#include "win/PngImage.h"

namespace qel {

unique_himagelist LoadPngImageList(const wchar_t* name, int size, int cell) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(module, name, RT_RCDATA);
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes || size <= 0) return {};
  auto image = DecodePng(std::span(static_cast<const uint8_t*>(bytes), SizeofResource(module, resource)));
  if (!image || image->height != static_cast<uint32_t>(size) || image->width % static_cast<uint32_t>(size) != 0)
    return {};
  if (cell < size) cell = size;

  const int count = static_cast<int>(image->width) / size;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = count * cell;
  info.bmiHeader.biHeight = -cell;  // top-down, as decoded
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  unique_hbitmap strip(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  if (!strip) return {};
  if (cell == size) {
    std::memcpy(pixels, image->bgra.data(), image->bgra.size());
  } else {
    // Transparent cells, each image's rows copied into the middle of its own.
    std::memset(pixels, 0, static_cast<size_t>(count) * cell * cell * 4);
    const int inset = (cell - size) / 2;
    auto* target = static_cast<uint8_t*>(pixels);
    const size_t sourceStride = static_cast<size_t>(image->width) * 4;
    const size_t targetStride = static_cast<size_t>(count) * cell * 4;
    for (int i = 0; i < count; ++i)
      for (int row = 0; row < size; ++row)
        std::memcpy(target + (row + inset) * targetStride + (static_cast<size_t>(i) * cell + inset) * 4,
                    image->bgra.data() + row * sourceStride + static_cast<size_t>(i) * size * 4,
                    static_cast<size_t>(size) * 4);
  }

  unique_himagelist list(ImageList_Create(cell, cell, ILC_COLOR32, count, 4));
  if (list && ImageList_Add(list.get(), strip.get(), nullptr) < 0) return {};
  return list;
}

}  // namespace qel
