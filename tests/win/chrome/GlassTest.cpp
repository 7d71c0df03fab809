// The glass object: one run-time copy of the window manager and theme libraries per
// process, Active and GlassEnabled, the frame extension and its removal, and switching the
// glass off and on again after the computer wakes. Wine has no composition: the glass way
// is asked for through the object's stand-ins.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "../../support/Wait.h"
#include "chrome/Glass.h"

namespace qel {
namespace {

using test::WaitUntil;

// EqualRect wants two addresses and returns a BOOL; taking const references lets a caller pass a
// temporary RECT, whose address could not be taken directly.
bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// A plain top-level window that counts background erases and a private message.
class CountingWindow {
 public:
  // Public because a test posts it; the WM_APP range is left to applications, so it cannot be
  // mistaken for a system message.
  static constexpr UINT kPing = WM_APP + 1;

  // Passes `this` as the creation parameter so that Proc can count from WM_NCCREATE on. The
  // counters are already zero by then, since member initialisers run before this body.
  CountingWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &CountingWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"QelGlassTestWindow";
    // Nothing unregisters the class, so for a second object in the same process this call fails.
    // Its window is then made from the first registration, which names the same procedure.
    RegisterClassW(&wc);
    // A bare WS_POPUP has no border or caption, so the client area is the full 400 by 300. The
    // expected glass widths of 400 rest on that.
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"Glass test", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                            nullptr, wc.hInstance, this);
  }
  ~CountingWindow() { DestroyWindow(hwnd_); }

  HWND hwnd() const { return hwnd_; }
  int erases = 0;
  int pings = 0;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Stores the object before the default handling runs. A message that comes earlier still finds
    // a null pointer, hence the checks on `self` below.
    if (msg == WM_NCCREATE)
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Counts and falls through: DefWindowProcW still does the erasing, with the class brush.
    if (self && msg == WM_ERASEBKGND) ++self->erases;
    if (self && msg == kPing) ++self->pings;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  HWND hwnd_ = nullptr;
};

TEST(ThemeLibraries, TheFirstObjectLoadsBothLibrariesAndTheLastFreesThem) {
  ThemeLibraries& libraries = ThemeLibraries::Instance();
  // Counts are compared with this starting value, because other objects may be alive in the
  // process.
  const int before = libraries.Users();
  {
    TryAeroObject first;
    EXPECT_EQ(libraries.Users(), before + 1);
    ASSERT_TRUE(libraries.BothLoaded());
    // A copy, kept to compare with what the second object sees. Its pointers are good while the
    // libraries stay loaded, so it lives in the same block as `first`.
    const ThemeLibraries::Functions f = libraries.Loaded();
    EXPECT_NE(f.DwmIsCompositionEnabled, nullptr);
    EXPECT_NE(f.DwmExtendFrameIntoClientArea, nullptr);
    EXPECT_NE(f.DwmEnableBlurBehindWindow, nullptr);
    EXPECT_NE(f.OpenThemeData, nullptr);
    EXPECT_NE(f.CloseThemeData, nullptr);
    EXPECT_NE(f.GetThemeSysFont, nullptr);
    EXPECT_NE(f.GetThemeFont, nullptr);
    EXPECT_NE(f.DrawThemeBackground, nullptr);
    EXPECT_NE(f.DrawThemeText, nullptr);
    EXPECT_NE(f.DrawThemeTextEx, nullptr);
    EXPECT_NE(f.DrawThemeParentBackground, nullptr);
    EXPECT_NE(f.SetWindowTheme, nullptr);
    EXPECT_NE(f.BufferedPaintInit, nullptr);
    EXPECT_NE(f.BufferedPaintUnInit, nullptr);
    EXPECT_NE(f.BeginBufferedPaint, nullptr);
    EXPECT_NE(f.EndBufferedPaint, nullptr);
    EXPECT_NE(f.BufferedPaintSetAlpha, nullptr);
    EXPECT_NE(f.GetBufferedPaintBits, nullptr);
    {
      TryAeroObject second;
      EXPECT_EQ(libraries.Users(), before + 2);
      // The second user loads nothing again: the same functions.
      EXPECT_EQ(libraries.Loaded().DwmIsCompositionEnabled, f.DwmIsCompositionEnabled);
    }
    EXPECT_EQ(libraries.Users(), before + 1);
    EXPECT_TRUE(libraries.BothLoaded());
    // The theme calls work through the loaded pointers.
    CountingWindow window;
    HTHEME theme = f.OpenThemeData(window.hwnd(), L"TAB");
    EXPECT_NE(theme, nullptr);
    // A null theme has already failed the check above; the guard keeps it from being closed as
    // well. A real handle is closed here, before `first` goes and the libraries may be freed.
    if (theme) {
      EXPECT_EQ(f.CloseThemeData(theme), S_OK);
    }
  }
  EXPECT_EQ(libraries.Users(), before);
  // With an earlier user still alive the libraries rightly stay loaded, so unloading can be
  // checked only when the count started at zero.
  if (before == 0) {
    EXPECT_FALSE(libraries.BothLoaded());
    EXPECT_EQ(libraries.Loaded().DwmIsCompositionEnabled, nullptr);
    EXPECT_EQ(libraries.Loaded().OpenThemeData, nullptr);
    // Loaded again by the next user.
    TryAeroObject again;
    EXPECT_TRUE(libraries.BothLoaded());
  }
}

