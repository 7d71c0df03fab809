#include "shell/Helpers.h"

#include <htmlhelp.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cstring>
#include <span>
#include <vector>

#include "shell/PathText.h"
#include "win/ByteOrder.h"
#include "win/StorageMedium.h"
#include "win/TaskDialog.h"
#include "win/Text.h"

#ifndef SND_SYSTEM
#define SND_SYSTEM 0x00200000  // missing from mingw's mmsystem.h
#endif

namespace qel {

using Microsoft::WRL::ComPtr;

namespace {

const uint8_t* Bytes(LPCITEMIDLIST pidl) { return reinterpret_cast<const uint8_t*>(pidl); }

// The block has to come from the COM task allocator, the one the shell uses for item ID lists.
// When memory runs out the result is empty.
unique_pidl CopyToShellMemory(const uint8_t* bytes, size_t size) {
  void* memory = CoTaskMemAlloc(size);
  if (!memory) return {};
  std::memcpy(memory, bytes, size);
  return unique_pidl(static_cast<LPITEMIDLIST>(memory));
}

bool StartsWithColons(const std::wstring& text) { return text.size() >= 2 && text[0] == L':' && text[1] == L':'; }

}  // namespace

// --- Windows version and process ---

WindowsVersion GetWindowsVersion() {
  // The structure's first field is its own size, which the call checks; the other fields start at
  // zero.
  OSVERSIONINFOW info{sizeof(info)};
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  if (!GetVersionExW(&info)) return {};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  return {static_cast<uint32_t>(info.dwMajorVersion), static_cast<uint32_t>(info.dwMinorVersion)};
}

bool IsWin7OrLater() { return IsWin7OrLater(GetWindowsVersion()); }
bool IsWin8OrLater() { return IsWin8OrLater(GetWindowsVersion()); }

// IsWow64Process is looked up at run time, so a system without it simply gives false.
// GetModuleHandleW adds no reference to kernel32, hence there is nothing to release.
bool IsWow64() {
  using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto fn = kernel ? reinterpret_cast<IsWow64ProcessFn>(
                         reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")))
                   : nullptr;
  BOOL wow64 = FALSE;
  return fn && fn(GetCurrentProcess(), &wow64) && wow64;
}

// Changes the key state table of the calling thread, not the keyboard: code on this thread that
// asks GetKeyState next sees Shift and Ctrl as up, even if they are held down.
void ReleaseShiftCtrl() {
  BYTE state[256];
  if (!GetKeyboardState(state)) return;
  state[VK_SHIFT] = 0;
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
}

void RunCommandLine(const std::wstring& commandLine) {
  // CreateProcessW may write into its command line, so it gets a terminated copy of its own.
  std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back(L'\0');
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS,
                     nullptr, nullptr, &si, &pi)) {
    // Nothing waits for the new process; closing the handles does not end it but lets the system
    // drop its records once it exits.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}

// --- Item ID lists in shell memory ---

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

// Adds up the cb of the items and 2 bytes for the terminator, an item whose cb is 0. Items of 20
// and 30 bytes give 52; the desktop's empty list gives 2. The walk has no other bound, so pidl
// must be terminated; BytesToPidl measures stored bytes with their length in hand instead.
size_t PidlSize(LPCITEMIDLIST pidl) {
  if (!pidl) return 0;
  size_t size = 0;
  for (LPCITEMIDLIST item = pidl; item->mkid.cb != 0; item = NextItemId(item)) size += item->mkid.cb;
  return size + 2;
}

// Must not be used to step past the terminator: with a cb of 0 it returns the same address.
LPCITEMIDLIST NextItemId(LPCITEMIDLIST item) {
  return reinterpret_cast<LPCITEMIDLIST>(Bytes(item) + item->mkid.cb);
}

// Gives the same bytes as PidlToBytes for a well-formed list, terminator included, but lets the
// shell's ILGetSize measure it.
std::string PidlBytes(LPCITEMIDLIST pidl) {
  if (!pidl) return {};
  return std::string(reinterpret_cast<const char*>(pidl), ILGetSize(pidl));
}

unique_pidl ClonePidl(LPCITEMIDLIST pidl) {
  if (!pidl) return {};
  return CopyToShellMemory(Bytes(pidl), PidlSize(pidl));
}

// Shortens the list in place by writing a terminator over its last item, so the result is the same
// pointer and not a new list to free. Items A, B, C become A, B; a single item becomes the
// desktop's empty list, which further calls leave as it is. Clone the list first if the full one
// is still needed.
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

// A null list, or one that FromBytes refuses, gives a default ItemIdList, so the caller cannot
// tell these cases apart.
ItemIdList ToItemIdList(LPCITEMIDLIST pidl) {
  if (!pidl) return {};
  std::optional<ItemIdList> list = ItemIdList::FromBytes(std::span<const uint8_t>(Bytes(pidl), PidlSize(pidl)));
  return list ? *list : ItemIdList();
}

unique_pidl ToShellPidl(const ItemIdList& list) { return CopyToShellMemory(list.data(), list.size()); }

std::wstring PathFromPidl(LPCITEMIDLIST pidl) {
  if (!pidl) return {};
  // SHGetPathFromIDListW is not told a size and expects room for MAX_PATH characters.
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
  // The desktop folder reads the list, so it has to be absolute; an item relative to another
  // folder would be misread.
  STRRET name{};
  if (FAILED(desktop->GetDisplayNameOf(pidl, SHGDN_FORPARSING, &name))) return {};
  return StrRetToText(name, pidl);
}

// Takes over what result holds: a STRRET_WSTR string is freed here and its pointer cleared, so
// result must not be read for its text again.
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
      // The text lies inside the item ID list, uOffset bytes from its start, so pidl must be the
      // very list the name was asked for.
      return AnsiToWide(reinterpret_cast<const char*>(Bytes(pidl) + result.uOffset));
    case STRRET_CSTR:
      // cStr is a fixed array; strnlen stops at its end if there is no terminator.
      return AnsiToWide(std::string_view(result.cStr, strnlen(result.cStr, sizeof(result.cStr))));
    default:
      return {};
  }
}

