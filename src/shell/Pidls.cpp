#include "shell/Pidls.h"

#include <shellapi.h>

#include <cstring>
#include <span>

#include "shell/CaseFolding.h"
#include "shell/Files.h"
#include "shell/PathText.h"
#include "win/Text.h"

namespace qel {

using Microsoft::WRL::ComPtr;

namespace {

const uint8_t* Bytes(LPCITEMIDLIST pidl) { return reinterpret_cast<const uint8_t*>(pidl); }

unique_pidl CopyToShellMemory(const uint8_t* bytes, size_t size) {
  void* memory = CoTaskMemAlloc(size);
  if (!memory) return {};
  std::memcpy(memory, bytes, size);
  return unique_pidl(static_cast<LPITEMIDLIST>(memory));
}

bool StartsWithColons(const std::wstring& text) { return text.size() >= 2 && text[0] == L':' && text[1] == L':'; }

}  // namespace

bool FreePidl(LPITEMIDLIST& pidl) {
  if (!pidl) return true;
  ComPtr<IMalloc> allocator;
  if (FAILED(SHGetMalloc(&allocator)) && FAILED(CoGetMalloc(1, &allocator))) return false;
  // 1 is "mine"; 0 and -1 ("cannot tell") leave the block alone rather than free a
  // pointer that may live on the stack or in another heap.
  if (allocator->DidAlloc(pidl) != 1) return false;
  allocator->Free(pidl);
  pidl = nullptr;
  return true;
}

size_t PidlSize(LPCITEMIDLIST pidl) {
  if (!pidl) return 0;
  size_t size = 0;
  for (LPCITEMIDLIST item = pidl; item->mkid.cb != 0; item = NextItemId(item)) size += item->mkid.cb;
  return size + 2;
}

LPCITEMIDLIST NextItemId(LPCITEMIDLIST item) {
  return reinterpret_cast<LPCITEMIDLIST>(Bytes(item) + item->mkid.cb);
}

std::string PidlBytes(LPCITEMIDLIST pidl) {
  if (!pidl) return {};
  return std::string(reinterpret_cast<const char*>(pidl), ILGetSize(pidl));
}

unique_pidl ClonePidl(LPCITEMIDLIST pidl) {
  if (!pidl) return {};
  return CopyToShellMemory(Bytes(pidl), PidlSize(pidl));
}

LPITEMIDLIST ParentPidl(LPITEMIDLIST pidl) {
  if (!pidl || pidl->mkid.cb == 0) return pidl;
  LPCITEMIDLIST last = pidl;
  for (LPCITEMIDLIST item = pidl; item->mkid.cb != 0; item = NextItemId(item)) last = item;
  const_cast<LPITEMIDLIST>(last)->mkid.cb = 0;
  return pidl;
}

std::string PidlToBytes(LPCITEMIDLIST pidl) {
  if (!pidl) return {};
  return std::string(reinterpret_cast<const char*>(pidl), PidlSize(pidl));
}

unique_pidl BytesToPidl(const std::string& bytes) {
  std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // Bytes after the terminator are not part of the list and are not copied.
  std::optional<size_t> size = MeasureItemIdList(view);
  if (!size) return {};
  return CopyToShellMemory(view.data(), *size);
}

ItemIdList ToItemIdList(LPCITEMIDLIST pidl) {
  if (!pidl) return {};
  std::optional<ItemIdList> list = ItemIdList::FromBytes(std::span<const uint8_t>(Bytes(pidl), PidlSize(pidl)));
  return list ? *list : ItemIdList();
}

unique_pidl ToShellPidl(const ItemIdList& list) { return CopyToShellMemory(list.data(), list.size()); }

std::wstring PathFromPidl(LPCITEMIDLIST pidl) {
  if (!pidl) return {};
  wchar_t path[MAX_PATH] = {};
  if (!SHGetPathFromIDListW(pidl, path)) return {};
  std::wstring result(path);
  // Wine answers some virtual folders (Network, Printers) with their "::{...}" name:
  // that is no file-system path.
  if (StartsWithColons(result)) return {};
  return result;
}

std::wstring PathOrParsingName(LPCITEMIDLIST pidl) {
  if (!pidl) return {};
  std::wstring path = PathFromPidl(pidl);
  if (!path.empty()) return path;
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop))) return {};
  STRRET name{};
  if (FAILED(desktop->GetDisplayNameOf(pidl, SHGDN_FORPARSING, &name))) return {};
  return StrRetToText(name, pidl);
}

