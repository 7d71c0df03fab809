// The keyboard-hook library is loaded by bare name, started with a cleared hook record
// and stopped only while its record says the hook runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "app/x64Hotkeys.h"
#include "shell/Platform.h"

namespace qel {
namespace {

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Keeps the stand-in library mapped across the program's own unloading, so that its
// counters can be read afterwards.
class HotkeyHook : public testing::Test {
 protected:
  void SetUp() override {
    pinned_ = LoadLibraryW(L"Orlimb.dll");
    ASSERT_NE(pinned_, nullptr);
    starts_ = Export<LONG (*)()>(pinned_, "TestStarts");
    stops_ = Export<LONG (*)()>(pinned_, "TestStops");
    record_ = static_cast<uint32_t*>(Export<void* (*)()>(pinned_, "TestRecord")());
  }
  void TearDown() override { FreeLibrary(pinned_); }

  HMODULE pinned_ = nullptr;
  LONG (*starts_)() = nullptr;
  LONG (*stops_)() = nullptr;
  uint32_t* record_ = nullptr;
};

TEST_F(HotkeyHook, StartsWithAClearedRecordAndStopsARunningHook) {
  record_[0] = record_[1] = 7;
  LONG starts = starts_(), stops = stops_();
  ASSERT_TRUE(StartHotkeyHook());
  EXPECT_EQ(starts_(), starts + 1);
  // Both words cleared before the start; the library then set its running word. The
  // rest of the record is the library's own.
  EXPECT_EQ(record_[0], 1u);
  EXPECT_EQ(record_[1], 0u);
  EXPECT_EQ(record_[2], 0xC0FFEEu);
  StopHotkeyHook();
  EXPECT_EQ(stops_(), stops + 1);
  StopHotkeyHook();  // no longer loaded: nothing happens
  EXPECT_EQ(stops_(), stops + 1);
}

// The program is built for x86-64, like this test: it never runs under WOW64, yet it
// runs on 64-bit Windows, where the main window starts the hook and stops it on closing.
TEST_F(HotkeyHook, ThisSixtyFourBitProcessCountsAsSixtyFourBitWindowsAndStartsTheHook) {
  static_assert(sizeof(void*) == 8, "the program and its tests are 64-bit");
  EXPECT_FALSE(IsWow64());
  ASSERT_TRUE(On64BitWindows());
  LONG starts = starts_(), stops = stops_();
  ASSERT_TRUE(StartHotkeyHook());
  EXPECT_EQ(starts_(), starts + 1);
  EXPECT_NE(record_[0], 0u);
  StopHotkeyHook();
  EXPECT_EQ(stops_(), stops + 1);
}

DWORD RecordedThread(const wchar_t* name) {
  DWORD thread = 0, size = sizeof(thread);
  RegGetValueW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\Test\\OrlimbStandIn", name, RRF_RT_REG_DWORD, nullptr,
               &thread, &size);
  return thread;
}

// The hook is set and removed on a thread of its own, which ends with the stop.
TEST_F(HotkeyHook, StartsAndStopsOnAThreadOfItsOwn) {
  ASSERT_TRUE(StartHotkeyHook());
  DWORD hookThread = RecordedThread(L"StartThread");
  EXPECT_NE(hookThread, 0u);
  EXPECT_NE(hookThread, GetCurrentThreadId());
  HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, hookThread);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "runs while the hook runs";
  StopHotkeyHook();
  EXPECT_EQ(RecordedThread(L"StopThread"), hookThread);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "ended with the stop";
  CloseHandle(thread);
}

TEST_F(HotkeyHook, AHookThatEndedOnItsOwnIsNotStoppedAgain) {
  ASSERT_TRUE(StartHotkeyHook());
  LONG stops = stops_();
  record_[0] = 0;
  StopHotkeyHook();
  EXPECT_EQ(stops_(), stops);
}

}  // namespace
}  // namespace qel
