#include "shell/Icons.h"

#include <shellapi.h>
#include <commoncontrols.h>

#include "win/Dpi.h"

namespace qel {
namespace {

// IID_IImageList, which mingw's uuid library lacks.
constexpr IID kImageListId = {0x46EB5926, 0x582E, 0x4017, {0x9F, 0xDF, 0xE8, 0x99, 0x8D, 0xAA, 0x09, 0x50}};

}  // namespace

HIMAGELIST SmallSystemImageList() {
  // A name with the folder attribute asks nothing of the disk.
  SHFILEINFOW info{};
  return reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info),
                                                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

HIMAGELIST SystemImageListFor(int dpi) {
  HIMAGELIST small = SmallSystemImageList();
  const int wanted = SmallIconSide(dpi);
  int side = 0;
  if (!small || !ImageList_GetIconSize(small, &side, &side) || side == wanted) return small;
  const int list = wanted == 32 ? SHIL_LARGE : wanted == 48 ? SHIL_EXTRALARGE : -1;
  IImageList* images = nullptr;
  if (list < 0 || FAILED(SHGetImageList(list, kImageListId, reinterpret_cast<void**>(&images)))) return small;
  // The shell keeps the list for the process's life, as it does the small one.
  return reinterpret_cast<HIMAGELIST>(images);
}

int SmallIconIndex(LPCITEMIDLIST pidl) {
  if (!pidl) return -1;
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof(info),
                      SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
    return -1;
  return info.iIcon;
}

int SmallIconIndex(const std::wstring& path, DWORD attributes, UINT extraFlags) {
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(path.c_str(), attributes, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON | extraFlags))
    return -1;
  return info.iIcon;
}

}  // namespace qel
