#include "navigation/NetworkIcons.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "navigation/HistoryList.h"
#include "shell/Icons.h"
#include "win/Handles.h"

namespace qel {
namespace {

int g_computerIcon = kNetworkComputerPlaceholder;
int g_shareIcon = kNetworkSharePlaceholder;

int ComputerFolderIcon() {
  unique_pidl drives;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, drives.put()))) return 0;
  return std::max(SmallIconIndex(drives.get()), 0);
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
    int computer = SmallIconIndex(L"\\\\dummy");
    int share = SmallIconIndex(L"\\\\dummy\\folder");
    if (computer <= 0) computer = ComputerFolderIcon();
    if (share < 0) share = computer;
    computer_ = computer;
    share_ = share;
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