TEST(ThemeLibraries, ObjectsMadeOnManyThreadsAreCountedExactly) {
  ThemeLibraries& libraries = ThemeLibraries::Instance();
  const int before = libraries.Users();
  {
    // One object held throughout, so that the others only count.
    TryAeroObject held;
    std::vector<std::thread> threads;
    // Four threads of 2000 rounds with two objects each make 16000 constructions and as many
    // destructions. One lost update would leave the count different from `before + 1`.
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([] {
        for (int i = 0; i < 2000; ++i) {
          TryAeroObject a;
          TryAeroObject b;
        }
      });
    }
    // The count is exact only once every thread has ended, and destroying a thread that was not
    // joined would terminate the process.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(libraries.Users(), before + 1);
    EXPECT_TRUE(libraries.BothLoaded());
  }
  EXPECT_EQ(libraries.Users(), before);
}

TEST(TryAeroObject, ActiveFollowsCompositionAndGlassOnNeedsTheWishToo) {
  TryAeroObject aero;
  EXPECT_FALSE(aero.GlassEnabled());
  // Without a stand-in the window manager answers (Wine: never).
  BOOL composition = FALSE;
  // ASSERT rather than EXPECT: the next line calls through this pointer.
  ASSERT_NE(ThemeLibraries::Instance().Loaded().DwmIsCompositionEnabled, nullptr);
  ThemeLibraries::Instance().Loaded().DwmIsCompositionEnabled(&composition);
  EXPECT_EQ(aero.Active(), composition != FALSE);

  bool compositionOn = true;
  aero.SetCompositionQuery([&] { return compositionOn; });
  // The expected columns follow two rules: active equals composition, and glassOn needs
  // composition and enabled together. In the third row the wish stays set, yet both results are
  // false.
  struct Row {
    bool composition, enabled, active, glassOn;
  } rows[] = {{true, false, true, false}, {true, true, true, true}, {false, true, false, false},
              {false, false, false, false}};
  for (const Row& r : rows) {
    // Changes just the variable the query reads. The query is not set again, so Active has to ask
    // it anew instead of keeping an old answer.
    compositionOn = r.composition;
    aero.SetGlassEnabled(r.enabled);
    EXPECT_EQ(aero.Active(), r.active) << r.composition << r.enabled;
    EXPECT_EQ(aero.GlassOn(), r.glassOn) << r.composition << r.enabled;
  }
}

TEST(TryAeroObject, OnlyARealChangeOfTheWishIsReported) {
  TryAeroObject aero;
  std::vector<bool> seen;
  // Reads the wish back inside the handler, so the recorded values also show that the new wish is
  // stored before the handler runs. Four calls give two entries, as the second and fourth change
  // nothing.
  aero.OnGlassEnabledChanged = [&] { seen.push_back(aero.GlassEnabled()); };
  aero.SetGlassEnabled(true);
  aero.SetGlassEnabled(true);
  aero.SetGlassEnabled(false);
  aero.SetGlassEnabled(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(TryAeroObject, ExtendingCoversTheBandAndRemovingTakesItAway) {
  CountingWindow window;
  // Lets the window's first erase pass. Arriving later, it would be taken for the one that
  // extending the glass must cause.
  ASSERT_TRUE(WaitUntil([&] { return window.erases > 0; }));
  TryAeroObject aero;
  std::vector<std::pair<HWND, MARGINS>> calls;
  aero.SetFrameExtender([&](HWND hwnd, const MARGINS& margins) {
    calls.emplace_back(hwnd, margins);
    return S_OK;
  });
  EXPECT_TRUE(IsRectEmpty(&aero.GlassRect()));

  window.erases = 0;
  aero.ExtendGlass(window.hwnd(), 63);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, window.hwnd());
  // Refers into `calls`, which may move its elements when it grows, so `m` must not be used after
  // the next ExtendGlass.
  const MARGINS& m = calls[0].second;
  EXPECT_EQ(m.cyTopHeight, 63);
  EXPECT_EQ(m.cxLeftWidth, 0);
  EXPECT_EQ(m.cxRightWidth, 0);
  EXPECT_EQ(m.cyBottomHeight, 0);
  EXPECT_EQ(aero.Margins().cyTopHeight, 63);
  EXPECT_TRUE(SameRect(aero.GlassRect(), RECT{0, 0, 400, 63}));
  EXPECT_TRUE(WaitUntil([&] { return window.erases > 0; })) << "the background is erased";

  // A lower band replaces the higher one.
  aero.ExtendGlass(window.hwnd(), 40);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].second.cyTopHeight, 40);
  EXPECT_TRUE(SameRect(aero.GlassRect(), RECT{0, 0, 400, 40}));

  window.erases = 0;
  aero.RemoveGlass(window.hwnd());
  ASSERT_EQ(calls.size(), 3u);
  const MARGINS& none = calls[2].second;
  EXPECT_EQ(none.cyTopHeight + none.cxLeftWidth + none.cxRightWidth + none.cyBottomHeight, 0);
  EXPECT_EQ(aero.Margins().cyTopHeight, 0);
  EXPECT_TRUE(IsRectEmpty(&aero.GlassRect()));
  EXPECT_TRUE(WaitUntil([&] { return window.erases > 0; }));

  // The system's own call (a no-op here) is made when no stand-in is set.
  aero.SetFrameExtender(nullptr);
  aero.ExtendGlass(window.hwnd(), 63);
  aero.RemoveGlass(window.hwnd());
  EXPECT_TRUE(IsRectEmpty(&aero.GlassRect()));
}