std::wstring StrRetToText(STRRET& result, LPCITEMIDLIST pidl) {
  switch (result.uType) {
    case STRRET_WSTR: {
      std::wstring text = result.pOleStr ? result.pOleStr : L"";
      CoTaskMemFree(result.pOleStr);
      result.pOleStr = nullptr;
      return text;
    }
    case STRRET_OFFSET:
      if (!pidl) return {};
      return AnsiToWide(reinterpret_cast<const char*>(Bytes(pidl) + result.uOffset));
    case STRRET_CSTR:
      return AnsiToWide(std::string_view(result.cStr, strnlen(result.cStr, sizeof(result.cStr))));
    default:
      return {};
  }
}

std::wstring DisplayNameOf(LPCITEMIDLIST pidl) {
  if (!pidl) return {};
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info),
                      SHGFI_DISPLAYNAME | SHGFI_PIDL))
    return {};
  return ToWide(DriveDisplayName(ToU16(info.szDisplayName)));
}

namespace {

SFGAOF ItemAttributes(LPCITEMIDLIST pidl, SFGAOF wanted) {
  ComPtr<IShellFolder> parent;
  LPCITEMIDLIST child = nullptr;
  if (FAILED(SHBindToParent(pidl, IID_IShellFolder, reinterpret_cast<void**>(parent.GetAddressOf()), &child)))
    return 0;
  SFGAOF attributes = wanted;
  if (FAILED(parent->GetAttributesOf(1, &child, &attributes))) return 0;
  return attributes & wanted;
}

std::wstring ParsingName(LPCITEMIDLIST pidl) {
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop))) return {};
  STRRET name{};
  if (FAILED(desktop->GetDisplayNameOf(pidl, SHGDN_FORPARSING, &name))) return {};
  return StrRetToText(name, pidl);
}

}  // namespace

bool IsFileItem(LPCITEMIDLIST pidl, std::wstring& path) {
  path.clear();
  if (!pidl) return false;
  SFGAOF attributes = ItemAttributes(pidl, SFGAO_FILESYSTEM | SFGAO_FOLDER);
  bool file = (attributes & SFGAO_FILESYSTEM) && !(attributes & SFGAO_FOLDER);
  std::wstring parsingName = ParsingName(pidl);
  if (StartsWithColons(parsingName)) file = false;
  // The shell shows a zip archive as a folder; a non-empty one still opens as a file.
  if (!file && AsciiLower(ExtractFileExt(ToU16(parsingName))) == u".zip" && IsNonEmptyFile(parsingName)) file = true;
  if (file) path = PathFromPidl(pidl);
  return file;
}

std::optional<ParentAndItem> SplitParentAndItem(const std::wstring& path) {
  size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash + 1 == path.size()) return std::nullopt;
  unique_pidl parentPidl = PidlFromPath(path.substr(0, slash + 1));
  if (!parentPidl) return std::nullopt;

  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop))) return std::nullopt;
  ParentAndItem result;
  if (parentPidl.get()->mkid.cb == 0) {
    result.folder = desktop;  // binding the desktop's empty list to itself fails
  } else if (FAILED(desktop->BindToObject(parentPidl.get(), nullptr, IID_IShellFolder,
                                          reinterpret_cast<void**>(result.folder.GetAddressOf())))) {
    return std::nullopt;
  }
  std::wstring name = path.substr(slash + 1);
  if (FAILED(result.folder->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, result.item.put(), nullptr)) ||
      !result.item)
    return std::nullopt;
  return result;
}

unique_pidl PidlFromPath(const std::wstring& text) {
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop))) return {};
  std::wstring mutableText = text;
  unique_pidl pidl;
  if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, mutableText.data(), nullptr, pidl.put(), nullptr))) return {};
  return pidl;
}

}  // namespace qel