std::wstring DisplayNameOf(LPCITEMIDLIST pidl) {
  if (!pidl) return {};
  SHFILEINFOW info{};
  // With SHGFI_PIDL the first argument is an item ID list and not a string, hence the cast.
  if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info),
                      SHGFI_DISPLAYNAME | SHGFI_PIDL))
    return {};
  return info.szDisplayName;
}

namespace {

// child points into pidl and must not be freed. GetAttributesOf takes the wanted bits in and may
// hand back others as well, hence the mask at the end. A failure gives 0, which IsFileItem reads
// as "not in the file system".
SFGAOF ItemAttributes(LPCITEMIDLIST pidl, SFGAOF wanted) {
  ComPtr<IShellFolder> parent;
  LPCITEMIDLIST child = nullptr;
  if (FAILED(SHBindToParent(pidl, IID_IShellFolder, reinterpret_cast<void**>(parent.GetAddressOf()), &child)))
    return 0;
  SFGAOF attributes = wanted;
  if (FAILED(parent->GetAttributesOf(1, &child, &attributes))) return 0;
  return attributes & wanted;
}

// Folders and missing files give 0. IsFileItem relies on that: a real folder named x.zip is not
// taken for an archive.
ULONGLONG FileSizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring ParsingName(LPCITEMIDLIST pidl) {
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop))) return {};
  STRRET name{};
  if (FAILED(desktop->GetDisplayNameOf(pidl, SHGDN_FORPARSING, &name))) return {};
  return StrRetToText(name, pidl);
}

}  // namespace

