/*
 * Stands in for a folder's view while the folder can't be reached, and looks repeatedly for
 * offline folders that have come back. A look starts at once through LookNow or later through the
 * timer that PlanLook sets, and both end in StartLook, which probes the folders on the worker. The
 * worker leaves the ids it reached under mutex_ and posts kLookedMessage; OnLooked then passes
 * them to FoldersReached and plans the next look. The timer state, planned_ and intervalMs_, is
 * touched only outside the worker's code.
 */
#include "app/OfflinePage.h"

#include "host/OfflineRules.h"
#include "shell/Files.h"
#include "win/Looks.h"
#include "win/Scoped.h"

namespace qel {
namespace {

constexpr int kMargin = 24;
constexpr int kLineHeight = 22;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 26;

}  // namespace

// The worker's code uses mutex_ and reached_ through this, so it is stopped before the members are
// destroyed.
OfflinePage::~OfflinePage() { worker_.Stop(); }

// The page starts hidden and without size; ShowFor gives it both. The button's top is 24 + 2 * 22
// + 8 = 76, just below the two text lines that Paint draws from 24 to 68.
bool OfflinePage::Create(HWND parent, HFONT font) {
  if (!RegisterWindowClass(kClassName, 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1))) return false;
  font_ = font;
  if (!CreateWindowOf(kClassName, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, 0, parent)) return false;
  button_ = CreateWindowExW(0, L"BUTTON", L"Try again", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kMargin,
                            kMargin + 2 * kLineHeight + 8, kButtonWidth, kButtonHeight, hwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTryAgainId)), nullptr, nullptr);
  if (button_ && font_) SendMessageW(button_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  return true;
}

void OfflinePage::ShowFor(const std::wstring& path, const RECT& bounds) {
  path_ = path;
  SetWindowTextW(hwnd(), (L"This folder is not available: " + path).c_str());
  SetWindowPos(hwnd(), HWND_TOP, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
               SWP_SHOWWINDOW);
  // A page already shown at the same bounds would otherwise keep the previous path on screen.
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void OfflinePage::Hide() {
  if (hwnd() && IsWindowVisible(hwnd())) ShowWindow(hwnd(), SW_HIDE);
}

void OfflinePage::Place(const RECT& bounds) {
  SetWindowPos(hwnd(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Resetting the interval makes the waits start over from NextRetryMs(0). If a look is already
// running, no second one starts, and the running one plans its successor from the reset interval.
void OfflinePage::LookNow() {
  KillTimer(hwnd(), kLookTimer);
  planned_ = false;
  intervalMs_ = 0;
  StartLook();
}

void OfflinePage::PlanLook() {
  // A look already planned or running keeps its place, so repeated calls neither postpone it nor
  // lengthen the interval.
  if (planned_ || worker_.Running() || !OfflineFolders || OfflineFolders().empty()) return;
  intervalMs_ = NextRetryMs(intervalMs_);
  planned_ = SetTimer(hwnd(), kLookTimer, intervalMs_, nullptr) != 0;
}

// The folders are looked at away from the GUI thread: a share that is gone can take the
// network's time-out to say so.
void OfflinePage::StartLook() {
  if (worker_.Running() || !OfflineFolders) return;
  std::vector<std::pair<int, std::wstring>> folders = OfflineFolders();
  if (folders.empty()) {
    intervalMs_ = 0;
    return;
  }
  planned_ = false;
  HWND window = hwnd();
  worker_.Start([this, window, folders = std::move(folders)](Worker::Context& context) {
    context.SetArmed();
    std::vector<int> reached;
    for (const auto& [id, path] : folders) {
      // Stopping drops the partial result: nothing is stored or posted. The request is noticed
      // only between folders, so a probe under way finishes first.
      if (context.StopRequested()) return;
      if (IsExistingFolder(path)) reached.push_back(id);
    }
    {
      std::lock_guard lock(mutex_);
      reached_ = std::move(reached);
    }
    PostMessageW(window, kLookedMessage, 0, 0);
  });
}

void OfflinePage::OnLooked() {
  // PlanLook returns early while the worker runs, so the worker is stopped first.
  worker_.Stop();
  std::vector<int> reached;
  {
    std::lock_guard lock(mutex_);
    reached.swap(reached_);
  }
  // The callback comes before PlanLook, which asks OfflineFolders again and sets no timer if none
  // are left.
  if (!reached.empty() && FoldersReached) FoldersReached(reached);
  PlanLook();
}

void OfflinePage::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd(), &paint);
  HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  const Palette& palette = CurrentPalette();
  SetTextColor(dc, ColorRefOf(palette.listText));
  RECT client{};
  GetClientRect(hwnd(), &client);
  RECT line{kMargin, kMargin, client.right - kMargin, kMargin + kLineHeight};
  DrawTextW(dc, L"This folder is not available", -1, &line, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  OffsetRect(&line, 0, kLineHeight);
  SetTextColor(dc, ColorRefOf(palette.dialogGrayText));
  DrawTextW(dc, path_.c_str(), -1, &line, DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS);
  if (oldFont) SelectObject(dc, oldFont);
  EndPaint(hwnd(), &paint);
}

LRESULT OfflinePage::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND: {
      // The page stands where the folder's view would: the view's colour of the look.
      RECT client{};
      GetClientRect(hwnd(), &client);
      HDC dc = reinterpret_cast<HDC>(wp);
      SetDCBrushColor(dc, ColorRefOf(CurrentPalette().viewBackground));
      FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
      return 1;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == kTryAgainId && HIWORD(wp) == BN_CLICKED && TryAgain) TryAgain();
      return 0;
    case WM_TIMER:
      if (wp == kLookTimer) {
        // A window timer repeats until killed; this makes each plan a single look.
        KillTimer(hwnd(), kLookTimer);
        planned_ = false;
        StartLook();
      }
      return 0;
    case kLookedMessage:
      OnLooked();
      return 0;
    case WM_SETFOCUS:
      if (button_) SetFocus(button_);
      return 0;
    default:
      return Default(msg, wp, lp);
  }
}

}  // namespace qel
