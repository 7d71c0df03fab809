#pragma once
// Hints of the program. HintManager plays the application's part: it follows the pointer
// over the program's windows, asks the hint sources what the window under it says, keeps
// the application's hint (raising OnHint when it changes) and shows and hides hints with
// the application's timings. THintWindowFix is the program's hint window: it shows every
// hint through the system's own tooltip control instead of drawing one itself.
//
// Timeline of one hint: the pointer comes to rest on a button whose hint is "Back"; after
// the hint pause the tooltip "Back" opens below the pointer; moving on to "Forward" shows
// "Forward" after the short pause (the tooltip is replaced); after the hide pause, a click,
// a key, or the pointer leaving for a window without a hint, it is destroyed.
// GUI thread only.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chrome/HintLayout.h"

namespace qel {

class TQelComboHost;
class THintWindowFix;

// A window's hint, or none when the source does not know `window`. An empty hint means
// the window has none (and its parents are not asked).
using HintSource = std::function<std::optional<std::wstring>(HWND window)>;

// The buttons of a navigation bar: a button's hint when it shows hints, else no hint.
// The host must outlive the source.
HintSource ButtonHints(const TQelComboHost& host);

class HintManager {
 public:
  static HintManager& Instance();

  const HintTimings& Timings() const { return timings_; }
  void SetTimings(const HintTimings& timings) { timings_ = timings; }

  // The hint of the window under the pointer, empty over windows without one.
  const std::wstring& Hint() const { return hint_; }
  // The application's hint event: raised whenever Hint changes.
  std::function<void()> OnHint;

  // Sources are asked in the order they were added, for the window under the pointer and
  // then for its parents. Returns a cookie for RemoveHintSource.
  int AddHintSource(HintSource source);
  void RemoveHintSource(int cookie);

  // The program's hint window: the first THintWindowFix made; none while there is none.
  THintWindowFix* HintWindow() const;

  // The window whose hint is pending or showing; none otherwise.
  HWND HintControl() const { return hintControl_; }
  // The hint control's hint waits for its pause.
  bool HintShowPending() const { return showTimer_ != 0; }
  // Forgets the hint control, stops the timers and hides the hint.
  void CancelHint();
  // Every request to hide the current hint ends here, in the native tooltip of the
  // program's hint window.
  void HideHint();

  // The pointer is at `screenPoint`; the message hook calls this for every mouse move of
  // the thread, and a timer while a hint is pending or showing (the pointer may leave
  // for another program's window, which sends this thread nothing).
  void MouseMoved(POINT screenPoint);

 private:
  friend class THintWindowFix;
  HintManager() = default;
  void AddHintWindow(THintWindowFix* window);
  void RemoveHintWindow(THintWindowFix* window);
  static LRESULT CALLBACK GetMessageHook(int code, WPARAM wp, LPARAM lp);
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);
  void OnMessage(const MSG& msg);
  void SetHint(const std::wstring& hint);
  // The window that answers for `window` (itself or a parent) and its hint; none when
  // no source knows it.
  std::pair<HWND, std::wstring> Resolve(HWND window) const;
  void StartTimer(UINT_PTR& timer, UINT milliseconds);
  void StopTimer(UINT_PTR& timer);
  void ShowHintNow();

  HintTimings timings_;
  std::wstring hint_;
  std::vector<std::pair<int, HintSource>> sources_;
  int nextCookie_ = 1;
  std::vector<THintWindowFix*> windows_;  // in order of creation
  HHOOK hook_ = nullptr;
  HWND hintControl_ = nullptr;
  // A hint was shown and not cancelled since: the next one follows after the short pause.
  bool hintActive_ = false;
  UINT_PTR showTimer_ = 0;
  UINT_PTR hideTimer_ = 0;
  UINT_PTR pollTimer_ = 0;
};

// Keeps one hint source registered for as long as it lives.
class ScopedHintSource {
 public:
  explicit ScopedHintSource(HintSource source) : cookie_(HintManager::Instance().AddHintSource(std::move(source))) {}
  ~ScopedHintSource() {
    if (cookie_) HintManager::Instance().RemoveHintSource(cookie_);
  }
  ScopedHintSource(ScopedHintSource&& other) noexcept : cookie_(std::exchange(other.cookie_, 0)) {}
  ScopedHintSource& operator=(ScopedHintSource&&) = delete;
  ScopedHintSource(const ScopedHintSource&) = delete;
  ScopedHintSource& operator=(const ScopedHintSource&) = delete;

 private:
  int cookie_;
};

class THintWindowFix {
 public:
  // Takes over the application's hint event (the previous handler is put back when the
  // window goes), sets the hint timings from the system's double-click time and joins the
  // list of hint windows.
  THintWindowFix();
  ~THintWindowFix();
  THintWindowFix(const THintWindowFix&) = delete;
  THintWindowFix& operator=(const THintWindowFix&) = delete;

  // (0, 0, w, h): w the widest line of `hint` (split at CR LF) and h the sum of the line
  // heights, measured in the screen's hint font. Lines are never wrapped.
  static RECT CalcHintRect(std::wstring_view hint);
  // Shows `hint` in a native tooltip whose top-left corner is at the rectangle's, moved
  // where needed to stay on the virtual desktop. The same hint again keeps the tooltip
  // that shows; another one replaces it.
  void ActivateHint(const RECT& rect, const std::wstring& hint);
  // Destroys the native tooltip; a handle whose window is already gone is forgotten.
  void HideNativeTip();

  HWND NativeTip() const { return tip_; }
  const std::wstring& HintText() const { return hintText_; }
  // True while ActivateHint is making a new tooltip.
  bool Activating() const { return activating_; }

  // Every hint window, in order of creation.
  static const std::vector<THintWindowFix*>& Instances();

 private:
  void OnApplicationHint();
  void ShowNativeTip(POINT at, const std::wstring& hint);

  std::function<void()> previousOnHint_;
  HWND tip_ = nullptr;
  std::wstring hintText_;
  bool activating_ = false;
};

}  // namespace qel
