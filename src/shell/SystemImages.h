#pragma once
// The system's small image list, shared by the tabs, the crumbs and the shell's views.
// Its first use builds it, which takes tens of milliseconds; a window about to be built
// starts that on a thread of its own, so it overlaps the window's creation.
#include <windows.h>
#include <commctrl.h>

namespace qel {

// Starts building the list on a worker thread; calling it again does nothing.
void WarmUpSystemImages();

// The list, waiting for the warm-up when one runs; built here when none was started.
HIMAGELIST SystemSmallImages();

}  // namespace qel
