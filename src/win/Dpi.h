#pragma once
// The DPI a window draws at, and the system's metrics for a DPI. The manifest makes every
// window per-monitor aware: its sizes are the program's 96-DPI sizes scaled to its own DPI
// (DpiScale), which changes when it moves to a monitor of another DPI (WM_DPICHANGED).
// The calls that know a window's or a DPI's values came with Windows 10 1607; before, and
// where they are missing, the system DPI stands for every window.
#include <windows.h>

#include "chrome/DpiScale.h"

namespace qel {

// The DPI the top-level window of `window` last recorded, else what the system says for
// the window. A window records its DPI when it is made and when WM_DPICHANGED brings a
// new one: the message carries the DPI the window draws at from then on.
int DpiOfWindow(HWND window);
inline DpiScale ScaleOfWindow(HWND window) { return DpiScale(DpiOfWindow(window)); }
void RecordWindowDpi(HWND topLevel, int dpi);
void ForgetWindowDpi(HWND topLevel);
int SystemDpi();

// GetSystemMetricsForDpi, else the system DPI's metric scaled.
int SystemMetricForDpi(int index, int dpi);
// The side of a small icon (16 at 96 DPI, 24 at 144).
inline int SmallIconSide(int dpi) { return SystemMetricForDpi(SM_CXSMICON, dpi); }

}  // namespace qel