// path is cleared first and filled only for a file, so a false result leaves it empty.
bool IsFileItem(LPCITEMIDLIST pidl, std::wstring& path) {
  path.clear();
  if (!pidl) return false;
  SFGAOF attributes = ItemAttributes(pidl, SFGAO_FILESYSTEM | SFGAO_FOLDER);
  bool file = (attributes & SFGAO_FILESYSTEM) && !(attributes & SFGAO_FOLDER);
  std::wstring parsingName = ParsingName(pidl);
  // A "::{...}" name belongs to a virtual item, whatever its attributes say.
  if (StartsWithColons(parsingName)) file = false;
  // The shell shows a zip archive as a folder; a non-empty one still opens as a file.
  if (!file && AsciiLower(ExtractFileExt(ToU16(parsingName))) == u".zip" && FileSizeOf(parsingName) > 0) file = true;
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
  // ParseDisplayName takes a writable string, so the name is a copy. As the parent folder parses
  // it, the item is relative to that folder and not an absolute list.
  std::wstring name = path.substr(slash + 1);
  if (FAILED(result.folder->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, result.item.put(), nullptr)) ||
      !result.item)
    return std::nullopt;
  return result;
}

// Parsing starts at the desktop, so the list is absolute. The shell parses more than file paths:
// "::{...}" names work too.
unique_pidl PidlFromPath(const std::wstring& text) {
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop))) return {};
  std::wstring mutableText = text;
  unique_pidl pidl;
  if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, mutableText.data(), nullptr, pidl.put(), nullptr))) return {};
  return pidl;
}

// --- Files and folders ---

bool IsExistingFolder(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled out
  // first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathExists(const std::wstring& path) {
  // A search pattern would find whatever it matches; such a name never exists itself.
  if (path.empty() || path.find_first_of(L"*?") != std::wstring::npos) return false;
  // Keeps the system from showing an error box for a drive without a disk. The mode belongs to the
  // whole process, so the previous one is put back right after the search.
  UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  WIN32_FIND_DATAW data;
  unique_find found(FindFirstFileW(path.c_str(), &data));
  SetErrorMode(previousMode);
  return static_cast<bool>(found);
}

bool FileExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring NearestExistingFolder(const std::wstring& path) {
  return ToWide(NearestExistingFolder(ToU16(path), [](const std::u16string& p) { return IsExistingFolder(ToWide(p)); }));
}

namespace {

// link and persist are two interfaces of one object: loading through persist fills what link then
// reports. COM must already be initialized on the calling thread.
ComPtr<IShellLinkW> LoadShortcut(const std::wstring& file) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)))) return nullptr;
  ComPtr<IPersistFile> persist;
  if (FAILED(link.As(&persist)) || FAILED(persist->Load(file.c_str(), STGM_READ))) return nullptr;
  return link;
}

}  // namespace

std::wstring ShortcutTargetPath(const std::wstring& file) {
  ComPtr<IShellLinkW> link = LoadShortcut(file);
  if (!link) return {};
  wchar_t path[MAX_PATH] = {};
  // A shortcut to something without a path answers S_FALSE, which SUCCEEDED would let through,
  // hence the comparison with S_OK.
  if (link->GetPath(path, MAX_PATH, nullptr, 0) != S_OK) return {};
  return path;
}

// target is replaced only on success; a false result leaves the caller's list in place.
bool ShortcutTargetPidl(const std::wstring& file, unique_pidl& target) {
  ComPtr<IShellLinkW> link = LoadShortcut(file);
  if (!link) return false;
  unique_pidl pidl;
  if (FAILED(link->GetIDList(pidl.put())) || !pidl) return false;
  target = std::move(pidl);
  return true;
}

int32_t ReadLongAtOffset4(const std::wstring& file) {
  unique_file handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) throw FileOpenError("cannot open the file");
  LARGE_INTEGER offset{};
  offset.QuadPart = 4;
  uint8_t bytes[4];
  DWORD read = 0;
  if (!SetFilePointerEx(handle.get(), offset, nullptr, FILE_BEGIN) ||
      !ReadFile(handle.get(), bytes, sizeof(bytes), &read, nullptr) || read != sizeof(bytes))
    return 0;
  return LoadLittleEndian<int32_t>(bytes);
}

