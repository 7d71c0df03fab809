#pragma once
// Texts that another program says it wrote into this process's memory. Their address
// comes from outside, so it is checked before anything is read.
#include <cstddef>
#include <optional>
#include <string>

namespace qel {

// The zero-terminated ANSI text at `address`, when all of it, with its terminating
// zero, lies within `maxLength` bytes of committed, readable memory of this process;
// none otherwise (a null or garbage address, a guard page, no zero in reach).
std::optional<std::string> ReadTextInProcess(const void* address, size_t maxLength);

}  // namespace qel
