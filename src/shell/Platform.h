#pragma once
// The system the program runs on (its version, WOW64, Wine) and the little it asks of it
// as a process: the keyboard state and starting another program.
#include <windows.h>

#include <string>

#include "shell/WindowsVersion.h"

namespace qel {

WindowsVersion GetWindowsVersion();
bool IsWin7OrLater();
bool IsWin8OrLater();
bool IsWow64();
// Wine's ntdll exports wine_get_version; Windows' does not. Asked once.
bool RunningOnWine();
void ReleaseShiftCtrl();
// Starts a process (new process group, normal priority); no waiting, nothing reported.
void RunCommandLine(const std::wstring& commandLine);

}  // namespace qel
