#include "win/ProcessMemory.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qel {
namespace {

bool Readable(const MEMORY_BASIC_INFORMATION& region) {
  if (region.State != MEM_COMMIT || (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0) return false;
  const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                         PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return (region.Protect & readable) != 0;
}

}  // namespace

std::optional<std::string> ReadTextInProcess(const void* address, size_t maxLength) {
  if (!address || maxLength == 0) return std::nullopt;
  auto at = reinterpret_cast<uintptr_t>(address);
  std::string text;
  // Region by region: each one is asked about before a byte of it is read, and the
  // reading stops at the zero, at the limit, or at the first region that is not readable.
  while (text.size() < maxLength) {
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof(region)) == 0 || !Readable(region))
      return std::nullopt;
    const uintptr_t regionEnd = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    const size_t available = std::min<size_t>(regionEnd - at, maxLength - text.size());
    const char* bytes = reinterpret_cast<const char*>(at);
    const void* zero = std::memchr(bytes, 0, available);
    if (zero) {
      text.append(bytes, static_cast<const char*>(zero) - bytes);
      return text;
    }
    text.append(bytes, available);
    at += available;
  }
  return std::nullopt;
}

}  // namespace qel
