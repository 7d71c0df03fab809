// A second start with one folder argument offers the folder to the running window.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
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
  // Tests in one process share the window class: a later RegisterClassW fails because the name is
  // taken, and the earlier registration, which has the same Proc, serves the new window.
  FakeRunningWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TEHostClientWin";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, L"TEHostClientWin", L"stand-in", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    // Messages sent while the window is created reach Proc before this pointer is set. That works
    // because Proc reads it only for WM_COPYDATA.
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
      // The sender's buffer is valid only while the message is handled, so the bytes are copied.
      // The length comes from cbData, not from a search for a zero: "C:\windows" gives 10 bytes,
      // and a terminator sent along would show as an eleventh.
      self->received.push_back({data->dwData, std::string(static_cast<const char*>(data->lpData), data->cbData)});
      return 1;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  HWND hwnd_ = nullptr;
};

// A null `value` creates the key and writes nothing into it, which is a state of its own for the
// program. An existing key is opened, not replaced, so a value already there survives a null call.
void SetReuseSwitch(const DWORD* value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\Disabled", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                  nullptr);
  if (value) RegSetValueExW(key, L"QeleReuse", 0, REG_DWORD, reinterpret_cast<const BYTE*>(value), sizeof(*value));
  RegCloseKey(key);
}

std::optional<DWORD> ReadStoredAnswer() {
  DWORD value = 0, size = sizeof(value);
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\QelExplorer", L"UseExistingWindow", RRF_RT_REG_DWORD,
                   nullptr, &value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

class InstanceReuse : public ProgramTest {
 protected:
  InstanceReuse() : ProgramTest(StartFolder::kProgramDefault) {}
};

TEST_F(InstanceReuse, AsksWithThreeCommandLinksAndYesHandsTheArgumentOver) {
  // Declared before the second program, so the window exists when that process starts and is
  // destroyed after `second`.
  FakeRunningWindow running;
  RunningProgram second(L"C:\\windows");
  HWND dialog = second.WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(dialog), L"Use Existing Window?");
  auto texts = ChildTexts(dialog);
  EXPECT_TRUE(Contains(texts, L"&Yes, use the existing window"));
  EXPECT_TRUE(Contains(texts, L"&No, open a new window"));
  EXPECT_TRUE(Contains(texts, L"&Cancel"));
  // A task dialog given no buttons falls back to OK, so its absence shows that the links replaced
  // it.
  EXPECT_FALSE(Contains(texts, L"OK"));

  // The links' ids are 100 for Yes, 101 for No and 102 for Cancel.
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
  // Yes also ends with code 0; only the missing message tells Cancel from it.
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
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const wchar_t* arguments;
  // When false, the key is not created and `switchValue` is ignored.
  bool switchKey;
  DWORD switchValue;
};

// InstanceReuse already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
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

// Together with the tests above: no key asks, a key without the value does not, 0 does not, 1
// does.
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

// The window to hand over to goes away while the question shows: the question closes by
// itself and this process opens its own window on the folder.
TEST_F(InstanceReuse, TheQuestionClosesWhenItsWindowGoesAwayAndTheStartOpensItsOwn) {
  std::optional<FakeRunningWindow> running(std::in_place);
  RunningProgram second(L"C:\\windows");
  HWND dialog = second.WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  running.reset();
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  HWND main = second.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTitle(main, Title(L"windows"))) << Narrow(WindowText(main));
  EXPECT_FALSE(ReadStoredAnswer().has_value()) << "nobody answered";
}

// "&Don't ask again" keeps a Yes or a No in the program's own key, beside the reuse switch
// it leaves alone; the next starts act on it without asking.
TEST_F(InstanceReuse, DontAskAgainKeepsTheAnswerForTheNextStarts) {
  {
    FakeRunningWindow running;
    RunningProgram second(L"C:\\windows");
    HWND dialog = second.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Contains(ChildTexts(dialog), L"&Don't ask again")) << Narrow(Joined(ChildTexts(dialog)));
    SendMessageW(dialog, TDM_CLICK_VERIFICATION, TRUE, 0);
    SendMessageW(dialog, TDM_CLICK_BUTTON, 100, 0);
    EXPECT_EQ(second.WaitForExit(), 0u);
    EXPECT_EQ(ReadStoredAnswer(), std::optional<DWORD>(1));
    HKEY disabled = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\Disabled", 0, KEY_READ, &disabled),
              ERROR_SUCCESS);

    RunningProgram third(L"C:\\windows");
    EXPECT_EQ(third.WaitForExit(), 0u);
    EXPECT_EQ(running.received.size(), 2u);
  }
  SetProgramDword(L"UseExistingWindow", 0);
  FakeRunningWindow running;
  RunningProgram fourth(L"C:\\windows");
  EXPECT_NE(fourth.WaitForMainWindow(), nullptr);
  EXPECT_TRUE(TopLevelWindowsOf(fourth.id(), L"#32770").empty());
  EXPECT_TRUE(running.received.empty());
}

// Without the check box ticked nothing is kept, and the question comes again.
TEST_F(InstanceReuse, AnAnswerWithoutDontAskAgainIsNotKept) {
  FakeRunningWindow running;
  RunningProgram second(L"C:\\windows");
  HWND dialog = second.WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  SendMessageW(dialog, TDM_CLICK_BUTTON, 100, 0);
  EXPECT_EQ(second.WaitForExit(), 0u);
  EXPECT_FALSE(ReadStoredAnswer().has_value());
  RunningProgram third(L"C:\\windows");
  EXPECT_NE(third.WaitForDialog(), nullptr);
}

}  // namespace
}  // namespace qel::test
