// The program's entry: the version gate, the reuse of a running window, then the one
// main window of this process and its message loop.
#include <windows.h>
#include <ole2.h>

#include "app/AppIdentity.h"
#include "app/MainWindow.h"
#include "app/ReuseRunningWindow.h"

#if defined(__GLIBCXX__)
#include <cstdlib>

// The GNU C++ library's default handler of std::terminate writes the exception's name,
// demangled, to the standard error, which a windowed program does not have; it brings the
// demangler (about 60 KB) into the image, which Wine copies into each window's memory. This
// one ends the process as that one does after writing.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
#endif

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  // Drag and drop, the shell browser and the task dialogs need OLE on this thread.
  if (FAILED(OleInitialize(nullptr))) return 1;
  // Before any window: the task bar groups the windows under the Start menu shortcut's ID.
  qel::UseOwnAppUserModelId();
  int exitCode = 0;
  if (!qel::CheckWindowsVersion()) {
    qel::ShowVersionRefusal();
  } else {
    auto args = qel::CommandLineArguments();
    if (qel::AsksForCommandLineHelp(args)) {
      qel::ShowCommandLineHelp();
    } else {
      qel::StartLock startLock;
      if (!qel::TryReuseRunningWindow(args, startLock)) {
        qel::TEHostClientWin window;
        bool created = window.Create(qel::WithoutForceSwitch(args));
        // From here the window takes requests: a start waiting for its turn finds it.
        startLock.Release();
        if (created) exitCode = window.Run(showCommand);
      }
    }
  }
  OleUninitialize();
  return exitCode;
}