std::wstring TempFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  DWORD n = GetTempPathW(MAX_PATH + 1, path);
  // A result above MAX_PATH would be the size needed and not the length written, so path would
  // hold nothing usable.
  if (n == 0 || n > MAX_PATH) return {};
  std::wstring folder(path, n);
  if (folder.back() != L'\\') folder += L'\\';
  return folder;
}

std::wstring SuiteDataFolder() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return std::wstring(path) + L"\\Qel Vantrel\\";
}

std::wstring ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A full buffer means the path was cut, so only a smaller n is a complete answer. The buffer
    // grows from 260 to 520, 1040 and so on until the path fits.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  // The + 1 keeps the backslash, so callers can append a file name directly.
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

// --- Windows and menus ---

std::wstring WindowClassName(HWND hwnd) {
  wchar_t name[256] = {};
  int n = GetClassNameW(hwnd, name, 256);
  return n > 0 ? std::wstring(name, static_cast<size_t>(n)) : std::wstring();
}

namespace {

// EnumChildWindows visits children at any depth, not just direct ones. Its callback cannot
// capture, so the test and the result travel through lParam; search can live on the stack because
// the enumeration is over before the function returns. Returning FALSE stops at the first match.
template <typename Match>
HWND FirstDescendant(HWND parent, const Match& matches) {
  struct Search {
    const Match* matches;
    HWND found;
  } search{&matches, nullptr};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (!(*s->matches)(child)) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

HWND FindDescendant(HWND parent, const wchar_t* className) {
  return FirstDescendant(parent, [className](HWND child) { return WindowClassName(child) == className; });
}

HWND FindDescendant(HWND parent, int id) {
  return FirstDescendant(parent, [id](HWND child) { return GetDlgCtrlID(child) == id; });
}

std::wstring ClassNameAtPoint(POINT screenPoint) {
  HWND hwnd = WindowFromPoint(screenPoint);
  return hwnd ? WindowClassName(hwnd) : std::wstring();
}

bool PointerOverTree() {
  POINT cursor;
  return GetCursorPos(&cursor) && ClassNameAtPoint(cursor) == L"SysTreeView32";
}

namespace {

struct MenuMatch {
  int position = -1;
  UINT state = 0;
  std::wstring text;
};

// The first item whose text equals the caption (or, with prefix, begins with it);
// separators and items without readable text are passed over.
MenuMatch FindMenuItem(HMENU menu, const std::wstring& caption, bool prefix) {
  // No menu, or a failed count, gives -1: the loop does not run and the result keeps position -1.
  int count = menu ? GetMenuItemCount(menu) : -1;
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    // Set up anew for each item, as GetMenuItemInfoW overwrites cch with the length of the text it
    // found.
    MENUITEMINFOW info{sizeof(info)};
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 256;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) || text[0] == L'\0') continue;
    std::wstring itemText(text);
    // Menu text includes the shortcut after a tab: "Copy" finds "Copy\tCtrl+C" as a prefix but not
    // as an equal text.
    bool match = prefix ? itemText.compare(0, caption.size(), caption) == 0
                        : itemText == caption;
    if (match) return {i, info.fState, std::move(itemText)};
  }
  return {};
}

}  // namespace

bool MenuHasItem(HMENU menu, const std::wstring& caption, bool prefix) {
  return FindMenuItem(menu, caption, prefix).position >= 0;
}

int MenuItemPosition(HMENU menu, const std::wstring& caption, bool prefix) {
  return FindMenuItem(menu, caption, prefix).position;
}

// A missing item counts as disabled. text is written only when prefix is set and an item matched,
// so the caller should give it a value beforehand.
bool MenuItemEnabled(HMENU menu, const std::wstring& caption, bool prefix, std::wstring* text) {
  MenuMatch match = FindMenuItem(menu, caption, prefix);
  if (match.position < 0) return false;
  if (prefix && text) *text = ToWide(TextBeforeTab(ToU16(match.text)));
  return (match.state & MFS_GRAYED) == 0;
}

// --- Dialogs ---

void ShowWarning(HWND owner, const std::wstring& title, const std::wstring& text) {
  ShowWarningDialog(owner, title, text);
}

// --- Sound and help ---

