/*
 * Follows the pointer through a message hook and thread timers, and shows the hint of the window
 * below it in a system tooltip. Each move resolves the innermost window to a control and its text;
 * a new control starts the show timer, whose tick resolves again, measures the text and hands it
 * to the first hint window. That window replaces its tooltip and starts no timers itself; the
 * manager's hide timer, a press, a key or a move to a window without a hint ends it through
 * CancelHint. The hook exists only while hint windows are registered, and everything runs on the
 * thread that made them.
 */
#include "chrome/NativeHintWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

#include "chrome/ComboHost.h"
#include "win/Looks.h"
#include "win/Handles.h"
#include "win/Scoped.h"
#include "win/Text.h"
#include "win/Trace.h"

namespace qel {
namespace {

// While a hint is pending or shows, the pointer is looked at this often, so that leaving
// for a window of another program ends the hint.
constexpr UINT kPollMs = 100;

HintBounds VirtualDesktop() {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  // Right and bottom are sums because the origin may be negative: left -1920 and width 3840 give
  // right 1920.
  return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// The screen's hint font: the one the system gives status bars and tooltips.
unique_hfont CreateHintFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return unique_hfont{};
  return unique_hfont(CreateFontIndirectW(&metrics.lfStatusFont));
}

// Rows from the pointer's hot spot down to the last row its picture covers, so that a
// hint opens just below the visible pointer rather than under it.
int CursorHeightMargin() {
  // The whole cursor height, used whenever the picture cannot be read or turns out to have no
  // visible row.
  const int fallback = GetSystemMetrics(SM_CYCURSOR);
  HCURSOR cursor = GetCursor();
  if (!cursor) cursor = LoadCursorW(nullptr, IDC_ARROW);
  ICONINFO info{};
  if (!cursor || !GetIconInfo(cursor, &info)) return fallback;
  unique_hbitmap mask(info.hbmMask);
  unique_hbitmap color(info.hbmColor);
  BITMAP bitmap{};
  if (!mask || !GetObjectW(mask.get(), sizeof(bitmap), &bitmap) || bitmap.bmWidth <= 0) return fallback;
  // A monochrome cursor stacks its AND mask over its XOR mask in one bitmap.
  const int width = bitmap.bmWidth;
  const int rows = bitmap.bmHeight;
  // Without a colour bitmap, a mask of 64 rows describes a cursor 32 rows high, and the XOR row
  // for y is y + 32.
  const int height = color ? rows : rows / 2;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  // A negative height asks for the rows top-down, so that row 0 of the pixels is the cursor's top
  // row.
  format.bmiHeader.biHeight = -rows;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * rows);
  HDC screen = GetDC(nullptr);
  const int read = GetDIBits(screen, mask.get(), 0, rows, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (read != rows) return fallback;
  int last = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A zero AND bit replaces the screen pixel and so is visible. In a monochrome cursor a set
      // XOR bit is visible too, as it inverts the screen.
      const bool opaque = (pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF) == 0;
      const bool inverts = !color && (pixels[static_cast<size_t>(y + height) * width + x] & 0xFFFFFF) != 0;
      if (opaque || inverts) last = y;
    }
  }
  if (last < 0) return fallback;
  // With the hot spot in row 0 and the last visible row 18 the margin is 19; a hot spot below the
  // picture gives 0.
  return std::max(0, last - static_cast<int>(info.yHotspot) + 1);
}

// What the tooltip adds around its text, from TTM_ADJUSTRECT; empty when it does not say
// (Wine answers with nothing).
SIZE TipFrame(HWND tip) {
  // Asking for the window rectangle around an empty text rectangle leaves just the frame's own
  // width and height.
  RECT frame{};
  SendMessageW(tip, TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&frame));
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

bool InMenuMode() {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) != 0;
}

// The innermost visible window at the point. Unlike WindowFromPoint this descends into
// disabled children too: a disabled button still shows its hint.
HWND InnermostWindowAt(POINT screenPoint) {
  HWND window = WindowFromPoint(screenPoint);
  while (window) {
    // The point is converted afresh at each level, since client coordinates belong to one window.
    // The descent ends when no deeper child contains the point.
    POINT client = screenPoint;
    ScreenToClient(window, &client);
    HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == window) break;
    window = child;
  }
  return window;
}

