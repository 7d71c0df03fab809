// The program's task bar ID reaches the system: the call is looked up at run time, so a
// wrong name would fail silently. Wine takes the ID but cannot give it back; Windows can.
#include <windows.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <string>

#include "app/AppIdentity.h"
#include "shell/Platform.h"
#include "win/Text.h"

namespace qel {
namespace {

TEST(AppIdentity, TheProcessCarriesTheProgramsTaskBarId) {
  ASSERT_TRUE(UseOwnAppUserModelId());
  PWSTR id = nullptr;
  HRESULT read = GetCurrentProcessExplicitAppUserModelID(&id);
  if (read == E_NOTIMPL && RunningOnWine()) return;
  ASSERT_HRESULT_SUCCEEDED(read);
  EXPECT_EQ(std::wstring(id), ToWide(kAppUserModelId));
  CoTaskMemFree(id);
}

}  // namespace
}  // namespace qel
