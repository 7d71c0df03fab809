#pragma once
// Where exceptions stop: the program's outer boundaries (COM methods the shell or OLE call,
// window procedures, hook and timer callbacks, thread entries) never let one pass. What
// stops there is traced for developers with OutputDebugStringW (a debugger or DebugView
// shows it); users see nothing and no log file is kept.
//
// A COM method wraps its body:
//
//   IFACEMETHODIMP TExplorerHost::OnNavigationComplete(PCIDLIST_ABSOLUTE folder) {
//     return ComBoundary(L"TExplorerHost::OnNavigationComplete", [&] {
//       ...                     // may throw
//       return S_OK;            // the body's own result
//     });
//   }
//
// An exception becomes E_OUTOFMEMORY (std::bad_alloc) or E_UNEXPECTED (anything else).
// A method whose caller must see success whatever happens (one that already swallowed
// its failures) passes that result: ComBoundary(where, body, S_OK).
// Other boundaries catch themselves and report with Trace(where, hr).
#include <windows.h>

#include <new>
#include <utility>

namespace qel {

// "Qel Explorer: <where> failed (0x8000FFFF)" on the debugger's output.
inline void Trace(const wchar_t* where, HRESULT hr) noexcept {
  wchar_t code[] = L"(0x00000000)\n";
  const auto bits = static_cast<unsigned long>(hr);
  for (int digit = 0; digit < 8; ++digit) code[10 - digit] = L"0123456789ABCDEF"[(bits >> (4 * digit)) & 0xF];
  OutputDebugStringW(L"Qel Explorer: ");
  OutputDebugStringW(where ? where : L"?");
  OutputDebugStringW(L" failed ");
  OutputDebugStringW(code);
}

// The HRESULT an exception caught at a boundary stands for; call inside a catch block.
inline HRESULT CurrentExceptionResult() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// Runs `body` (returning an HRESULT) and stops every exception it throws: the exception
// is traced and the failure it stands for is returned.
template <typename Body>
HRESULT ComBoundary(const wchar_t* where, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    const HRESULT failure = CurrentExceptionResult();
    Trace(where, failure);
    return failure;
  }
}

// The same, for a method whose caller must get `onException` whatever happens.
template <typename Body>
HRESULT ComBoundary(const wchar_t* where, Body&& body, HRESULT onException) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    Trace(where, CurrentExceptionResult());
    return onException;
  }
}

}  // namespace qel
