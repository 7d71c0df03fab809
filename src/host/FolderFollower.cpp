#include "host/FolderFollower.h"

#include <shlobj.h>

#include <limits>
#include <utility>

#include "host/ExplorerHost.h"
#include "shell/Files.h"
#include "shell/Pidls.h"
#include "win/Text.h"

namespace qel {

namespace {

// The nearest existing folder at or above `path`, or none when not even its root exists.
unique_pidl NearestExistingPidl(const std::wstring& path) {
  std::wstring nearest = NearestExistingFolder(path);
  return nearest.empty() ? unique_pidl() : PidlFromPath(nearest);
}

unique_pidl DesktopPidl() {
  unique_pidl desktop = PidlFromPath(L"");
  if (desktop && desktop.get()->mkid.cb == 0) return desktop;
  // The desktop's list is the empty one; Wine's desktop parses an empty name as Computer.
  auto* empty = static_cast<LPITEMIDLIST>(CoTaskMemAlloc(sizeof(USHORT)));
  if (empty) empty->mkid.cb = 0;
  return unique_pidl(empty);
}

}  // namespace

FolderFollower::FolderFollower(TExplorerHost& host, HostOwner& owner, WindowIds ids)
    : host_(host), owner_(owner), ids_(ids) {}

// The subscription ends by itself; the shell's registration and the timer are ended here.
FolderFollower::~FolderFollower() {
  if (shellNotifyId_) SHChangeNotifyDeregister(shellNotifyId_);
  if (host_.hwnd()) KillTimer(host_.hwnd(), ids_.missingFolderTimer);
}

void FolderFollower::Enable(const std::wstring& shownPath) {
  Disable();
  std::vector<std::wstring> watched;
  for (const std::u16string& folder : qel::WatchedFolders(ToU16(shownPath), std::numeric_limits<size_t>::max()))
    watched.push_back(ToWide(folder));
  if (watched.empty()) return;
  // The folders are opened on the window's watch thread, which also checks that the shown
  // folder did not go while the tab was on its way there (nothing would ever report it).
  // Folders another tab watches are watched at once; new ones usually within a frame.
  watch_.Begin(owner_.FolderWatcher(), host_.hwnd(), ids_.watchMessage);
  watch_.Watch(watched, shownPath);
  watch_.WaitArmed(kWatchArmWaitMs);
  // The folder watch sees renames and deletions (from any process); drives and media
  // come from the shell.
  if (unique_pidl pidl = PidlFromPath(watched.front())) {
    SHChangeNotifyEntry entry{pidl.get(), FALSE};
    shellNotifyId_ =
        SHChangeNotifyRegister(host_.hwnd(), SHCNRF_ShellLevel | SHCNRF_InterruptLevel | SHCNRF_NewDelivery,
                               SHCNE_DRIVEREMOVED | SHCNE_MEDIAREMOVED, ids_.shellNotifyMessage, 1, &entry);
  }
}

void FolderFollower::Disable() {
  watch_.Pause();
  if (shellNotifyId_) SHChangeNotifyDeregister(std::exchange(shellNotifyId_, 0));
}

// A folder's own watch may say nothing when the folder goes, and a change can be lost in
// an overflow: whatever the events, the tab then checks that its folder is still there.
void FolderFollower::OnWatchEvents() {
  bool moved = false;
  for (const FolderChangeEvent& change : watch_.TakeEvents()) moved = FMonitorChange(change) || moved;
  // A tab sent on by a change is on its way: its last folder is expected to be gone.
  // Otherwise a folder found gone is looked at again a little later (see the timer).
  if (!moved && IsGone(PathFromPidl(host_.FolderPidl())))
    SetTimer(host_.hwnd(), ids_.missingFolderTimer, kMissingFolderMilliseconds, nullptr);
}

void FolderFollower::LeaveMissingFolder() {
  std::wstring path = PathFromPidl(host_.FolderPidl());
  if (!IsGone(path)) return;
  if (unique_pidl destination = NearestExistingPidl(path)) host_.BrowseTo(destination.get(), 0);
}

void FolderFollower::OnShellNotify(WPARAM wp, LPARAM lp) {
  PIDLIST_ABSOLUTE* pidls = nullptr;
  LONG event = 0;
  HANDLE lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(wp), static_cast<DWORD>(lp), &pidls, &event);
  if (!lock) return;
  std::wstring path = pidls && pidls[0] ? PathFromPidl(pidls[0]) : std::wstring();
  SHChangeNotification_Unlock(lock);
  if (path.empty() || !shellNotifyId_) return;
  if (event & SHCNE_DRIVEREMOVED) FMonitorChange({FolderChange::DriveRemoved, ToU16(path), {}});
  else if (event & SHCNE_MEDIAREMOVED) FMonitorChange({FolderChange::MediaRemoved, ToU16(path), {}});
}

bool FolderFollower::FMonitorChange(const FolderChangeEvent& change) {
  bool movedThis = false;
  for (TExplorerHost* host : owner_.HostsInTabOrder()) {
    if (!host) continue;
    TabTarget target = TargetForTab(change, ToU16(PathFromPidl(host->FolderPidl())));
    unique_pidl destination;
    switch (target.move) {
      case TabMove::Stay:
        continue;
      case TabMove::ToPath:
        destination = PidlFromPath(ToWide(target.path));
        // Renamed and then deleted below before the tab could follow: it goes as far
        // down the new path as still exists.
        if (!destination) destination = NearestExistingPidl(ToWide(target.path));
        break;
      case TabMove::ToNearestExisting:
        destination = NearestExistingPidl(ToWide(target.path));
        break;
      case TabMove::ToDesktop:
        destination = DesktopPidl();
        break;
    }
    if (!destination) continue;
    host->BrowseTo(destination.get(), 0);
    movedThis = movedThis || host == &host_;
  }
  return movedThis;
}

void FolderFollower::OnMissingFolderTimer() {
  KillTimer(host_.hwnd(), ids_.missingFolderTimer);
  LeaveMissingFolder();
}

}  // namespace qel
