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
  auto sideOf = [](HIMAGELIST list) {
    int side = 0;
    return list && ImageList_GetIconSize(list, &side, &side) ? side : 0;
  };
  if (sideOf(small) == wanted) return small;
  // The shell's other lists, sized for the system DPI: the large one (32 at 96 DPI) and
  // the extra large one (48); the shell keeps them for the process's life as it does the
  // small one.
  for (int kind : {SHIL_LARGE, SHIL_EXTRALARGE}) {
    IImageList* images = nullptr;
    if (FAILED(SHGetImageList(kind, kImageListId, reinterpret_cast<void**>(&images))) || !images) continue;
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(images);
    if (sideOf(list) == wanted) return list;
  }
  return small;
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