namespace {

// The default value of a current-user key as text, expanded; empty when it is missing.
std::wstring ReadDefaultText(const wchar_t* subKey) {
  // RRF_RT_REG_SZ without RRF_NOEXPAND also accepts REG_EXPAND_SZ and expands it (asking
  // for RRF_RT_REG_EXPAND_SZ as well makes the call fail). The expanded text can be
  // longer than the size first reported, hence the retry.
  std::wstring text(MAX_PATH, L'\0');
  // The limit keeps a value that changes between calls from holding the loop forever.
  for (int attempt = 0; attempt < 4; ++attempt) {
    // bytes goes in as the buffer's size and comes out as the size of the data, so it is set again
    // for each attempt.
    DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, subKey, nullptr, RRF_RT_REG_SZ, nullptr, text.data(), &bytes);
    if (status == ERROR_SUCCESS) {
      text.resize(wcsnlen(text.c_str(), text.size()));
      return text;
    }
    if (status != ERROR_MORE_DATA) return {};
    // The reported size in characters plus a margin for the expansion: 600 bytes give 300 + 260 =
    // 560 characters.
    text.resize(bytes / sizeof(wchar_t) + MAX_PATH);
  }
  return {};
}

}  // namespace

std::wstring LoadNavigationSound() {
  // The scheme usually stores the file as REG_EXPAND_SZ ("%SystemRoot%\media\...").
  std::wstring file = ReadDefaultText(L"AppEvents\\Schemes\\Apps\\Explorer\\Navigating\\.Current");
  return !file.empty() && FileExists(file) ? file : std::wstring();
}

void PlayNavigationSound(const std::wstring& file) {
  if (file.empty()) return;
  // The sound library (and the audio libraries it brings) is loaded by the first sound,
  // not at start-up: the first navigation is quiet, and without a scheme sound nothing
  // ever plays. It stays loaded, as an asynchronous sound plays on after the call.
  using PlaySoundFunction = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);
  // Initialized once, on the first call with a file; a failed load is remembered as null and not
  // tried again.
  static const auto playSound = [] {
    HMODULE library = LoadLibraryW(L"winmm.dll");
    return library ? reinterpret_cast<PlaySoundFunction>(reinterpret_cast<void*>(GetProcAddress(library, "PlaySoundW")))
                   : nullptr;
  }();
  // SND_NODEFAULT keeps a missing file from playing the default beep, and SND_NOSTOP drops this
  // sound rather than cut off one that is already playing.
  if (playSound) playSound(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT | SND_NOSTOP | SND_SYSTEM);
}

void ShowHelpTopic(const std::wstring& topic) {
  // HTML Help is loaded only when help is asked for, so the program starts (and only
  // help fails) where hhctrl.ocx is missing. The library stays loaded: its window lives
  // on after the call.
  using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
  static HtmlHelpFn htmlHelp = [] {
    HMODULE library = LoadLibraryW(L"hhctrl.ocx");
    return library ? reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpW")))
                   : nullptr;
  }();
  if (!htmlHelp) return;
  // The part after "::/" names a page inside the help file, so topic comes without an extension:
  // "print" asks for print.htm.
  std::wstring target = ExecutableFolder() + L"Vantrel.chm::/" + topic + L".htm";
  htmlHelp(GetDesktopWindow(), target.c_str(), HH_DISPLAY_TOPIC, 0);
}

// No value means data offers no file list; an empty vector means it offers one that names no
// files.
std::optional<std::vector<std::wstring>> FileListOf(IDataObject* data) {
  StorageMedium medium = GetGlobalData(data, CF_HDROP);
  if (!medium) return std::nullopt;
  std::vector<std::wstring> files;
  auto drop = static_cast<HDROP>(medium.hGlobal());
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  UINT count = drop ? DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) : 0;
  for (UINT i = 0; i < count; ++i) {
    // Without a buffer the call gives the length without the terminator. The second call is told
    // one character more, as a std::wstring has room for the terminator behind its text.
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
    DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    files.push_back(std::move(path));
  }
  return files;
}

}  // namespace qel
