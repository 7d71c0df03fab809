/*
 * Holds the parts of the registry interface that are the same for every implementation. The
 * factories pair a kind with the one field that carries its data, the typed reads filter the
 * virtual Read by kind, and Write picks the virtual writer that matches.
 */
#include "settings/Registry.h"

namespace qel {

RegistryValue RegistryValue::Dword(uint32_t value) {
  RegistryValue v;
  v.kind = ValueKind::Dword;
  v.dword = value;
  return v;
}

RegistryValue RegistryValue::String(std::u16string value) {
  RegistryValue v;
  v.kind = ValueKind::String;
  v.text = std::move(value);
  return v;
}

RegistryValue RegistryValue::Binary(std::vector<uint8_t> value) {
  RegistryValue v;
  v.kind = ValueKind::Binary;
  v.bytes = std::move(value);
  return v;
}

// No conversion is tried: the text "5" stored under this name gives nothing, not 5.
std::optional<uint32_t> RegistryKey::ReadDword(std::u16string_view name) const {
  auto value = Read(name);
  if (!value || value->kind != ValueKind::Dword) return std::nullopt;
  return value->dword;
}

std::optional<std::u16string> RegistryKey::ReadString(std::u16string_view name) const {
  auto value = Read(name);
  if (!value || value->kind != ValueKind::String) return std::nullopt;
  return std::move(value->text);
}

std::optional<std::vector<uint8_t>> RegistryKey::ReadBinary(std::u16string_view name) const {
  auto value = Read(name);
  if (!value || value->kind != ValueKind::Binary) return std::nullopt;
  return std::move(value->bytes);
}

bool RegistryKey::Write(std::u16string_view name, const RegistryValue& value) {
  switch (value.kind) {
    case ValueKind::Dword: return WriteDword(name, value.dword);
    case ValueKind::String: return WriteString(name, value.text);
    case ValueKind::Binary: return WriteBinary(name, value.bytes);
    // Other does not record which registry type its bytes had, so there is no type to write them
    // back with.
    case ValueKind::Other: break;
  }
  return false;
}

}  // namespace qel