// Belonging to the same thread is the test, not merely to the same process.
bool OwnWindow(HWND window) {
  return window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

}  // namespace

HintSource ButtonHints(const TQelComboHost& host) {
  // The buttons are looked up on each call, so ones added to the host later are found without
  // registering the source again.
  return [&host](HWND window) -> std::optional<std::wstring> {
    for (int i = 0; i < host.ButtonCount(); ++i) {
      const TQelComboButton* button = host.ButtonAt(i);
      if (button && button->hwnd() == window) return button->ShowHint() ? button->Hint() : std::wstring();
    }
    return std::nullopt;
  };
}

// ---- HintManager ----

HintManager& HintManager::Instance() {
  static HintManager manager;
  return manager;
}

int HintManager::AddHintSource(HintSource source) {
  // Cookies start at 1, which leaves 0 free to mark a ScopedHintSource that was moved from.
  const int cookie = nextCookie_++;
  sources_.emplace_back(cookie, std::move(source));
  return cookie;
}

void HintManager::RemoveHintSource(int cookie) {
  std::erase_if(sources_, [cookie](const auto& entry) { return entry.first == cookie; });
}

THintWindowFix* HintManager::HintWindow() const { return windows_.empty() ? nullptr : windows_.front(); }

void HintManager::AddHintWindow(THintWindowFix* window) {
  windows_.push_back(window);
  // One hook serves all hint windows; it is limited to this thread and removed with the last of
  // them.
  if (!hook_) hook_ = SetWindowsHookExW(WH_GETMESSAGE, &HintManager::GetMessageHook, nullptr, GetCurrentThreadId());
}

void HintManager::RemoveHintWindow(THintWindowFix* window) {
  const bool wasFirst = HintWindow() == window;
  // Must come before the erase: HideHint finds the tooltip through the first window in the list,
  // which would by then be another one or none.
  if (wasFirst) CancelHint();
  std::erase(windows_, window);
  if (windows_.empty()) {
    CancelHint();
    if (hook_) UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
  }
}

