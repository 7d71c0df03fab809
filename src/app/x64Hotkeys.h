#pragma once
// Starts and stops the suite's keyboard-hook library on 64-bit Windows. GUI thread only.
namespace qel {

// The hook library is for 64-bit Windows: true for a 64-bit process (the program's own
// build), and for a 32-bit process under WOW64.
bool On64BitWindows();

// Loads "Orlimb.dll" by bare name and starts its hook; false when the library or one of
// its three exports is missing, or it gives no hook record.
bool StartHotkeyHook();
// Stops the hook when it runs and unloads the library. Nothing when it was never loaded.
void StopHotkeyHook();

}  // namespace qel
