// The program's entry: the version gate, the reuse of a running window, then the one
// main window of this process and its message loop.
#include <windows.h>
#include <ole2.h>

#include "app/MainWindow.h"
#include "app/ReuseRunningWindow.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  // Drag and drop, the shell browser and the task dialogs need OLE on this thread.
  if (FAILED(OleInitialize(nullptr))) return 1;
  int exitCode = 0;
  if (!qel::CheckWindowsVersion()) {
    qel::ShowVersionRefusal();
  } else {
    auto args = qel::CommandLineArguments();
    if (!qel::TryReuseRunningWindow(args)) {
      qel::TEHostClientWin window;
      if (window.Create(args)) exitCode = window.Run(showCommand);
    }
  }
  OleUninitialize();
  return exitCode;
}