LRESULT CALLBACK HintManager::GetMessageHook(int code, WPARAM wp, LPARAM lp) {
  // A message that is only peeked at passes here again when it is removed, so it is handled on
  // removal alone. Exceptions are caught here because they must not travel through the system's
  // callback.
  if (code == HC_ACTION && wp == PM_REMOVE) {
    try {
      Instance().OnMessage(*reinterpret_cast<const MSG*>(lp));
    } catch (...) {
      // A hint is never worth more than the message it watched.
      Trace(L"HintManager::GetMessageHook", CurrentExceptionResult());
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

void CALLBACK HintManager::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  try {
    HintManager& manager = Instance();
    // The timers have no window and share this callback, so the id tells them apart. A tick whose
    // id matches no current timer does nothing.
    if (id == manager.showTimer_) {
      manager.ShowHintNow();
    } else if (id == manager.hideTimer_) {
      manager.CancelHint();
    } else if (id == manager.pollTimer_) {
      POINT pointer{};
      if (GetCursorPos(&pointer)) manager.MouseMoved(pointer);
    }
  } catch (...) {
    Trace(L"HintManager::TimerProc", CurrentExceptionResult());
  }
}

void HintManager::OnMessage(const MSG& msg) {
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: MouseMoved(msg.pt); break;
    // Pressing anything ends the hint, as with the system's own tooltips.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCXBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: CancelHint(); break;
    default: break;
  }
}

void HintManager::SetHint(const std::wstring& hint) {
  if (hint == hint_) return;
  // Stored before the event is raised, because OnApplicationHint reads the new text back from the
  // manager.
  hint_ = hint;
  if (OnHint) OnHint();
}

std::pair<HWND, std::wstring> HintManager::Resolve(HWND window) const {
  for (HWND w = window; w && OwnWindow(w); w = GetParent(w)) {
    for (const auto& [cookie, source] : sources_) {
      // The first source that knows the window decides, even with an empty text; the walk to the
      // parent goes on only when all sources return nullopt.
      if (std::optional<std::wstring> hint = source(w)) return {w, *hint};
    }
  }
  return {nullptr, std::wstring()};
}

void HintManager::MouseMoved(POINT screenPoint) {
  // Menus show their items' hints themselves; a hint of the button below them would
  // cover the menu.
  if (InMenuMode()) {
    CancelHint();
    return;
  }
  const auto [control, hint] = Resolve(InnermostWindowAt(screenPoint));
  // The application's hint changes at once, while the tooltip waits for its pause. A blank text
  // also hides a showing tooltip through the event.
  SetHint(hint);
  if (!control || IsBlankHint(ToU16(hint))) {
    CancelHint();
    return;
  }
  // Moving about within one control leaves its timers running, so the pause is not restarted by
  // each mouse move.
  if (control == hintControl_) return;
  // When a hint is already showing, its tooltip stays open until ShowHintNow replaces it. With a
  // double-click time of 500 ms the next control then waits 100 ms instead of 500.
  const bool wasActive = hintActive_;
  StopTimer(showTimer_);
  StopTimer(hideTimer_);
  hintControl_ = control;
  hintActive_ = wasActive;
  StartTimer(showTimer_, wasActive ? timings_.hintShortPause : timings_.hintPause);
  if (!pollTimer_) StartTimer(pollTimer_, kPollMs);
}

void HintManager::ShowHintNow() {
  // System timers repeat until killed, so the show timer is stopped first to fire once for each
  // pause.
  StopTimer(showTimer_);
  THintWindowFix* window = HintWindow();
  POINT pointer{};
  if (!window || !IsWindow(hintControl_) || !GetCursorPos(&pointer)) {
    CancelHint();
    return;
  }
  // Resolved again because windows may have appeared, gone or changed their hints during the
  // pause. On a mismatch MouseMoved starts over for the control now below the pointer, or cancels.
  const auto [control, hint] = Resolve(InnermostWindowAt(pointer));
  if (control != hintControl_ || IsBlankHint(ToU16(hint))) {
    MouseMoved(pointer);
    return;
  }
  const std::wstring text = ToWide(ShortHint(ToU16(hint)));
  RECT rect = THintWindowFix::CalcHintRect(text);
  // ActivateHint takes only the top-left corner from this rectangle; the tooltip's size is worked
  // out anew when it is placed.
  OffsetRect(&rect, pointer.x, pointer.y + CursorHeightMargin());
  window->ActivateHint(rect, text);
  hintActive_ = true;
  StartTimer(hideTimer_, timings_.hintHidePause);
}

void HintManager::CancelHint() {
  // Every key press and click comes through here, so the idle case returns early.
  if (!hintControl_ && !showTimer_ && !hideTimer_ && !pollTimer_) return;
  HideHint();
  hintControl_ = nullptr;
  hintActive_ = false;
  StopTimer(showTimer_);
  StopTimer(hideTimer_);
  StopTimer(pollTimer_);
}

void HintManager::HideHint() {
  if (THintWindowFix* window = HintWindow()) window->HideNativeTip();
}

void HintManager::StartTimer(UINT_PTR& timer, UINT milliseconds) {
  // Stopping first keeps the id of a running timer from being overwritten, after which it could no
  // longer be killed.
  StopTimer(timer);
  // A zero pause still goes through the message loop, like any other.
  timer = SetTimer(nullptr, 0, std::max<UINT>(milliseconds, USER_TIMER_MINIMUM), &HintManager::TimerProc);
}

void HintManager::StopTimer(UINT_PTR& timer) {
  if (timer) KillTimer(nullptr, timer);
  // Zero means not running; HintShowPending and the poll check in MouseMoved rely on it.
  timer = 0;
}

// ---- THintWindowFix ----

THintWindowFix::THintWindowFix() {
  HintManager& manager = HintManager::Instance();
  previousOnHint_ = manager.OnHint;
  manager.OnHint = [this] { OnApplicationHint(); };
  // A double-click time of 500 ms gives a pause of 500, a short pause of 100 and a hide time of
  // 5000.
  manager.SetTimings(HintTimingsFromDoubleClickTime(GetDoubleClickTime()));
  manager.AddHintWindow(this);
}

THintWindowFix::~THintWindowFix() {
  HintManager& manager = HintManager::Instance();
  // Leaves the list while the object is still whole, since this may call back into HideNativeTip.
  // The last call below covers a tooltip opened directly on a window that was not the first.
  manager.RemoveHintWindow(this);
  manager.OnHint = previousOnHint_;
  HideNativeTip();
}

const std::vector<THintWindowFix*>& THintWindowFix::Instances() { return HintManager::Instance().windows_; }

RECT THintWindowFix::CalcHintRect(std::wstring_view hint) {
  unique_hfont font = CreateHintFont();
  HDC dc = GetDC(nullptr);
  // When no font could be made, the context's own font is measured instead.
  HGDIOBJ old = font ? SelectObject(dc, font.get()) : nullptr;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const std::u16string text = ToU16(hint);
  int width = 0;
  int height = 0;
  for (std::u16string_view line : SplitHintLines(text)) {
    SIZE size{};
    // An empty line adds no width but still its height: three lines of which the middle one is
    // empty, at 16 pixels each, give 48.
    if (!line.empty()) GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(line.data()), static_cast<int>(line.size()), &size);
    width = std::max<int>(width, size.cx);
    height += metrics.tmHeight;
  }
  // The font has to be out of the context before its owner deletes it at the end of the method.
  if (old) SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return RECT{0, 0, width, height};
}

