// Exceptions stop at the program's boundaries: the one window procedure of its windows
// (its own classes and the controls built on a system class) gives a message whose
// handler threw its default answer, and a COM method's body that throws returns the
// failure it stands for.
#include <windows.h>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "win/Trace.h"
#include "win/Window.h"

namespace qel {
namespace {

constexpr UINT kThrowingMessage = WM_APP + 3;
constexpr UINT kAnsweredMessage = WM_APP + 4;

// Throws from every message it is told to; answers 42 to kAnsweredMessage.
class ThrowingWindow final : public Window {
 public:
  bool CreatePlain() {
    return RegisterWindowClass(L"QelThrowingWindow") &&
           CreateWindowOf(L"QelThrowingWindow", L"plain", WS_POPUP, 0, 0, 0, 100, 40, nullptr);
  }
  // A superclass of the system edit: the base class answers what this object does not.
  bool CreateEdit() {
    return RegisterSuperclass(L"QelThrowingEdit", L"EDIT") &&
           CreateWindowOf(L"QelThrowingEdit", L"twelve chars", WS_POPUP, 0, 0, 0, 100, 40, nullptr);
  }
  UINT throwOn = 0;
  int handled = 0;
  bool finalMessage = false;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == throwOn) throw std::runtime_error("handler failed");
    if (msg == kThrowingMessage) throw std::bad_alloc();
    if (msg == kAnsweredMessage) {
      ++handled;
      return 42;
    }
    return Default(msg, wp, lp);
  }
  void OnFinalMessage() override { finalMessage = true; }
};

TEST(WindowProcedure, AThrowingHandlerGivesTheDefaultAnswerAndTheWindowLivesOn) {
  ThrowingWindow window;
  ASSERT_TRUE(window.CreatePlain());
  EXPECT_EQ(SendMessageW(window.hwnd(), kThrowingMessage, 0, 0), 0) << "DefWindowProc's answer";
  window.throwOn = WM_GETTEXTLENGTH;
  EXPECT_EQ(SendMessageW(window.hwnd(), WM_GETTEXTLENGTH, 0, 0), 5) << "DefWindowProc knows the text";
  EXPECT_EQ(SendMessageW(window.hwnd(), kAnsweredMessage, 0, 0), 42);
  EXPECT_EQ(window.handled, 1);
  EXPECT_TRUE(IsWindow(window.hwnd()));
}

TEST(WindowProcedure, ASuperclassesDefaultIsItsBaseClass) {
  ThrowingWindow edit;
  ASSERT_TRUE(edit.CreateEdit());
  wchar_t name[64] = {};
  GetClassNameW(edit.hwnd(), name, 64);
  EXPECT_STREQ(name, L"QelThrowingEdit");
  // Messages the object passes on reach the edit: it selects and reports like one.
  SendMessageW(edit.hwnd(), EM_SETSEL, 2, 5);
  DWORD start = 0, end = 0;
  SendMessageW(edit.hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 5u);
  // A handler that throws: the edit's own answer, not DefWindowProc's.
  edit.throwOn = EM_GETSEL;
  EXPECT_EQ(SendMessageW(edit.hwnd(), EM_GETSEL, 0, 0), MAKELRESULT(2, 5));
  EXPECT_EQ(SendMessageW(edit.hwnd(), kAnsweredMessage, 0, 0), 42);

  // A second window of the class made once finds the same base class.
  ThrowingWindow second;
  ASSERT_TRUE(second.CreateEdit());
  EXPECT_EQ(SendMessageW(second.hwnd(), WM_GETTEXTLENGTH, 0, 0), 12);
}

TEST(WindowProcedure, AWindowWhoseDestroyHandlerThrowsStillEndsAndLetsGoOfItsObject) {
  ThrowingWindow edit;
  ASSERT_TRUE(edit.CreateEdit());
  edit.throwOn = WM_DESTROY;
  DestroyWindow(edit.hwnd());
  EXPECT_TRUE(edit.finalMessage);
  EXPECT_EQ(edit.hwnd(), nullptr);
}

TEST(ComBoundary, ABodyThatThrowsReturnsTheFailureItStandsFor) {
  EXPECT_EQ(ComBoundary(L"test", [] { return S_FALSE; }), S_FALSE);
  EXPECT_EQ(ComBoundary(L"test", []() -> HRESULT { throw std::runtime_error("no"); }), E_UNEXPECTED);
  EXPECT_EQ(ComBoundary(L"test", []() -> HRESULT { throw 7; }), E_UNEXPECTED);
  EXPECT_EQ(ComBoundary(L"test", []() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
  // A method that promised success whatever happens keeps its promise.
  EXPECT_EQ(ComBoundary(L"test", []() -> HRESULT { throw std::runtime_error("no"); }, S_OK), S_OK);
  EXPECT_EQ(ComBoundary(L"test", [] { return E_NOTIMPL; }, S_OK), E_NOTIMPL);
}

}  // namespace
}  // namespace qel
