#pragma once
// Shell and path helpers used everywhere: item ID lists and paths, existence tests,
// shortcuts, menus by caption, the Windows version, the navigation sound and help.
// Every helper reports failure by its result (none, empty, false, -1, 0), never by a
// message; ReadLongAtOffset4 alone throws, for a file that cannot be opened.
#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <wrl/client.h>

#include "shell/ItemIdList.h"
#include "shell/WindowsVersion.h"
#include "win/Handles.h"

namespace qel {

// --- Windows version and process ---
WindowsVersion GetWindowsVersion();
bool IsWin7OrLater();
bool IsWin8OrLater();
bool IsWow64();
void ReleaseShiftCtrl();
// Starts a process (new process group, normal priority); no waiting, nothing reported.
void RunCommandLine(const std::wstring& commandLine);

// --- Item ID lists in shell memory ---
// Frees a list that the shell allocator owns and clears the variable. None: true.
bool FreePidl(LPITEMIDLIST& pidl);
size_t PidlSize(LPCITEMIDLIST pidl);
LPCITEMIDLIST NextItemId(LPCITEMIDLIST item);
unique_pidl ClonePidl(LPCITEMIDLIST pidl);
// The list's bytes, terminator included; empty for none.
std::string PidlBytes(LPCITEMIDLIST pidl);
// Cuts the last item off in place and returns the same list.
LPITEMIDLIST ParentPidl(LPITEMIDLIST pidl);
std::string PidlToBytes(LPCITEMIDLIST pidl);
// Copies bytes (terminator included) into shell memory; none when they are malformed.
unique_pidl BytesToPidl(const std::string& bytes);
// Validated copies between shell memory and the portable value type.
ItemIdList ToItemIdList(LPCITEMIDLIST pidl);
unique_pidl ToShellPidl(const ItemIdList& list);

unique_pidl PidlFromPath(const std::wstring& text);
std::wstring PathFromPidl(LPCITEMIDLIST pidl);
std::wstring PathOrParsingName(LPCITEMIDLIST pidl);
std::wstring StrRetToText(STRRET& result, LPCITEMIDLIST pidl);
std::wstring DisplayNameOf(LPCITEMIDLIST pidl);
// A file (or a zip archive, which the shell shows as a folder); path is its file path.
bool IsFileItem(LPCITEMIDLIST pidl, std::wstring& path);
struct ParentAndItem {
  Microsoft::WRL::ComPtr<IShellFolder> folder;
  unique_pidl item;  // relative to folder
};
std::optional<ParentAndItem> SplitParentAndItem(const std::wstring& path);

// The paths of a data object's file list (CF_HDROP); none when it offers no such list.
std::optional<std::vector<std::wstring>> FileListOf(IDataObject* data);

// --- Files and folders ---
bool IsExistingFolder(const std::wstring& path);
bool PathExists(const std::wstring& path);
bool FileExists(const std::wstring& path);
std::wstring NearestExistingFolder(const std::wstring& path);
std::wstring ShortcutTargetPath(const std::wstring& file);
bool ShortcutTargetPidl(const std::wstring& file, unique_pidl& target);
struct FileOpenError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The little-endian 32-bit value at offset 4; 0 when the read fails. Throws
// FileOpenError when the file cannot be opened.
int32_t ReadLongAtOffset4(const std::wstring& file);
std::wstring TempFolder();
std::wstring SuiteDataFolder();
// The folder of the running executable, with its trailing backslash.
std::wstring ExecutableFolder();

// --- Windows and menus ---
std::wstring WindowClassName(HWND hwnd);
// The first window below `parent`, in the order the system lists them, of a class or with
// a control id; none when there is none.
HWND FindDescendant(HWND parent, const wchar_t* className);
HWND FindDescendant(HWND parent, int id);
std::wstring ClassNameAtPoint(POINT screenPoint);
bool PointerOverTree();
bool MenuHasItem(HMENU menu, const std::wstring& caption, bool prefix);
int MenuItemPosition(HMENU menu, const std::wstring& caption, bool prefix);
bool MenuItemEnabled(HMENU menu, const std::wstring& caption, bool prefix, std::wstring* text);

// --- Dialogs ---
void ShowWarning(HWND owner, const std::wstring& title, const std::wstring& text);

// --- Sound and help ---
// The file the user's sound scheme plays for a navigation; empty when there is none.
std::wstring LoadNavigationSound();
// Plays the file asynchronously; nothing for an empty name.
void PlayNavigationSound(const std::wstring& file);
void ShowHelpTopic(const std::wstring& topic);

}  // namespace qel
