#pragma once
// Item ID lists in shell memory, and the paths and names the shell gives them. Every
// function reports failure by its result (none, empty, false), never by a message.
#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <wrl/client.h>

#include "shell/ItemIdList.h"
#include "win/Handles.h"

namespace qel {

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
// The shell's name for showing; an unlabelled drive's without the blank Wine puts first
// (DriveDisplayName).
std::wstring DisplayNameOf(LPCITEMIDLIST pidl);
// A file (or a zip archive, which the shell shows as a folder); path is its file path.
bool IsFileItem(LPCITEMIDLIST pidl, std::wstring& path);
struct ParentAndItem {
  Microsoft::WRL::ComPtr<IShellFolder> folder;
  unique_pidl item;  // relative to folder
};
std::optional<ParentAndItem> SplitParentAndItem(const std::wstring& path);

}  // namespace qel