TEST(TryAeroObject, ResumeEvents) {
  // The casts give the list a single element type. Windows can send more than one of these for a
  // single wake, which is why a resume within a resume has its own test below.
  for (WPARAM event : {WPARAM(PBT_APMRESUMECRITICAL), WPARAM(PBT_APMRESUMESUSPEND), WPARAM(PBT_APMRESUMESTANDBY),
                       WPARAM(PBT_APMRESUMEAUTOMATIC)})
    EXPECT_TRUE(TryAeroObject::IsResumeEvent(event)) << event;
  // These values must not set off a reapply, although the first three arrive through the same
  // power message as the resume events.
  for (WPARAM event : {WPARAM(PBT_APMSUSPEND), WPARAM(PBT_APMPOWERSTATUSCHANGE), WPARAM(PBT_POWERSETTINGCHANGE), WPARAM(0)})
    EXPECT_FALSE(TryAeroObject::IsResumeEvent(event)) << event;
}

// After a resume: off after one pause, on again after another, the window answering its
// messages all the while.
TEST(TryAeroObject, AfterAResumeGlassGoesOffAndOnAgainWhileMessagesFlow) {
  constexpr DWORD kPause = 150;
  CountingWindow window;
  TryAeroObject aero;
  bool composition = true;
  aero.SetCompositionQuery([&] { return composition; });
  aero.SetGlassEnabled(true);

  struct Call {
    bool on;
    DWORD at;
    int pingsBefore;
  };
  std::vector<Call> calls;
  // Notes how many pings the window had handled at the moment of the call, which tells whether
  // messages were dispatched during the wait before it.
  auto apply = [&](bool on) { calls.push_back({on, GetTickCount(), window.pings}); };

  // Posted, not sent: it stays in the queue until something dispatches it. The count of 1 at the
  // first call therefore proves that the wait inside ReapplyAfterResume does so.
  PostMessageW(window.hwnd(), CountingWindow::kPing, 0, 0);
  const DWORD start = GetTickCount();
  aero.ReapplyAfterResume(apply, kPause);
  // Checked straight after the return: ReapplyAfterResume comes back only when both switches are
  // done.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].on);
  EXPECT_TRUE(calls[1].on);
  // Unsigned subtraction keeps the difference right even if the tick count wraps to zero in
  // between.
  EXPECT_GE(calls[0].at - start, kPause);
  EXPECT_GE(calls[1].at - calls[0].at, kPause);
  EXPECT_EQ(calls[0].pingsBefore, 1) << "messages are handled during the first wait";

  // A system that wakes without composition keeps the glass off.
  calls.clear();
  // Composition goes away inside the first call, after the work has begun. The second call must
  // therefore ask again: it still comes, but with false.
  aero.ReapplyAfterResume([&](bool on) {
    calls.push_back({on, 0, 0});
    composition = false;
  }, 10);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[1].on);

  // Glass not wanted: nothing is switched.
  calls.clear();
  aero.SetGlassEnabled(false);
  aero.ReapplyAfterResume(apply, 10);
  EXPECT_TRUE(calls.empty());
}

TEST(TryAeroObject, AResumeDuringAResumeIsIgnored) {
  TryAeroObject aero;
  aero.SetCompositionQuery([] { return true; });
  aero.SetGlassEnabled(true);
  std::vector<bool> calls;
  // A named std::function, because the lambda has to pass itself on; a variable declared with auto
  // could not be used in its own initialiser.
  std::function<void(bool)> apply = [&](bool on) {
    calls.push_back(on);
    // Another resume message handled inside the waits.
    aero.ReapplyAfterResume(apply, 10);
  };
  aero.ReapplyAfterResume(apply, 10);
  // Each of the two calls tried to start another round. Had those been accepted, the list would
  // hold more than this one off and on.
  EXPECT_EQ(calls, (std::vector<bool>{false, true}));
  // Over: the next resume is handled again.
  calls.clear();
  // Uses a handler that does not call back, and shows that the mark of a running resume is cleared
  // at the end: two calls come again.
  aero.ReapplyAfterResume([&](bool on) { calls.push_back(on); }, 10);
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace qel
