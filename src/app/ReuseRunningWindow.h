#pragma once
// What runs before the main window exists: the version gate and the hand-over of a
// folder argument to a window that is already running.
#include <string>
#include <vector>

namespace qel {

inline constexpr wchar_t kMainWindowClass[] = L"TEHostClientWin";
inline constexpr wchar_t kApplicationTitle[] = L"Qel Explorer";

// True when the Windows major version is 6 or more.
bool CheckWindowsVersion();
// Shows the refusal for Windows before Vista.
void ShowVersionRefusal();

// Starts that may hand over to a running window take turns: the lock is held from the
// look for a running window until the window a start opens takes requests, so that starts
// made at the same moment end in one window. A holder that died leaves it to the next;
// one that holds it for longer than a start could take is waited for no further.
class StartLock {
 public:
  StartLock();
  ~StartLock() { Release(); }
  StartLock(const StartLock&) = delete;
  StartLock& operator=(const StartLock&) = delete;
  // Waits for the turn of this process; nothing when it has it already.
  void Acquire();
  void Release();

 private:
  void* mutex_ = nullptr;
  bool held_ = false;
};

// True when this process must end without a window: its argument went to a running
// window, or the user cancelled. `args` excludes argument 0. An argument that may be
// handed over takes `lock` first; the caller keeps it until its own window takes requests.
// The question is not asked when "&Don't ask again" kept an answer.
bool TryReuseRunningWindow(const std::vector<std::wstring>& args, StartLock& lock);

// The answer "&Don't ask again" kept for "Use Existing Window?": whether there is one, and
// forgetting it, after which the question comes again.
bool ReuseAnswerKept();
void ForgetReuseAnswer();

// "/?" alone, and the message box that describes the command line.
bool AsksForCommandLineHelp(const std::vector<std::wstring>& args);
void ShowCommandLineHelp();
// The arguments without "/force", which the window's own rules do not read.
std::vector<std::wstring> WithoutForceSwitch(const std::vector<std::wstring>& args);

// The process's arguments after argument 0, split by the platform's usual rules, with a
// quoted path that ended in a backslash read back as that path (RepairQuotedPathArgument).
std::vector<std::wstring> CommandLineArguments();

}  // namespace qel
