#pragma once
// Starts and stops the suite's keyboard-hook library on 64-bit Windows. GUI thread only.
// The hook runs on a thread of its own, which does nothing but take the hook's calls: the
// system removes for good a low-level hook whose thread does not answer in time, and the
// GUI thread can be busy longer than that (a browser made for a network folder).
namespace qel {

// The hook library is for 64-bit Windows: true for a 64-bit process (the program's own
// build), and for a 32-bit process under WOW64.
bool On64BitWindows();

// Loads "Orlimb.dll" by bare name and starts its hook on the hook thread; false when the
// library or one of its three exports is missing, it gives no hook record, or the thread
// cannot start.
bool StartHotkeyHook();
// Stops the hook when it runs and unloads the library. Nothing when it was never loaded.
void StopHotkeyHook();

}  // namespace qel
