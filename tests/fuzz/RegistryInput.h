#pragma once
// A registry key filled from fuzz input, for the targets of the stores that read keys any
// program may have written. The input is a list of values, each:
//   one byte: the name's length (0 names one of kNames by the next byte), then the name
//   one byte: the type, 0 REG_DWORD, 1 REG_SZ, 2 REG_BINARY, 3 anything else
//   the data: a REG_DWORD's four bytes (little-endian); for the others one byte of length,
//   then the data (REG_SZ as UTF-8 text)
// A value named again replaces the earlier one, as a write does.
#include <array>
#include <string_view>

#include "FuzzInput.h"
#include "settings/MemoryRegistry.h"

namespace qel::fuzz {

inline constexpr std::array<std::u16string_view, 8> kNames = {u"0", u"1", u"2", u"3", u"Index", u"ViewRect", u"Max", u"10"};

inline std::string_view Take(std::string_view& input, size_t count) {
  std::string_view taken = input.substr(0, count);
  input.remove_prefix(taken.size());
  return taken;
}

inline void FillKey(MemoryRegistry& registry, std::u16string_view path, std::string_view& input) {
  while (!input.empty()) {
    uint8_t length = TakeByte(input);
    std::u16string name = length == 0 ? std::u16string(kNames[TakeByte(input) % kNames.size()]) : Text(Take(input, length));
    uint8_t type = TakeByte(input) % 4;
    if (type == 0) {
      uint32_t dword = 0;
      for (int shift = 0; shift < 32; shift += 8) dword |= static_cast<uint32_t>(TakeByte(input)) << shift;
      registry.SetValue(path, name, RegistryValue::Dword(dword));
      continue;
    }
    std::string_view data = Take(input, TakeByte(input));
    if (type == 1) {
      registry.SetValue(path, name, RegistryValue::String(Text(data)));
    } else {
      RegistryValue value = RegistryValue::Binary(std::vector<uint8_t>(data.begin(), data.end()));
      if (type == 3) value.kind = ValueKind::Other;
      registry.SetValue(path, name, value);
    }
  }
}

}  // namespace qel::fuzz
