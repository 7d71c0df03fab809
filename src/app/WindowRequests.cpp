// Locations are normalised before they are parsed ("C:\x\.." is "C:\").
#include "app/WindowRequests.h"

#include <shellapi.h>

#include "app/WindowIds.h"
#include "chrome/TabSetModel.h"
#include "host/ExplorerHost.h"
#include "host/ViewCommands.h"
#include "shell/CaseFolding.h"
#include "shell/Files.h"
#include "shell/PathText.h"
#include "shell/Pidls.h"
#include "shell/Platform.h"
#include "shell/Shortcuts.h"
#include "win/ProcessMemory.h"
#include "win/Scoped.h"
#include "win/TaskDialog.h"
#include "win/Text.h"
#include "win/Window.h"

namespace qel {
namespace {

std::wstring ResolveShortcut(const std::wstring& location) {
  if (EqualsIgnoringAsciiCase(ExtractFileExt(ToU16(location)), u".lnk")) return ShortcutTargetPath(location);
  return location;
}

// An atom's name holds at most 255 characters; it is read, trimmed and always deleted.
std::wstring TakeAtomLocation(WPARAM wp) {
  auto atom = static_cast<ATOM>(wp);
  if (atom == 0) return {};
  wchar_t name[256] = {};
  UINT length = GlobalGetAtomNameW(atom, name, 255);
  GlobalDeleteAtom(atom);
  return ToWide(TrimmedLocation(ToU16(std::wstring(name, length))));
}

// A location handed over by address, as the suite's other programs write it into this
// process: the longest path the shell takes, with room to spare.
constexpr size_t kMaxPointedLocation = 32768;

std::wstring Normalised(const std::wstring& location) { return ToWide(NormaliseLocation(ToU16(location))); }

std::wstring WithoutTrailingBackslash(std::wstring path) {
  if (path.size() > 1 && path.back() == L'\\') path.pop_back();
  return path;
}

bool SamePathText(const std::wstring& a, const std::wstring& b) {
  return SamePath(WithoutTrailingBackslash(a), WithoutTrailingBackslash(b));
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

unique_pidl ParseWithFileRule(const std::wstring& location, std::wstring& selectName) {
  unique_pidl pidl = ParseLocation(location);
  ApplyFileRule(pidl.get(), selectName);
  return pidl;
}

}  // namespace

void ApplyFileRule(LPITEMIDLIST pidl, std::wstring& selectName) {
  selectName.clear();
  if (pidl && IsFileItem(pidl, selectName)) ParentPidl(pidl);
}

bool WindowRequests::HandleCommandLine(const std::vector<std::wstring>& args) {
  std::vector<std::u16string> text;
  for (const auto& a : args) text.push_back(ToU16(a));
  std::wstring first = args.empty() ? std::wstring() : ResolveShortcut(args[0]);
  switch (ClassifyCommandLine(text, ToU16(first), IsExistingFolder(first))) {
    case CommandLineRule::Dde: return true;
    case CommandLineRule::Location: {
      std::wstring selectName;
      unique_pidl folder = ParseWithFileRule(first, selectName);
      if (!folder) {
        // The window then opens on the start folder; a session waits for a start without
        // arguments. A shortcut is named by its target, or by itself when it has none.
        const std::wstring& named = first.empty() ? args[0] : first;
        ShowWarningDialog(site_.Window(), L"Path Not Found", L"The path \"" + named + L"\" could not be found.");
        return false;
      }
      if (TExplorerHost* host = site_.ActiveHost()) {
        host->State().FSelectName = ToU16(selectName);
        host->BrowseTo(folder.get(), 0, NavigationOrigin::kProgram);
      } else {
        site_.OpenTab(folder.get(), selectName, 0);
      }
      return false;
    }
    case CommandLineRule::Tabset: site_.OpenTabsetFile(first, true, true); return false;
    case CommandLineRule::LogonRestore: site_.RestoreLogonSessions(); return false;
    case CommandLineRule::RestoreSession: site_.RestoreSavedWindow(args[1]); return false;
    case CommandLineRule::FilteredFile: site_.OpenFilteredFile(args[1]); return false;
    case CommandLineRule::FilteredFolder: site_.OpenFilteredFolder(args[1], ToU16(args[2])); return false;
    default: return false;
  }
}

std::optional<int> WindowRequests::FindTabShowingFolder(LPCITEMIDLIST folder) const {
  if (!folder) return std::nullopt;
  std::u16string wanted = ComparableFolderName(ToU16(PathOrParsingName(folder)));
  // From the least recently shown tab to the most recently shown one; each tab's state
  // keeps its folder's parsing name.
  const TabSetModel& tabs = site_.Tabs();
  const std::vector<int>& shown = tabs.ShownOrder();
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    const TabState* state = tabs.StateOf(*it);
    if (!state || state->FFolderName.empty()) continue;
    if (ComparableFolderName(state->FFolderName) == wanted) return *it;
  }
  return std::nullopt;
}

LRESULT WindowRequests::OnCopyData(const COPYDATASTRUCT* data) {
  if (!data) return 0;
  // The text lives only during this call: it is copied, and the sender has its answer
  // before anything opens. Requests from several senders then open in the order they
  // arrived, none waiting for the ones after it.
  std::string ansi = CopyDataText(static_cast<const char*>(data->lpData), data->cbData);
  CopyDataRequest request = SplitCopyData(static_cast<uint32_t>(data->dwData), ToU16(AnsiToWide(ansi)));
  QueueRequest([this, request = std::move(request)] { OpenCopyDataRequest(request); });
  return 1;
}

void WindowRequests::QueueRequest(std::function<void()> open) {
  queuedRequests_.push_back(std::move(open));
  PostMessageW(site_.Window(), WM_OPENQUEUEDREQUESTS, 0, 0);
}

void WindowRequests::OpenQueuedRequests() {
  // Opening a request handles pending messages; a request that arrives then (and the
  // message posted for it) waits here for the older ones to open.
  if (openingRequests_) return;
  ScopedFlag opening(openingRequests_);
  while (!queuedRequests_.empty()) {
    std::function<void()> open = std::move(queuedRequests_.front());
    queuedRequests_.pop_front();
    try {
      open();
    } catch (...) {
      // Dropped as the message loop drops it; the requests after it still open.
    }
  }
}

void WindowRequests::OpenCopyDataRequest(const CopyDataRequest& request) {
  std::wstring location = Normalised(ResolveShortcut(Normalised(ToWide(request.location))));
  ProcessPendingMessages();
  if (!request.pattern && OpenIfTabset(location)) {
    SetForegroundWindow(site_.Window());
    return;
  }
  if (PathExists(location) || IsExistingFolder(location) || (!location.empty() && location[0] == L':')) {
    std::wstring selectName;
    unique_pidl folder = ParseWithFileRule(location, selectName);
    TExplorerHost* host = nullptr;
    if (std::optional<int> shown = FindTabShowingFolder(folder.get())) {
      // Selecting it shows it: the tab set hears of the selection. A file is selected in
      // it as a new tab would select it.
      bool hadView = site_.HostOf(*shown) != nullptr;
      site_.SelectTab(*shown);
      host = site_.HostOf(*shown);
      // A tab shown for the first time just now gets its view now, which may show its
      // folder only later: its first folder selects the file then, as a new tab's does (the
      // name is a whole path, which no other folder holds).
      if (host && !selectName.empty()) {
        if (!hadView) host->State().FSelectName = ToU16(selectName);
        host->SelectByName(selectName);
      }
    } else if (folder) {
      TExplorerHost* opened = site_.OpenTab(folder.get(), selectName, 0);
      int id = opened ? opened->Tag : -1;
      ProcessPendingMessages();
      // Pending messages may have closed it.
      host = site_.HostOf(id);
    }
    if (request.pattern) site_.ApplyFilter(host, *request.pattern, false);
  }
  SetForegroundWindow(site_.Window());
}

bool WindowRequests::OpenIfTabset(const std::wstring& location) {
  if (!IsTabsetPath(ToU16(location), IsExistingFolder(location)) || !PathExists(location)) return false;
  site_.OpenHandedTabset(location);
  return true;
}

void WindowRequests::OpenRequestedTab(LPCITEMIDLIST folder, const std::wstring& selectName) {
  if (!folder) return;
  site_.OpenTab(folder, selectName, 0);
  ProcessPendingMessages();
}

// ---- DDE ----

void WindowRequests::StartDdeServer() {
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  dde_.Start(DdeServiceNameOf(path), L"system", [this](const std::vector<std::wstring>& lines) {
    systemExecuteMacro(lines);
  });
}

void WindowRequests::systemExecuteMacro(const std::vector<std::wstring>& lines) {
  if (lines.empty()) return;
  // The client has its answer before anything opens, as for copy-data requests. A line
  // without a quoted location asks for nothing.
  std::wstring location = ToWide(DdeExecuteLocation(ToU16(lines.front())));
  QueueRequest([this, location] {
    if (!location.empty()) {
      std::wstring selectName;
      unique_pidl folder = ParseWithFileRule(location, selectName);
      if (std::optional<int> shown = FindTabShowingFolder(folder.get()))
        site_.SelectTab(*shown);
      else
        OpenRequestedTab(folder.get(), selectName);
    }
    SetForegroundWindow(site_.Window());
  });
}

// ---- Request messages ----

LRESULT WindowRequests::OnRequestMessage(UINT msg, WPARAM wp, LPARAM lp) {
  TExplorerHost* host = site_.ActiveHost();
  switch (msg) {
    case QM_GETSHELLVIEW:
      return host ? reinterpret_cast<LRESULT>(host->ShellView()) : 0;
    case QM_GETFOLDERPATHATOM: {
      if (!host) return 0;
      std::wstring path = PathFromPidl(host->FolderPidl());
      // An atom's name holds at most 255 characters: a longer path has no answer.
      if (path.empty() || path.size() > 255) return 0;
      return GlobalAddAtomW(path.c_str());
    }
    case QM_NAVIGATEPTR: {
      if (!host) return 0;
      // The address comes from outside: only a text lying whole in readable memory of
      // this process is read.
      std::optional<std::string> text = ReadTextInProcess(reinterpret_cast<const void*>(lp), kMaxPointedLocation);
      if (!text) return 0;
      if (unique_pidl folder = ParseLocation(AnsiToWide(*text)))
        host->BrowseTo(folder.get(), 0, NavigationOrigin::kExternal);
      return 0;
    }
    case QM_NAVIGATEATOM: {
      std::wstring location = TakeAtomLocation(wp);
      if (!host || location.empty()) return 0;
      unique_pidl folder = ParseLocation(location);
      if (!folder) return 0;
      ReleaseShiftCtrl();
      ProcessPendingMessages();
      // The tab may have closed meanwhile.
      if (TExplorerHost* active = site_.ActiveHost()) active->BrowseTo(folder.get(), 0, NavigationOrigin::kExternal);
      return 0;
    }
    case QM_OPENTABATOM: {
      std::wstring location = TakeAtomLocation(wp);
      QueueRequest([this, location] {
        bool tabset = !location.empty() && OpenIfTabset(location);
        if (!tabset && !location.empty() && (PathExists(location) || IsExistingFolder(location))) {
          std::wstring selectName;
          unique_pidl folder = ParseWithFileRule(location, selectName);
          OpenRequestedTab(folder.get(), selectName);
        }
        SetForegroundWindow(site_.Window());
      });
      return 0;
    }
    case QM_GOUP:
      if (host) GoUp(*host);
      return 0;
    default:
      return 0;
  }
}

void WindowRequests::OpenInNewWindow(const std::wstring& location) {
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  // Quoted so that the new process reads the location back whole, a trailing backslash
  // included; "/force" makes two arguments, so it never offers to reuse this window.
  std::wstring parameters = ToWide(QuotedArgument(ToU16(location))) + L" /force";
  ShellExecuteW(site_.Window(), L"open", path, parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

}  // namespace qel
