/*
 * Carries a strip of images from a resource through DecodePng and a DIB section into an image
 * list. A failure at any step returns an empty owner, and the bitmap is freed on the way out
 * because the list keeps its own copy.
 */
#include "win/PngImageList.h"

#include <cstring>
#include <span>

#include "win/Handles.h"
#include "win/PngImage.h"

namespace qel {

unique_himagelist LoadPngImageList(const wchar_t* name, int size) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(module, name, RT_RCDATA);
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  auto image = DecodePng(std::span(static_cast<const uint8_t*>(bytes), SizeofResource(module, resource)));
  // With size 16, a 64 by 16 strip passes and a 60 by 16 one is refused. A decoded height is never
  // 0, so a size of 0 fails before the modulo divides by it.
  if (!image || image->height != static_cast<uint32_t>(size) || image->width % static_cast<uint32_t>(size) != 0)
    return {};

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(image->width);
  info.bmiHeader.biHeight = -static_cast<LONG>(image->height);  // top-down, as decoded
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  unique_hbitmap strip(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  if (!strip) return {};
  // Rows of 32-bit pixels need no padding, so the decoded buffer matches the bitmap's layout byte
  // for byte.
  std::memcpy(pixels, image->bgra.data(), image->bgra.size());

  int count = static_cast<int>(image->width) / size;
  unique_himagelist list(ImageList_Create(size, size, ILC_COLOR32, count, 4));
  if (list && ImageList_Add(list.get(), strip.get(), nullptr) < 0) return {};
  return list;
}

}  // namespace qel
