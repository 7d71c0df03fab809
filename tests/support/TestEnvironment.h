#pragma once
// Guards for Windows-side tests: they change registry keys and start the program, so
// they run only inside the project's private Wine prefix (set up by the test scripts),
// never against a real user's settings.
#include <windows.h>

#include <cstdlib>
#include <gtest/gtest.h>

namespace qel::test {

inline bool InPrivatePrefix() {
  const char* flag = std::getenv("QEL_PRIVATE_PREFIX");
  return flag && flag[0] == '1';
}

#define QEL_REQUIRE_PRIVATE_PREFIX() \
  if (!::qel::test::InPrivatePrefix()) GTEST_SKIP() << "runs only in the project's private Wine prefix"

}  // namespace qel::test
