#include "shell/SystemImages.h"

#include <objbase.h>
#include <shellapi.h>

#include <future>

namespace qel {
namespace {

HIMAGELIST BuildSmallImages() {
  SHFILEINFOW info{};
  return reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

std::future<HIMAGELIST>& WarmUp() {
  static std::future<HIMAGELIST> warmUp;
  return warmUp;
}

}  // namespace

void WarmUpSystemImages() {
  if (WarmUp().valid()) return;
  try {
    WarmUp() = std::async(std::launch::async, [] {
      // Icon handlers of the shell may be COM objects.
      HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
      HIMAGELIST images = BuildSmallImages();
      if (SUCCEEDED(com)) CoUninitialize();
      return images;
    });
  } catch (...) {
    // No thread to spare: the list is built when it is first needed.
  }
}

HIMAGELIST SystemSmallImages() {
  if (WarmUp().valid()) {
    HIMAGELIST images = WarmUp().get();
    if (images) return images;
  }
  return BuildSmallImages();
}

}  // namespace qel
