#pragma once
// Small icons from the system image list, by index. The list is the shell's own, shared
// by every caller and never destroyed.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>

namespace qel {

HIMAGELIST SmallSystemImageList();
// The system list whose icons have the small-icon size of `dpi`: the small list at the
// system DPI, the large or extra large one where a window's DPI asks for their size (32
// and 48 at a system DPI of 96), else the small one.
HIMAGELIST SystemImageListFor(int dpi);
// The small icon of an item, or of a path (with the shell's attributes and extra SHGFI_
// flags, e.g. SHGFI_USEFILEATTRIBUTES for a path that need not exist); -1 when the shell
// gives none.
int SmallIconIndex(LPCITEMIDLIST pidl);
int SmallIconIndex(const std::wstring& path, DWORD attributes = 0, UINT extraFlags = 0);

}  // namespace qel
