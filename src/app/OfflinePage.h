#pragma once
// The page shown in place of a tab's view while the tab's folder cannot be reached: "This
// folder is not available", the folder's path and a "Try again" button. It also keeps the
// window's looks at the offline folders: after a growing interval (OfflineRules.h), or
// at once when asked (a drive arrived, "Try again"), the folders are looked at on a worker
// thread, which may wait long for a share, and those found are handed back on the GUI
// thread. One page per main window, made at its first need. GUI thread only.
#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "win/Window.h"
#include "win/Worker.h"

namespace qel {

class OfflinePage final : public Window {
 public:
  static constexpr const wchar_t* kClassName = L"QelOfflinePage";
  static constexpr int kTryAgainId = 1;

  OfflinePage() = default;
  ~OfflinePage() override;

  bool Create(HWND parent, HFONT font);
  // Shows the page over `bounds` of the parent, naming `path`.
  void ShowFor(const std::wstring& path, const RECT& bounds);
  void Hide();
  void Place(const RECT& bounds);

  // --- Looks at the offline folders ---
  // The folders to look at now, by tab id; none stops the looks.
  std::function<std::vector<std::pair<int, std::wstring>>()> OfflineFolders;
  // The tabs whose folders were found, on the GUI thread.
  std::function<void(const std::vector<int>&)> FoldersReached;
  // "Try again" was pressed.
  std::function<void()> TryAgain;
  // A look now and the interval from its start again; the next look is planned after it.
  void LookNow();
  // Plans the next look unless one is planned or running.
  void PlanLook();

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  static constexpr UINT_PTR kLookTimer = 1;
  static constexpr UINT kLookedMessage = WM_APP + 1;
  void StartLook();
  void OnLooked();
  void Paint();

  HWND button_ = nullptr;
  HFONT font_ = nullptr;
  std::wstring path_;
  uint32_t intervalMs_ = 0;
  bool planned_ = false;
  Worker worker_;
  std::mutex mutex_;
  std::vector<int> reached_;
};

}  // namespace qel
