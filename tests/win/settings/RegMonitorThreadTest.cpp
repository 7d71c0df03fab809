#include "../../support/Wait.h"
#include "settings/RegMonitorThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../support/TestEnvironment.h"
#include "app/WindowIds.h"
#include "host/FolderWatchService.h"

namespace qel {
namespace {

constexpr wchar_t kWatched[] = L"Software\\Qel\\Vantrel\\Test\\Monitor";

// A message-only window that records every WM_REGCHANGED it handles.
class ReportWindow {
 public:
  struct Report {
    WPARAM root;
    std::wstring key;
  };

  ReportWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QelTestRegReports";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
  }
  ~ReportWindow() { DestroyWindow(hwnd_); }

  HWND hwnd() const { return hwnd_; }
  const std::vector<Report>& reports() const { return reports_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* self = reinterpret_cast<ReportWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_REGCHANGED && self) {
      // The text is only valid during the call: copy it now.
      self->reports_.push_back({wp, reinterpret_cast<const wchar_t*>(lp)});
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  HWND hwnd_ = nullptr;
  std::vector<Report> reports_;
};

using test::WaitUntil;

void WriteBelowWatchedKey(const wchar_t* subkey, DWORD value) {
  std::wstring path = std::wstring(kWatched) + L"\\" + subkey;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, L"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

enum class Runs { kOnItsOwnThread, kOnAWaitHost };

// Every case runs with the monitor on its own thread and hosted on a folder watch
// service's thread (shared by all monitors of the case), as the main window hosts it.
class RegMonitorThreadTest : public testing::TestWithParam<Runs> {
 protected:
  void SetUp() override {
    QEL_REQUIRE_PRIVATE_PREFIX();
    RegDeleteTreeW(HKEY_CURRENT_USER, kWatched);
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kWatched, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegCloseKey(key);
  }
  void TearDown() override {
    for (auto& monitor : monitors_)
      if (monitor) monitor->Terminate();
    RegDeleteTreeW(HKEY_CURRENT_USER, kWatched);
  }

  std::shared_ptr<TRegMonitorThread> Watch(HWND target, const wchar_t* key = kWatched) {
    monitors_.push_back(GetParam() == Runs::kOnAWaitHost
                            ? TRegMonitorThread::StartOn(host_, target, WM_REGCHANGED, HKEY_CURRENT_USER, key)
                            : TRegMonitorThread::Start(target, WM_REGCHANGED, HKEY_CURRENT_USER, key));
    EXPECT_TRUE(monitors_.back());
    return monitors_.back();
  }

  // A monitor arms its notification on its own thread, and re-arms it only after its
  // report has been handled: a change is seen only once it is armed, so keep changing
  // until `done` holds.
  static bool ChangeUntil(const wchar_t* subkey, const std::function<bool()>& done) {
    DWORD value = 0;
    return WaitUntil([&] {
      if (done()) return true;
      WriteBelowWatchedKey(subkey, ++value);
      return false;
    });
  }

  // Declared first: the monitors it hosts end before it does.
  FolderWatchService host_;
  std::vector<std::shared_ptr<TRegMonitorThread>> monitors_;
};

INSTANTIATE_TEST_SUITE_P(Threads, RegMonitorThreadTest, testing::Values(Runs::kOnItsOwnThread, Runs::kOnAWaitHost),
                         [](const testing::TestParamInfo<Runs>& info) {
                           return info.param == Runs::kOnAWaitHost ? "OnAWaitHost" : "OnItsOwnThread";
                         });

TEST_P(RegMonitorThreadTest, ReportsChangesBelowTheKeyWithRootAndKeyAndRearms) {
  ReportWindow window;
  Watch(window.hwnd());
  ASSERT_TRUE(ChangeUntil(L"Sub", [&] { return !window.reports().empty(); }));
  const auto& first = window.reports().front();
  EXPECT_EQ(first.root, reinterpret_cast<WPARAM>(HKEY_CURRENT_USER));
  EXPECT_EQ(first.key, kWatched);

  // Re-armed after each report: a later change, deeper down, is reported again.
  size_t before = window.reports().size();
  EXPECT_TRUE(ChangeUntil(L"Sub\\Deeper", [&] { return window.reports().size() > before; }));
}

// Once armed, a single change is enough: nothing made after that is missed.
TEST_P(RegMonitorThreadTest, OnceArmedTheFirstChangeIsReported) {
  ReportWindow window;
  auto monitor = Watch(window.hwnd());
  ASSERT_TRUE(monitor->WaitArmed(10000));
  WriteBelowWatchedKey(L"Once", 1);
  EXPECT_TRUE(WaitUntil([&] { return window.reports().size() == 1; }));
  EXPECT_FALSE(monitor->Ended());
}

TEST_P(RegMonitorThreadTest, AMissingKeyEndsTheThreadWithoutReporting) {
  ReportWindow window;
  auto monitor = Watch(window.hwnd(), L"Software\\Qel\\Vantrel\\Test\\NoSuchKey");
  EXPECT_TRUE(WaitUntil([&] { return monitor->Ended(); }));
  EXPECT_FALSE(monitor->WaitArmed(0));
  EXPECT_TRUE(window.reports().empty());
}

// The report is sent to this very thread: terminating while the monitor waits for the
// answer must not leave both waiting for each other. The report is answered during the
// termination, and the thread ends.
TEST_P(RegMonitorThreadTest, TerminatingWhileAReportWaitsForItsAnswerAnswersItAndEnds) {
  ReportWindow window;
  auto monitor = Watch(window.hwnd());
  ASSERT_TRUE(monitor->WaitArmed(10000));
  WriteBelowWatchedKey(L"InFlight", 1);
  // Wait, without handling anything, until the report is waiting in this thread's queue.
  ULONGLONG end = GetTickCount64() + 10000;
  while (!(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) && GetTickCount64() < end)
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_SENDMESSAGE);
  ASSERT_TRUE(window.reports().empty());
  monitor->Terminate();
  EXPECT_TRUE(monitor->Ended());
  EXPECT_EQ(window.reports().size(), 1u);
}

TEST_P(RegMonitorThreadTest, TerminatedMonitorEndsAndReportsNoMore) {
  ReportWindow stopped, control;
  auto monitor = Watch(stopped.hwnd());
  Watch(control.hwnd());
  // Both armed: a change reaches both windows.
  ASSERT_TRUE(ChangeUntil(L"Sub", [&] { return !stopped.reports().empty() && !control.reports().empty(); }));

  monitor->Terminate();
  ASSERT_TRUE(WaitUntil([&] { return monitor->Ended(); }));
  size_t stoppedBefore = stopped.reports().size();
  size_t controlBefore = control.reports().size();
  // Both monitors wake on the same named event: once the control window has a new
  // report, the terminated monitor would have sent its own.
  ASSERT_TRUE(ChangeUntil(L"Sub", [&] { return control.reports().size() > controlBefore; }));
  EXPECT_EQ(stopped.reports().size(), stoppedBefore);
}

}  // namespace
}  // namespace qel
