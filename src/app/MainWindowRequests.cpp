// What a window is asked to open: its own command line, and a folder handed over by a
// second process (WM_COPYDATA). A folder that a tab already shows brings that tab forward.
// Locations are normalised before they are parsed ("C:\x\.." is "C:\").
#include <shlobj.h>

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "app/RequestRules.h"
#include "shell/Helpers.h"
#include "shell/PathText.h"
#include "win/Scoped.h"
#include "win/Text.h"

namespace qel {
namespace {

std::wstring ResolveShortcut(const std::wstring& location) {
  if (EqualsIgnoringAsciiCase(ExtractFileExt(ToU16(location)), u".lnk")) return ShortcutTargetPath(location);
  return location;
}

std::wstring Normalised(const std::wstring& location) { return ToWide(NormaliseLocation(ToU16(location))); }

std::wstring WithoutTrailingBackslash(std::wstring path) {
  if (path.size() > 1 && path.back() == L'\\') path.pop_back();
  return path;
}

bool SamePathText(const std::wstring& a, const std::wstring& b) {
  std::wstring x = WithoutTrailingBackslash(a), y = WithoutTrailingBackslash(b);
  return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(), static_cast<int>(y.size()), TRUE) ==
         CSTR_EQUAL;
}

// The shell's parser cuts a path it cannot take whole (one longer than 260 characters
// gives an ancestor near the 260th), so a parsed path must name what was asked for.
// Short (8.3) names in the request are read long before they are compared.
bool ParsedWhole(LPCITEMIDLIST pidl, const std::wstring& path) {
  std::wstring parsed = PathOrParsingName(pidl);
  if (SamePathText(parsed, path)) return true;
  DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
  if (size == 0) return false;
  std::wstring longPath(size, L'\0');
  size = GetLongPathNameW(path.c_str(), longPath.data(), size);
  longPath.resize(size);
  return size > 0 && SamePathText(parsed, longPath);
}

// Every location a request names (the command line, copy-data, and later DDE and the
// atom messages) is parsed here: normalised first, and for a file-system path, nothing
// when the shell parsed anything other than the whole path, as for a missing one.
unique_pidl ParseLocation(const std::wstring& location) {
  std::wstring normal = Normalised(location);
  unique_pidl pidl = PidlFromPath(normal);
  if (pidl && IsFileSystemPathText(ToU16(normal)) && !ParsedWhole(pidl.get(), normal)) return {};
  return pidl;
}

}  // namespace

void TEHostClientWin::ApplyFileRule(LPITEMIDLIST pidl, std::wstring& selectName) {
  selectName.clear();
  if (pidl && IsFileItem(pidl, selectName)) ParentPidl(pidl);
}

unique_pidl TEHostClientWin::ParseWithFileRule(const std::wstring& location, std::wstring& selectName) {
  unique_pidl pidl = ParseLocation(location);
  ApplyFileRule(pidl.get(), selectName);
  return pidl;
}

bool TEHostClientWin::HandleCommandLine() {
  std::vector<std::u16string> args;
  for (const auto& a : args_) args.push_back(ToU16(a));
  std::wstring first = args_.empty() ? std::wstring() : ResolveShortcut(args_[0]);
  switch (ClassifyCommandLine(args, ToU16(first))) {
    case CommandLineRule::Dde: return true;
    case CommandLineRule::Location: {
      std::wstring selectName;
      unique_pidl folder = ParseWithFileRule(first, selectName);
      if (!folder) return false;
      if (TExplorerHost* host = ActiveHost()) {
        host->State().FSelectName = ToU16(selectName);
        host->BrowseTo(folder.get(), 0, NavigationOrigin::kProgram);
      } else {
        OpenTab(folder.get(), selectName, 0);
      }
      return false;
    }
    case CommandLineRule::FilteredFile:
      OpenFilteredFile(args_[1]);
      return false;
    case CommandLineRule::FilteredFolder:
      OpenFilteredFolder(args_[1], ToU16(args_[2]));
      return false;
    // Tabsets and logon sessions join here with their features; until then such a
    // command line opens the default tabs.
    default: return false;
  }
}

TQelAeroTab* TEHostClientWin::FindTabShowingFolder(LPCITEMIDLIST folder) {
  if (!folder) return nullptr;
  std::u16string wanted = ComparableFolderName(ToU16(PathOrParsingName(folder)));
  // From the least recently shown tab to the most recently shown one; each tab's state
  // keeps its folder's parsing name.
  const std::vector<int>& shown = tabs_.ShownOrder();
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    const TabState* state = tabs_.StateOf(*it);
    if (!state || state->FFolderName.empty()) continue;
    if (ComparableFolderName(state->FFolderName) == wanted) return tabStrip_.TabAt(tabs_.IndexOf(*it));
  }
  return nullptr;
}

LRESULT TEHostClientWin::OnCopyData(const COPYDATASTRUCT* data) {
  if (!data) return 0;
  // The text lives only during this call: it is copied, and the sender has its answer
  // before anything opens. Requests from several senders then open in the order they
  // arrived, none waiting for the ones after it.
  std::string ansi = CopyDataText(static_cast<const char*>(data->lpData), data->cbData);
  queuedRequests_.push_back(SplitCopyData(static_cast<uint32_t>(data->dwData), ToU16(AnsiToWide(ansi))));
  PostMessageW(hwnd(), WM_OPENQUEUEDREQUESTS, 0, 0);
  return 1;
}

void TEHostClientWin::OpenQueuedRequests() {
  // Opening a request handles pending messages; a request that arrives then (and the
  // message posted for it) waits here for the older ones to open.
  if (openingRequests_) return;
  ScopedFlag opening(openingRequests_);
  while (!queuedRequests_.empty()) {
    CopyDataRequest request = std::move(queuedRequests_.front());
    queuedRequests_.pop_front();
    try {
      OpenCopyDataRequest(request);
    } catch (...) {
      // Dropped as the message loop drops it; the requests after it still open.
    }
  }
}

void TEHostClientWin::OpenCopyDataRequest(const CopyDataRequest& request) {
  std::wstring location = Normalised(ResolveShortcut(Normalised(ToWide(request.location))));
  ProcessPendingMessages();
  if (PathExists(location) || IsExistingFolder(location) || (!location.empty() && location[0] == L':')) {
    std::wstring selectName;
    unique_pidl folder = ParseWithFileRule(location, selectName);
    TExplorerHost* host = nullptr;
    if (TQelAeroTab* tab = FindTabShowingFolder(folder.get())) {
      // Selecting it shows it: the tab set hears of the selection.
      tab->SetSelected(true);
      host = HostOfTab(tab);
    } else if (folder) {
      TExplorerHost* opened = OpenTab(folder.get(), selectName, 0);
      int id = opened ? opened->Tag : -1;
      ProcessPendingMessages();
      // Pending messages may have closed it.
      host = HostOf(id);
    }
    if (request.pattern) ApplyFilter(host, *request.pattern, false);
  }
  SetForegroundWindow(hwnd());
}

}  // namespace qel
