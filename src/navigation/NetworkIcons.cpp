/*
 * Learns two generic network icons on a worker thread and serves them to the menus from two shared
 * indexes. Start fills the object's own fields and posts the message; TakeResult then copies them
 * to the shared indexes on the GUI thread, so these need no lock.
 */
#include "navigation/NetworkIcons.h"

#include <shellapi.h>
#include <shlobj.h>

#include "navigation/HistoryList.h"
#include "win/Handles.h"

namespace qel {
namespace {

int g_computerIcon = kNetworkComputerPlaceholder;
int g_shareIcon = kNetworkSharePlaceholder;

// The small icon the shell gives a path; -1 when it gives none.
int SmallIconOf(const wchar_t* path) {
  SHFILEINFOW info{};
  // Only the index is asked for, so there is no icon handle to destroy.
  if (!SHGetFileInfoW(path, 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON)) return -1;
  return info.iIcon;
}

int ComputerFolderIcon() {
  unique_pidl drives;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, drives.put()))) return 0;
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(drives.get()), 0, &info, sizeof(info),
                      SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
    return 0;
  return info.iIcon;
}

}  // namespace

int NetworkComputerIcon() { return g_computerIcon; }
int NetworkShareIcon() { return g_shareIcon; }

int NetworkIconOf(std::u16string_view entry) {
  return NamesNetworkComputer(entry) ? NetworkComputerIcon() : NetworkShareIcon();
}

void TNetworkIconThread::Start(HWND window, UINT doneMessage) {
  worker_.Start([this, window, doneMessage](Worker::Context& context) {
    context.SetArmed();
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Names of no real computer: the shell answers with its generic network icons.
    int computer = SmallIconOf(L"\\\\dummy");
    int share = SmallIconOf(L"\\\\dummy\\folder");
    // An index of 0 also leads to the fallback, which itself gives 0 when it fails.
    if (computer <= 0) computer = ComputerFolderIcon();
    if (share < 0) share = computer;
    computer_ = computer;
    share_ = share;
    // Only a successful CoInitializeEx, S_FALSE included, may be balanced.
    if (SUCCEEDED(com)) CoUninitialize();
    PostMessageW(window, doneMessage, 0, 0);
  });
}

void TNetworkIconThread::TakeResult() {
  // Joining first guarantees the thread no longer writes the fields read next.
  worker_.Stop();
  g_computerIcon = computer_;
  g_shareIcon = share_;
}

}  // namespace qel
