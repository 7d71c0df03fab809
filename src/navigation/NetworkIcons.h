#pragma once
// The icons of network entries in the history menu (and the favourites menu): asking the
// shell about a network path can wait on the network, so the menus never do. Two shared
// indexes into the small system image list stand for a network computer and a network
// share; TNetworkIconThread learns them once at start from made-up paths. Until then
// menu items carry the placeholders -1 and -2, which the window swaps for the real
// indexes when the thread reports back.
#include <windows.h>

#include <string_view>

#include "win/Worker.h"

namespace qel {

inline constexpr int kNetworkComputerPlaceholder = -1;
inline constexpr int kNetworkSharePlaceholder = -2;

// The indexes as known on the GUI thread: the placeholders until the thread reported.
int NetworkComputerIcon();
int NetworkShareIcon();
// The icon a network entry shows: a bare computer ("\\name") or a share or folder below one.
int NetworkIconOf(std::u16string_view entry);

// In `menu`, from position `first` on, every item whose image index is a placeholder takes
// the real index. `imageOf` and `setImage` reach the menu's own record of its images.
template <typename ImageOf, typename SetImage>
void ReplaceNetworkPlaceholders(int count, int first, ImageOf imageOf, SetImage setImage) {
  for (int i = first; i < count; ++i) {
    int image = imageOf(i);
    if (image == kNetworkComputerPlaceholder) setImage(i, NetworkComputerIcon());
    else if (image == kNetworkSharePlaceholder) setImage(i, NetworkShareIcon());
  }
}

// Runs once at start; posts `doneMessage` to `window` when it knows both indexes. The
// window then calls TakeResult on its own thread.
class TNetworkIconThread {
 public:
  void Start(HWND window, UINT doneMessage);
  // On the GUI thread, after the message: the indexes become the shared ones. The thread
  // has returned or is returning; it is joined here.
  void TakeResult();
  ~TNetworkIconThread() { worker_.Stop(); }

 private:
  Worker worker_;
  // Written by the thread before it posts; read after the message.
  int computer_ = kNetworkComputerPlaceholder;
  int share_ = kNetworkSharePlaceholder;
};

}  // namespace qel
