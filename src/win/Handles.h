#pragma once
// Owners for the platform's handles. Closing keeps the thread's last error, so a
// failing call's GetLastError survives the clean-up of what it touched.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include "win/UniqueResource.h"

namespace qel {

namespace detail {
struct LastErrorKeeper {
  DWORD saved = GetLastError();
  ~LastErrorKeeper() { SetLastError(saved); }
};

struct HandleTraits {
  using Type = HANDLE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { LastErrorKeeper keep; CloseHandle(h); }
};
struct FileHandleTraits {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) { LastErrorKeeper keep; CloseHandle(h); }
};
struct FindHandleTraits {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) { LastErrorKeeper keep; FindClose(h); }
};
struct HkeyTraits {
  using Type = HKEY;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { LastErrorKeeper keep; RegCloseKey(h); }
};
struct ModuleTraits {
  using Type = HMODULE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { LastErrorKeeper keep; FreeLibrary(h); }
};
struct MenuTraits {
  using Type = HMENU;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { LastErrorKeeper keep; DestroyMenu(h); }
};
template <typename T>
struct GdiTraits {
  using Type = T;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { LastErrorKeeper keep; DeleteObject(h); }
};
struct IconTraits {
  using Type = HICON;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { LastErrorKeeper keep; DestroyIcon(h); }
};
struct ImageListTraits {
  using Type = HIMAGELIST;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { LastErrorKeeper keep; ImageList_Destroy(h); }
};
struct GlobalTraits {
  using Type = HGLOBAL;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { LastErrorKeeper keep; GlobalFree(h); }
};
struct PidlTraits {
  using Type = LPITEMIDLIST;
  static Type Invalid() { return nullptr; }
  static void Close(Type p) { LastErrorKeeper keep; CoTaskMemFree(p); }
};
}  // namespace detail

using unique_handle = UniqueResource<detail::HandleTraits>;
using unique_file = UniqueResource<detail::FileHandleTraits>;
using unique_find = UniqueResource<detail::FindHandleTraits>;
using unique_hkey = UniqueResource<detail::HkeyTraits>;
using unique_module = UniqueResource<detail::ModuleTraits>;
using unique_hmenu = UniqueResource<detail::MenuTraits>;
using unique_hfont = UniqueResource<detail::GdiTraits<HFONT>>;
using unique_hbrush = UniqueResource<detail::GdiTraits<HBRUSH>>;
using unique_hbitmap = UniqueResource<detail::GdiTraits<HBITMAP>>;
using unique_hpen = UniqueResource<detail::GdiTraits<HPEN>>;
// Icons made for the program alone; a shared icon (LR_SHARED) belongs to the system
// and is never put in one.
using unique_hicon = UniqueResource<detail::IconTraits>;
// An image list the program made; the system's shared image list is never put in one.
using unique_himagelist = UniqueResource<detail::ImageListTraits>;
// A global memory block until someone takes it over (the clipboard, with release()).
using unique_hglobal = UniqueResource<detail::GlobalTraits>;
// An item ID list in shell memory (CoTaskMem).
using unique_pidl = UniqueResource<detail::PidlTraits>;

}  // namespace qel
