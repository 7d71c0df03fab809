#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <knownfolders.h>

#include <algorithm>

#include "app/AppContext.h"
#include "app/WindowSessions.h"
#include "app/WindowIds.h"
#include "app/WindowSettings.h"
#include "app/Commands.h"
#include "settings/Settings.h"
#include "settings/Win32Registry.h"
#include "settings/WindowGeometry.h"
#include "shell/Files.h"
#include "shell/PathText.h"
#include "shell/Pidls.h"
#include "shell/VistaFileDialogs.h"
#include "tabsets/ExitSession.h"
#include "tabsets/TabsetFile.h"
#include "tabsets/TabsetFormat.h"
#include "win/Scoped.h"
#include "win/TaskDialog.h"
#include "win/Text.h"

namespace qel {
namespace {

constexpr wchar_t kTabsetFilter[] = L"Qel Explorer Tabsets|*.xtabs";

std::wstring FileNameOnly(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/:");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) return path.substr(0, n);
    path.resize(path.size() * 2);
  }
}

// A window's place as it comes back: the normal bounds, or none while maximised. A
// minimised window knows them only from its placement, in workspace coordinates.
struct WindowPlace {
  std::optional<WindowBounds> bounds;
  bool maximised = false;
};

WindowPlace PlaceOf(HWND hwnd) {
  WindowPlace place;
  WINDOWPLACEMENT placement{sizeof(placement)};
  GetWindowPlacement(hwnd, &placement);
  place.maximised = IsIconic(hwnd) ? (placement.flags & WPF_RESTORETOMAXIMIZED) != 0 : IsZoomed(hwnd) != FALSE;
  if (place.maximised) return place;
  if (!IsIconic(hwnd)) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    place.bounds = WindowBounds{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    return place;
  }
  MONITORINFO info{sizeof(info)};
  GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
  const RECT& n = placement.rcNormalPosition;
  place.bounds =
      NormalBoundsOnScreen({n.left, n.top, n.right, n.bottom},
                           {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom},
                           {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom}, false);
  return place;
}

// Saves and restores of the exit session by several processes, one at a time: each reads
// the session, changes it and writes it whole. Held briefly; a holder that ended leaves
// it abandoned, which the next one takes as its own.
class ExitSessionLock {
 public:
  ExitSessionLock() : mutex_(CreateMutexW(nullptr, FALSE, L"QelExplorerExitSession")) {
    if (!mutex_) return;
    DWORD waited = WaitForSingleObject(mutex_.get(), kWaitMs);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  ~ExitSessionLock() {
    if (held_) ReleaseMutex(mutex_.get());
  }
  ExitSessionLock(const ExitSessionLock&) = delete;
  ExitSessionLock& operator=(const ExitSessionLock&) = delete;

 private:
  // A closing window never waits much longer: past it, it goes on without the lock.
  static constexpr DWORD kWaitMs = 5000;
  unique_handle mutex_;
  bool held_ = false;
};

void StartRestoringProcess(HWND owner, const std::u16string& keyName) {
  std::wstring parameters = L"/restoresession " + ToWide(keyName);
  ShellExecuteW(owner, L"open", ExecutablePath().c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

std::wstring DocumentsFolder() {
  PWSTR path = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path)) && path) folder = path;
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

// --- Commands ---

void WindowSessions::OpenTabset1Click() {
  TVistaOpenDialog& dialog = OpenDialog();
  dialog.owner = site_.Window();
  dialog.title = L"Open Tabset";
  dialog.filter = kTabsetFilter;
  dialog.defaultExt.clear();
  dialog.fileName = tabsetFileName_;
  dialog.allowMultiSelect = false;
  dialog.overwritePrompt = false;
  dialog.fileMustExist = true;
  if (!dialog.Execute()) return;
  std::wstring file = dialog.fileName;
  int32_t count = 0;
  try {
    count = ReadLongAtOffset4(file);
  } catch (const FileOpenError&) {
    return;  // held open elsewhere: nothing opens, nothing is said
  }
  OpenTabsetAsAnswered(file, count >= 2 ? AskAddOrReplace() : 100);
}

// The save dialog for a tabset, asking before it overwrites a file; none when cancelled.
std::optional<std::wstring> WindowSessions::AskWhereToSave(const wchar_t* title, const std::wstring& fileName) {
  TVistaSaveDialog& dialog = SaveDialog();
  dialog.owner = site_.Window();
  dialog.title = title;
  dialog.filter = kTabsetFilter;
  dialog.defaultExt = L"xtabs";
  dialog.overwritePrompt = true;
  dialog.fileMustExist = false;
  dialog.fileName = fileName;
  // A name without a folder (the first save, or a tab's caption) is offered in Documents,
  // where files of one's own go, never in whatever folder the program was started from.
  dialog.initialDir = fileName.find_first_of(L"\\/") == std::wstring::npos ? DocumentsFolder() : std::wstring();
  if (!dialog.Execute()) return std::nullopt;
  return dialog.fileName;
}

void WindowSessions::SaveTabset1Click() {
  if (auto path = AskWhereToSave(L"Save Tabset", tabsetFileName_)) SaveTabsetFile(*path);
}

void WindowSessions::SaveActiveTab1Click() {
  const TabState* state = tabs_.Set().StateOf(tabs_.Set().SelectedId());
  std::wstring name = (state ? ToWide(state->caption) : std::wstring()) + L".xtabs";
  if (auto path = AskWhereToSave(L"Save Tab", name)) SaveActiveTabFile(*path);
}

int WindowSessions::AskAddOrReplace() {
  return AskWithCommandLinks(
      site_.Window(), L"Add New Tabs?", L"Do you want to add the new tabs without closing the existing tabs?",
      DialogIcon::Warning,
      {{100, L"&Yes, add the new tabs"}, {101, L"&No, close the existing tabs"}, {102, L"&Cancel"}}, 100);
}

void WindowSessions::OpenTabsetAsAnswered(const std::wstring& path, int answer) {
  if (answer == 102) return;
  OpenTabsetFile(path, answer == 101, false);
}

void WindowSessions::OpenDroppedTabset(const std::wstring& path) {
  int32_t count = 0;
  try {
    count = ReadLongAtOffset4(path);
  } catch (const FileOpenError&) {
    return;
  }
  OpenTabsetAsAnswered(path, count == 1 ? 100 : AskAddOrReplace());
}

// --- Tabset files ---

void WindowSessions::SaveTabsetFile(const std::wstring& path) {
  HourglassCursor hourglass;
  std::vector<TabEntry> entries;
  for (int i = 0; i < tabs_.Set().Count(); ++i) {
    int id = tabs_.Set().IdAt(i);
    const TabState* state = tabs_.Set().StateOf(id);
    if (state) entries.push_back({state->FViewMode, StoredFolder(*state)});
  }
  WriteTabsetFile(path, EncodeTabset(entries, tabs_.Set().SelectedIndex()));
}

// The old file stays as it was when the new one cannot replace it, and the user is told
// why; the next save dialog offers the same name again.
void WindowSessions::WriteTabsetFile(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  tabsetFileName_ = path;
  uint32_t error = 0;
  if (!ReplaceFileContents(path, bytes, &error))
    ShowWarningDialog(site_.Window(), L"Tabset Not Saved",
                      L"Could not save the tabset \"" + path + L"\": " + SystemErrorText(error));
}

void WindowSessions::SaveActiveTabFile(const std::wstring& path) {
  std::vector<TabEntry> entries;
  if (tabs_.ActiveHost())
    if (const TabState* state = tabs_.Set().StateOf(tabs_.Set().SelectedId()))
      entries.push_back({state->FViewMode, StoredFolder(*state)});
  // The count says 1 even for a window without an active host, as the format has it.
  std::vector<uint8_t> bytes = EncodeTabset(entries, kActiveTabOnly);
  bytes[4] = 1;
  WriteTabsetFile(path, bytes);
}

void WindowSessions::OpenTabsetFile(const std::wstring& path, bool replace, bool quiet) {
  if (!PathExists(path)) {
    ShowWarningDialog(site_.Window(), L"File Doesn't Exist!", L"The file \"" + FileNameOnly(path) + L"\" does not exist!");
    return;
  }
  TabsToOpen request;
  request.mode = replace ? TabsToOpen::Mode::kReplace : TabsToOpen::Mode::kAppend;
  request.quiet = quiet;
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
  std::optional<TabsetContents> contents = bytes ? DecodeTabset(*bytes) : std::nullopt;
  if (bytes && !contents) ShowWarningDialog(site_.Window(), L"Invalid File", L"This is not a valid tabset file.");
  if (contents) {
    for (const TabEntry& entry : contents->entries)
      request.snapshot.tabs.push_back({std::string(entry.folder.begin(), entry.folder.end()), {}, entry.viewMode});
    request.snapshot.selectedIndex = contents->selectedIndex;
  }
  tabs_.OpenTabs(request);
  tabsetFileName_ = path;
}

// --- Sessions ---

SessionRecord WindowSessions::CurrentSession(WithBounds withBounds) const {
  SessionRecord record;
  for (int i = 0; i < tabs_.Set().Count(); ++i) {
    int id = tabs_.Set().IdAt(i);
    const TabState* state = tabs_.Set().StateOf(id);
    if (!state) continue;
    if (i == tabs_.Set().SelectedIndex()) record.index = static_cast<uint32_t>(record.folders.size());
    record.folders.push_back(state->FFolderName.empty() ? std::u16string(kComputerParsingName) : state->FFolderName);
    record.histories.push_back(state->history);
    record.locks.push_back(static_cast<uint8_t>((state->locked ? 1 : 0) | (state->addressLocked ? 2 : 0)));
    record.names.push_back(state->customCaption);
  }
  if (withBounds == WithBounds::kYes) {
    WindowPlace place = PlaceOf(site_.Window());
    record.bounds = place.bounds;
    record.maximised = place.maximised;
  }
  return record;
}

void WindowSessions::SaveExitSession() {
  if (tabs_.Set().Count() == 0) return;
  exitSessionSaved_ = SaveIntoExitSession();
  ProcessPendingMessages();
  if (!site_.Closing()) PostMessageW(site_.Window(), WM_CLOSE, 0, 0);
}

// This window joins the windows saved since the session was last restored, or takes the
// place of its own earlier entry.
bool WindowSessions::SaveIntoExitSession() {
  SessionRecord record = CurrentSession(WithBounds::kYes);
  if (record.folders.empty()) return false;
  if (sessionName_.empty()) sessionName_ = NewGuidKeyName();
  std::u16string generation = NewGuidKeyName();
  if (generation.empty()) return false;
  ExitSessionLock lock;
  Win32Registry registry;
  return SaveToExitSession(registry, sessionName_, record, generation);
}

// The first window comes back in this one, every further one in a process of its own, as
// logon sessions do; the session is gone before any of them opens, so that no other start
// restores it as well.
void WindowSessions::RestoreExitSession() {
  std::optional<ExitSessionWindow> first;
  std::vector<std::u16string> further;
  {
    ExitSessionLock lock;
    Win32Registry registry;
    std::optional<std::vector<ExitSessionWindow>> windows = ReadExitSession(registry);
    if (!windows) return;
    for (ExitSessionWindow& window : *windows) {
      if (!first) {
        first = std::move(window);
        continue;
      }
      std::u16string name = NewGuidKeyName();
      if (!name.empty() && WriteSession(registry, LogonSessionPath(name), window.record, WithBounds::kYes))
        further.push_back(std::move(name));
    }
    ClearExitSession(registry);
  }
  if (first)
    BulkRestore(first->record, first->withPlace ? WithBounds::kYes : WithBounds::kNo);
  else
    BulkRestore(std::nullopt, WithBounds::kNo);
  for (const std::u16string& name : further) {
    StartRestoringProcess(site_.Window(), name);
    ProcessPendingMessages();
  }
}

void WindowSessions::SaveLogonSession() {
  if (tabs_.Set().Count() == 0) return;
  std::u16string name = NewGuidKeyName();
  if (name.empty()) return;
  Win32Registry registry;
  WriteSession(registry, LogonSessionPath(name), CurrentSession(WithBounds::kYes), WithBounds::kYes);
  if (auto runOnce = registry.CreateKey(kRunOnceKey))
    runOnce->WriteString(kRunOnceValue, LogonRestoreCommand(ToU16(ExecutablePath())));
}

void WindowSessions::RestoreLogonSessions() {
  Win32Registry registry;
  std::vector<std::u16string> names = LogonSessionNames(registry);
  if (names.empty()) return;
  RestoreSavedWindow(ToWide(names.front()));
  ProcessPendingMessages();
  for (size_t i = 1; i < names.size(); ++i) {
    StartRestoringProcess(site_.Window(), names[i]);
    ProcessPendingMessages();
  }
}

void WindowSessions::RestoreSavedWindow(const std::wstring& name) {
  Win32Registry registry;
  std::u16string path = LogonSessionPath(ToU16(name));
  BulkRestore(ReadSession(registry, path, WithBounds::kYes), WithBounds::kYes);
  registry.DeleteTree(path);
}

void WindowSessions::BulkRestore(const std::optional<SessionRecord>& record, WithBounds withBounds) {
  TabsToOpen request;
  request.mode = TabsToOpen::Mode::kRestore;
  if (record) {
    for (size_t i = 0; i < record->folders.size(); ++i) {
      TabSetSnapshot::Entry entry{{}, record->folders[i], 0};
      const uint8_t lock = i < record->locks.size() ? record->locks[i] : 0;
      entry.locked = lock != 0;
      entry.addressLocked = (lock & 2) != 0;
      if (i < record->names.size()) entry.customCaption = record->names[i];
      if (i < record->histories.size()) entry.history = record->histories[i];
      request.snapshot.tabs.push_back(std::move(entry));
    }
    if (record->index) request.snapshot.selectedIndex = static_cast<int>(*record->index);
    if (withBounds == WithBounds::kYes) RestorePlace(*record);
  }
  tabs_.OpenTabs(request);
}

// The window comes back where the session left it, else in the middle of the screen;
// bounds that lie off every monitor or have no usable size are brought onto one, as the
// settings' bounds are.
void WindowSessions::RestorePlace(const SessionRecord& record) {
  RECT rect{};
  GetWindowRect(site_.Window(), &rect);
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  WindowBounds bounds{(GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                      width, height};
  if (record.bounds) bounds = *record.bounds;
  bounds = BoundsOnAMonitor(bounds);
  if (IsZoomed(site_.Window())) ShowWindow(site_.Window(), SW_RESTORE);
  SetWindowPos(site_.Window(), nullptr, bounds.left, bounds.top, bounds.width, bounds.height, SWP_NOZORDER | SWP_NOACTIVATE);
  site_.SetStartMaximised(record.maximised);
  if (record.maximised && IsWindowVisible(site_.Window())) ShowWindow(site_.Window(), SW_MAXIMIZE);
}

// --- Closed windows ---

namespace {

// A caption as a menu item shows it: "&" is no access key.
std::wstring MenuText(const std::u16string& text) {
  std::wstring escaped;
  for (char16_t c : text) {
    if (c == u'&') escaped += L'&';
    escaped += static_cast<wchar_t>(c);
  }
  return escaped;
}

std::u16string TabCaption(const ClosedTab& tab) {
  if (!tab.caption.empty()) return tab.caption;
  size_t end = tab.folderName.find_last_not_of(u'\\');
  if (end == std::u16string::npos) return tab.folderName;
  size_t slash = tab.folderName.find_last_of(u'\\', end);
  return tab.folderName.substr(slash == std::u16string::npos ? 0 : slash + 1, end - (slash == std::u16string::npos ? 0 : slash + 1) + 1);
}

}  // namespace

void WindowSessions::RememberClosedWindow() {
  if (!exitSessionSaved_ && tabs_.Set().Count() > 0) {
    ClosedWindow window;
    for (int i = 0; i < tabs_.Set().Count(); ++i) {
      int id = tabs_.Set().IdAt(i);
      const TabState* state = tabs_.Set().StateOf(id);
      if (!state) continue;
      if (i == tabs_.Set().SelectedIndex()) window.selectedIndex = static_cast<int32_t>(window.tabs.size());
      std::u16string name = state->FFolderName.empty() ? std::u16string(kComputerParsingName) : state->FFolderName;
      window.tabs.push_back({name, state->FFolderPidl, state->FViewMode, state->caption, state->history.Copy()});
    }
    tabs_.Recent().AddWindow(window);
  }
  // The process ends right after the window closes: what it closed must be written first.
  tabs_.Recent().Flush(5000);
}

void WindowSessions::FillRecentlyClosed(HMENU menu) {
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  listedTabs_ = tabs_.Recent().Tabs();
  listedWindows_ = tabs_.Recent().Windows();
  tabs_.SetSharedClosedTabs(!listedTabs_.empty());
  for (size_t i = 0; i < listedTabs_.size(); ++i)
    AppendMenuW(menu, MF_STRING, kRecentlyClosedItemIds.first + i, MenuText(TabCaption(listedTabs_[i])).c_str());
  if (!listedTabs_.empty() && !listedWindows_.empty()) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  for (size_t i = 0; i < listedWindows_.size(); ++i)
    AppendMenuW(menu, MF_STRING, kClosedWindowItemsFirst + i, MenuText(ClosedWindowCaption(listedWindows_[i])).c_str());
}

bool WindowSessions::OnRecentlyClosedCommand(unsigned id) {
  if (!kRecentlyClosedItemIds.Contains(id)) return false;
  if (id < kClosedWindowItemsFirst) {
    size_t index = id - kRecentlyClosedItemIds.first;
    if (index < listedTabs_.size()) tabs_.ReopenClosedTab(listedTabs_[index]);
    return true;
  }
  size_t index = id - kClosedWindowItemsFirst;
  if (index >= listedWindows_.size()) return true;
  const ClosedWindow& window = listedWindows_[index];
  SessionRecord record;
  for (const ClosedTab& tab : window.tabs) {
    record.folders.push_back(tab.folderName);
    record.histories.push_back(tab.history);
  }
  if (window.selectedIndex >= 0) record.index = static_cast<uint32_t>(window.selectedIndex);
  std::u16string session = NewGuidKeyName();
  Win32Registry registry;
  if (session.empty() || !WriteSession(registry, LogonSessionPath(session), record, WithBounds::kYes)) return true;
  tabs_.Recent().RemoveWindow(window);
  StartRestoringProcess(site_.Window(), session);
  return true;
}

// --- Tabs that survive a crash ---

bool WindowSessions::RestoreCrashedWindows() {
  Win32Registry registry;
  bool restoredHere = false;
  for (const std::u16string& name : LiveRecordNames(registry)) {
    // Held until the record is gone, so that no other start restores it as well.
    unique_handle claim = LiveRecord::ClaimOrphan(name);
    if (!claim) continue;
    std::u16string path = LiveRecordPath(name);
    std::optional<SessionRecord> record = ReadSession(registry, path, WithBounds::kYes);
    if (!record || record->folders.empty()) {
      registry.DeleteTree(path);
      continue;
    }
    if (!restoredHere) {
      BulkRestore(record, WithBounds::kYes);
      registry.DeleteTree(path);
      restoredHere = true;
      continue;
    }
    // Every further window comes back in a process of its own, as a logon session does.
    std::u16string session = NewGuidKeyName();
    if (session.empty() || !WriteSession(registry, LogonSessionPath(session), *record, WithBounds::kYes)) continue;
    registry.DeleteTree(path);
    StartRestoringProcess(site_.Window(), session);
    ProcessPendingMessages();
  }
  return restoredHere;
}

void WindowSessions::StartLiveRecord() {
  if (liveRecord_ || site_.Closing()) return;
  // Its writes ride on the folder watch's thread, which the window has anyway.
  liveRecord_ = std::make_unique<LiveRecord>(&site_.FolderWatcher());
  WriteLiveRecord();
}

void WindowSessions::ScheduleLiveRecord() {
  if (liveRecord_) SetTimer(site_.Window(), TimerId(WindowTimer::kLiveRecord), 300, nullptr);
}

void WindowSessions::WriteLiveRecord() {
  KillTimer(site_.Window(), TimerId(WindowTimer::kLiveRecord));
  if (!liveRecord_) return;
  SessionRecord record = CurrentSession(WithBounds::kYes);
  record.window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(site_.Window()));
  liveRecord_->Update(std::move(record));
}

void WindowSessions::RemoveLiveRecord() {
  KillTimer(site_.Window(), TimerId(WindowTimer::kLiveRecord));
  if (liveRecord_) liveRecord_->Remove();
}

}  // namespace qel
