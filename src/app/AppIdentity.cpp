#include "app/AppIdentity.h"

#include <windows.h>

#include <string>

namespace qel {

bool UseOwnAppUserModelId() {
  // Looked up at run time: Vista's shell32 lacks the call, and a static import would keep
  // the program from starting there.
  using SetIdFunction = HRESULT(WINAPI*)(PCWSTR);
  HMODULE shell = GetModuleHandleW(L"shell32.dll");
  if (!shell) return false;
  auto setId = reinterpret_cast<SetIdFunction>(
      reinterpret_cast<void*>(GetProcAddress(shell, "SetCurrentProcessExplicitAppUserModelID")));
  if (!setId) return false;
  std::wstring id(kAppUserModelId.begin(), kAppUserModelId.end());
  return SUCCEEDED(setId(id.c_str()));
}

}  // namespace qel
