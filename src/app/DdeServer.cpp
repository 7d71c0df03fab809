#include "app/DdeServer.h"

#include <algorithm>
#include <cwchar>

#include "win/Trace.h"

namespace qel {
namespace {

DdeServer* g_server = nullptr;

// Lines as a list of strings takes them: CR LF, CR or LF ends a line, an empty line
// counts (a text that begins with a line break has an empty first line), and a break at
// the very end adds no line.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (end < text.size() && text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
  }
  return lines;
}

}  // namespace

std::wstring DdeServiceNameOf(const std::wstring& executablePath) {
  size_t slash = executablePath.find_last_of(L"\\/:");
  std::wstring name = slash == std::wstring::npos ? executablePath : executablePath.substr(slash + 1);
  return name.substr(0, name.find(L'.'));
}

DdeServer::~DdeServer() { Stop(); }

bool DdeServer::Start(const std::wstring& service, const std::wstring& topic, ExecuteHandler onExecute) {
  if (instance_ || g_server || service.empty()) return false;
  const DWORD filters = APPCLASS_STANDARD | CBF_FAIL_ADVISES | CBF_FAIL_POKES | CBF_FAIL_REQUESTS |
                        CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS;
  if (DdeInitializeW(&instance_, &DdeServer::Callback, filters, 0) != DMLERR_NO_ERROR) {
    instance_ = 0;
    return false;
  }
  service_ = DdeCreateStringHandleW(instance_, service.c_str(), CP_WINUNICODE);
  topic_ = DdeCreateStringHandleW(instance_, topic.c_str(), CP_WINUNICODE);
  onExecute_ = std::move(onExecute);
  g_server = this;
  if (!service_ || !topic_ || !DdeNameService(instance_, service_, nullptr, DNS_REGISTER)) {
    Stop();
    return false;
  }
  return true;
}

void DdeServer::Stop() {
  if (!instance_) return;
  if (service_) DdeNameService(instance_, service_, nullptr, DNS_UNREGISTER);
  if (service_) DdeFreeStringHandle(instance_, service_);
  if (topic_) DdeFreeStringHandle(instance_, topic_);
  DdeUninitialize(instance_);
  instance_ = 0;
  service_ = topic_ = nullptr;
  if (g_server == this) g_server = nullptr;
}

HDDEDATA CALLBACK DdeServer::Callback(UINT type, UINT, HCONV, HSZ topic, HSZ service, HDDEDATA data, ULONG_PTR,
                                      ULONG_PTR) {
  DdeServer* server = g_server;
  if (!server) return nullptr;
  try {
    switch (type) {
      case XTYP_CONNECT:
        // String handles compare without regard to case.
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(
            DdeCmpStringHandles(topic, server->topic_) == 0 && DdeCmpStringHandles(service, server->service_) == 0));
      case XTYP_EXECUTE:
        if (DdeCmpStringHandles(topic, server->topic_) != 0) return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
        return server->OnExecute(data);
      default:
        return nullptr;
    }
  } catch (...) {
    Trace(L"DdeServer::Callback", CurrentExceptionResult());
    return type == XTYP_EXECUTE ? reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED) : nullptr;
  }
}

HDDEDATA DdeServer::OnExecute(HDDEDATA data) {
  // A Unicode server gets execute texts in UTF-16 (the system converts an ANSI client's).
  // The whole text is read: its first line may be longer than any location, with the
  // quoted location at its end.
  DWORD bytes = DdeGetData(data, nullptr, 0, 0);
  size_t chars = bytes / sizeof(wchar_t);
  std::wstring text(chars, L'\0');
  if (chars > 0) DdeGetData(data, reinterpret_cast<LPBYTE>(text.data()), static_cast<DWORD>(chars * sizeof(wchar_t)), 0);
  text.resize(wcsnlen(text.c_str(), text.size()));
  if (onExecute_) onExecute_(SplitLines(text));
  return reinterpret_cast<HDDEDATA>(DDE_FACK);
}

}  // namespace qel
