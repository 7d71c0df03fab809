#pragma once
// A DDE client as the shell is one: service "QelExplorer", topic "system", execute lines.
#include <windows.h>
#include <ddeml.h>

#include <string>

#include "AppDriver.h"

namespace qel::test {

class DdeClient {
 public:
  // The window registers its service once it runs its message loop: the client tries
  // until it answers, as the shell does after starting a program.
  DdeClient() {
    DdeInitializeW(&instance_, &DdeClient::Callback, APPCMD_CLIENTONLY, 0);
    HSZ service = DdeCreateStringHandleW(instance_, L"QelExplorer", CP_WINUNICODE);
    HSZ topic = DdeCreateStringHandleW(instance_, L"system", CP_WINUNICODE);
    WaitUntil([&] { return (conversation_ = DdeConnect(instance_, service, topic, nullptr)) != nullptr; }, 10000);
    DdeFreeStringHandle(instance_, service);
    DdeFreeStringHandle(instance_, topic);
  }
  ~DdeClient() {
    if (conversation_) DdeDisconnect(conversation_);
    DdeUninitialize(instance_);
  }
  DdeClient(const DdeClient&) = delete;
  DdeClient& operator=(const DdeClient&) = delete;

  bool connected() const { return conversation_ != nullptr; }
  // The text as sent, zeros included; true when the server acknowledged it within the timeout.
  bool Execute(const std::wstring& text, DWORD timeoutMs = 10000) {
    DWORD result = 0;
    HDDEDATA answer = DdeClientTransaction(
        reinterpret_cast<LPBYTE>(const_cast<wchar_t*>(text.c_str())), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
        conversation_, nullptr, CF_UNICODETEXT, XTYP_EXECUTE, timeoutMs, &result);
    return answer != nullptr && (result & DDE_FACK) != 0;
  }

 private:
  static HDDEDATA CALLBACK Callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }
  DWORD instance_ = 0;
  HCONV conversation_ = nullptr;
};

}  // namespace qel::test
