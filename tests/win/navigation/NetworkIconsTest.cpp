#include "navigation/NetworkIcons.h"

#include <gtest/gtest.h>

#include "../../support/Wait.h"
#include "../../support/TestEnvironment.h"

namespace qel {
namespace {

constexpr UINT kDone = WM_APP + 40;

// A message-only window that notes the thread's report.
struct Receiver {
  Receiver() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
      if (msg == kDone) {
        ++*reinterpret_cast<int*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        return 0;
      }
      return DefWindowProcW(hwnd, msg, wp, lp);
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QelNetworkIconsTest";
    RegisterClassW(&wc);
    hwnd = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&reports));
  }
  ~Receiver() { DestroyWindow(hwnd); }
  HWND hwnd = nullptr;
  int reports = 0;
};

// Menus built before the report carry placeholders; the report swaps them for the real
// indexes, and network entries built afterwards get the real indexes directly.
TEST(NetworkIcons, TheWarmUpReplacesThePlaceholdersOnceItReports) {
  QEL_REQUIRE_PRIVATE_PREFIX();
  EXPECT_EQ(NetworkIconOf(u"\\\\server"), kNetworkComputerPlaceholder);
  EXPECT_EQ(NetworkIconOf(u"\\\\server\\share\\folder"), kNetworkSharePlaceholder);
  std::vector<int> menu = {7, kNetworkSharePlaceholder, kNetworkComputerPlaceholder, kNetworkSharePlaceholder, 3};

  Receiver receiver;
  TNetworkIconThread thread;
  thread.Start(receiver.hwnd, kDone);
  ASSERT_TRUE(test::WaitUntil([&] { return receiver.reports == 1; }, 30000));
  thread.TakeResult();
  EXPECT_GT(NetworkComputerIcon(), 0);
  EXPECT_GE(NetworkShareIcon(), 0);
  // From the third item on only.
  ReplaceNetworkPlaceholders(
      static_cast<int>(menu.size()), 2, [&](int i) { return menu[static_cast<size_t>(i)]; },
      [&](int i, int image) { menu[static_cast<size_t>(i)] = image; });
  EXPECT_EQ(menu, (std::vector<int>{7, kNetworkSharePlaceholder, NetworkComputerIcon(), NetworkShareIcon(), 3}));
  EXPECT_EQ(NetworkIconOf(u"\\\\server"), NetworkComputerIcon());
  EXPECT_EQ(NetworkIconOf(u"\\\\server\\share"), NetworkShareIcon());
}

}  // namespace
}  // namespace qel