void THintWindowFix::ActivateHint(const RECT& rect, const std::wstring& hint) {
  if (tip_ && IsWindow(tip_)) {
    // The text alone decides: a live tooltip with the same text stays where it is, even if the
    // rectangle differs.
    if (hint == hintText_) return;
  }
  HideNativeTip();
  // Set only after the old tooltip is gone, because HideNativeTip does nothing while the flag is
  // on. From here a hide request that arrives during creation cannot destroy the new tooltip
  // halfway.
  ScopedFlag activating(activating_);
  hintText_ = hint;
  ShowNativeTip(POINT{rect.left, rect.top}, hint);
}

void THintWindowFix::HideNativeTip() {
  if (activating_) return;
  if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
  tip_ = nullptr;
}

void THintWindowFix::OnApplicationHint() {
  // Other texts leave the old tooltip open, so that moving between buttons replaces it without a
  // gap.
  if (IsBlankHint(ToU16(HintManager::Instance().Hint()))) HideNativeTip();
}

void THintWindowFix::ShowNativeTip(POINT at, const std::wstring& hint) {
  // TTS_NOPREFIX keeps ampersands in the text as they are.
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (!tip) return;
  SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ApplyTooltipLook(tip, CurrentPalette());
  // Looked up while the tooltip is still hidden, so the tooltip cannot be found itself.
  HWND under = WindowFromPoint(at);
  const HintBounds desktop = VirtualDesktop();

  // As wide as the desktop: only the hint's own line breaks break it.
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, desktop.right - desktop.left);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // A tracking tooltip opens, moves and closes on command rather than by its own hover timing.
  // Absolute puts it at exactly the given coordinates, and transparent passes mouse messages on to
  // the window below.
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT | TTF_SUBCLASS;
  tool.hwnd = under;
  tool.hinst = GetModuleHandleW(nullptr);
  tool.lpszText = const_cast<wchar_t*>(hint.c_str());
  if (!SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
    DestroyWindow(tip);
    return;
  }
  // Kept only once the tool was accepted; after either failure above tip_ stays null, as
  // HideNativeTip left it.
  tip_ = tip;

  const RECT text = CalcHintRect(hint);
  const SIZE frame = TipFrame(tip);
  // Stays at the requested corner if the pointer cannot be read.
  POINT pointer = at;
  GetCursorPos(&pointer);
  auto place = [&](SIZE size) {
    return PlaceHint({at.x, at.y}, {pointer.x, pointer.y}, size.cx, size.cy, desktop);
  };
  // A text of 40 by 16 with a frame of 8 by 4 is placed as 48 by 20. The position is sent before
  // the activation, so the tooltip opens in place instead of jumping there.
  const HintPoint planned = place(SIZE{text.right + frame.cx, text.bottom + frame.cy});
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(planned.x, planned.y + 1));
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  if (frame.cx > 0 || frame.cy > 0) return;
  // The frame was unknown: place the tooltip again by the size it took.
  RECT shown{};
  // The window's real size already includes its frame, so nothing is added this time.
  GetWindowRect(tip, &shown);
  const HintPoint corrected = place(SIZE{shown.right - shown.left, shown.bottom - shown.top});
  if (corrected != planned) SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(corrected.x, corrected.y + 1));
}

}  // namespace qel
