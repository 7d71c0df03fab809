#pragma once
// The window's DDE server: the shell's way of asking a running program to open a folder.
// It serves execute transactions on one topic and nothing else; the executed text
// reaches the handler as lines. The callbacks come on the thread that started it, from
// its message dispatching.
#include <windows.h>
#include <ddeml.h>

#include <functional>
#include <string>
#include <vector>

namespace qel {

class DdeServer {
 public:
  using ExecuteHandler = std::function<void(const std::vector<std::wstring>& lines)>;

  DdeServer() = default;
  DdeServer(const DdeServer&) = delete;
  DdeServer& operator=(const DdeServer&) = delete;
  ~DdeServer();

  // Registers `service` with conversations on `topic`; one server per process.
  bool Start(const std::wstring& service, const std::wstring& topic, ExecuteHandler onExecute);
  void Stop();

 private:
  static HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV conversation, HSZ topic, HSZ service,
                                    HDDEDATA data, ULONG_PTR, ULONG_PTR);
  HDDEDATA OnExecute(HDDEDATA data);

  DWORD instance_ = 0;
  HSZ service_ = nullptr;
  HSZ topic_ = nullptr;
  ExecuteHandler onExecute_;
};

// The service name: the executable's file name without its folder, cut at its first ".".
std::wstring DdeServiceNameOf(const std::wstring& executablePath);

}  // namespace qel
