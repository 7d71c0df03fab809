// A second start with one folder argument offers the folder to the running window.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"

namespace qel::test {
namespace {

// Stands in for a running main window: registered under the main window's class, it
// records every WM_COPYDATA it receives.
class FakeRunningWindow {
 public:
  FakeRunningWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TEHostClientWin";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, L"TEHostClientWin", L"stand-in", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~FakeRunningWindow() { DestroyWindow(hwnd_); }

  struct Received {
    ULONG_PTR kind;
    std::string bytes;
  };
  std::vector<Received> received;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COPYDATA) {
      auto* self = reinterpret_cast<FakeRunningWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      auto* data = reinterpret_cast<COPYDATASTRUCT*>(lp);
      self->received.push_back({data->dwData, std::string(static_cast<const char*>(data->lpData), data->cbData)});
      return 1;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  HWND hwnd_ = nullptr;
};

void SetReuseSwitch(const DWORD* value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\Disabled", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                  nullptr);
  if (value) RegSetValueExW(key, L"QeleReuse", 0, REG_DWORD, reinterpret_cast<const BYTE*>(value), sizeof(*value));
  RegCloseKey(key);
}

class InstanceReuse : public ProgramTest {
 protected:
  InstanceReuse() : ProgramTest(StartFolder::kProgramDefault) {}
};

TEST_F(InstanceReuse, AsksWithThreeCommandLinksAndYesHandsTheArgumentOver) {
  FakeRunningWindow running;
  RunningProgram second(L"C:\\windows");
  HWND dialog = second.WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(dialog), L"Use Existing Window?");
  auto texts = ChildTexts(dialog);
  EXPECT_TRUE(Contains(texts, L"&Yes, use the existing window"));
  EXPECT_TRUE(Contains(texts, L"&No, open a new window"));
  EXPECT_TRUE(Contains(texts, L"&Cancel"));
  EXPECT_FALSE(Contains(texts, L"OK"));

  SendMessageW(dialog, TDM_CLICK_BUTTON, 100, 0);
  EXPECT_EQ(second.WaitForExit(), 0u);
  EXPECT_TRUE(TopLevelWindowsOf(second.id(), L"TEHostClientWin").empty());
  ASSERT_EQ(running.received.size(), 1u);
  EXPECT_EQ(running.received[0].kind, 0u);
  // Exactly the argument's bytes: no terminating zero.
  EXPECT_EQ(running.received[0].bytes, "C:\\windows");
}

TEST_F(InstanceReuse, CancelEndsTheSecondProcessWithoutAWindow) {
  FakeRunningWindow running;
  RunningProgram second(L"C:\\windows");
  HWND dialog = second.WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  SendMessageW(dialog, TDM_CLICK_BUTTON, 102, 0);
  EXPECT_EQ(second.WaitForExit(), 0u);
  EXPECT_TRUE(running.received.empty());
}

TEST_F(InstanceReuse, NoLeavesTwoRealWindows) {
  RunningProgram first;
  HWND firstWindow = first.WaitForMainWindow();
  ASSERT_NE(firstWindow, nullptr);
  RunningProgram second(L"C:\\windows");
  HWND dialog = second.WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  SendMessageW(dialog, TDM_CLICK_BUTTON, 101, 0);
  EXPECT_NE(second.WaitForMainWindow(), nullptr);
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(second.Running());
}

// Each of these starts its own window without asking anything.
struct NoQuestionCase {
  const char* name;
  const wchar_t* arguments;
  bool switchKey;
  DWORD switchValue;
};

class InstanceReuseNotOffered : public InstanceReuse, public testing::WithParamInterface<NoQuestionCase> {};

TEST_P(InstanceReuseNotOffered, OpensOwnWindowWithoutAsking) {
  const NoQuestionCase& c = GetParam();
  if (c.switchKey) SetReuseSwitch(&c.switchValue);
  FakeRunningWindow running;
  RunningProgram second(c.arguments);
  HWND main = second.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  // A folder that does not exist ("NotAnsi") is then said to be missing: only the question
  // must not come.
  EXPECT_EQ(WaitForDialogTitled(second.id(), L"Use Existing Window?", 0), nullptr);
  EXPECT_TRUE(running.received.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, InstanceReuseNotOffered,
                         testing::Values(NoQuestionCase{"QeleReuseZero", L"C:\\windows", true, 0},
                                         NoQuestionCase{"TwoArguments", L"C:\\windows /force", false, 0},
                                         NoQuestionCase{"DriveAlone", L"C:", false, 0},
                                         NoQuestionCase{"UncPath", L"\\\\server\\share", false, 0},
                                         // The ANSI code page cannot carry these characters: the
                                         // running window would open another folder.
                                         NoQuestionCase{"NotAnsi", L"C:\\\u4E2D\u6587", false, 0}),
                         [](const testing::TestParamInfo<NoQuestionCase>& info) { return std::string(info.param.name); });

TEST_F(InstanceReuse, KeyWithoutValueDisablesAndValueOneEnables) {
  SetReuseSwitch(nullptr);
  {
    FakeRunningWindow running;
    RunningProgram second(L"C:\\windows");
    EXPECT_NE(second.WaitForMainWindow(), nullptr);
    EXPECT_TRUE(TopLevelWindowsOf(second.id(), L"#32770").empty());
  }
  DWORD one = 1;
  SetReuseSwitch(&one);
  FakeRunningWindow running;
  RunningProgram third(L"C:\\windows");
  HWND dialog = third.WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  SendMessageW(dialog, TDM_CLICK_BUTTON, 102, 0);
  EXPECT_EQ(third.WaitForExit(), 0u);
}

}  // namespace
}  // namespace qel::test
