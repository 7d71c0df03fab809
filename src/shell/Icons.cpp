#include "shell/Icons.h"

#include <shellapi.h>

namespace qel {

HIMAGELIST SmallSystemImageList() {
  // A name with the folder attribute asks nothing of the disk.
  SHFILEINFOW info{};
  return reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info),
                                                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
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
