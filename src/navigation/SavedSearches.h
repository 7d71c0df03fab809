#pragma once
// Where saved searches live and how they go: the Searches folder, writing a new file,
// the results folder the program fills where the shell cannot run a saved search, and
// the deletion of both when the last main window closes. GUI thread only.
#include <windows.h>

#include <string>

namespace qel {

// The suite's data folder followed by "Searches\", worked out once for the process.
const std::wstring& SearchesFolder();

// Creates the folder of `path` with any missing parents and writes `bytes` to a new file
// of that name. False when the folder or the file cannot be made (an existing file is
// never replaced), with the system's error code in `error` when given.
bool WriteNewFile(const std::wstring& path, const std::string& bytes, DWORD* error = nullptr);

// The saved search whose results folder `folderPath` is, when that file exists; else empty.
std::wstring SavedSearchOfResults(const std::wstring& folderPath);

// Makes `folder` exist and hold nothing; false when it cannot.
bool MakeEmptyFolder(const std::wstring& folder);

// Deletes `folder` with everything inside it; links inside are removed, never followed.
void DeleteFolderTree(const std::wstring& folder);

// A main window (of any process) other than `self`.
bool OtherMainWindowExists(HWND self);

// The ".search-ms" files straight inside the Searches folder and the results folder of
// each, unless another main window than `self` exists (in any process). Failures are
// ignored.
void DeleteSavedSearches(HWND self);

}  // namespace qel
