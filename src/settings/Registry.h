#pragma once
// The current user's registry hive as every store of the program sees it: keys opened by
// a backslash-separated path below the hive, typed values that report the type they were
// stored with, and enumeration of a key's subkeys and values. Win32Registry is the real
// hive; MemoryRegistry stands in for it in native tests.
//
// Keys are opened, used and closed within one operation: a RegistryKey closes its key
// when it goes. Names compare without regard to ASCII case, as the registry's do.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// REG_DWORD, REG_SZ and REG_BINARY; everything else (and a REG_DWORD that is not four
// bytes long) is Other, which the stores skip.
enum class ValueKind { Dword, String, Binary, Other };

struct RegistryValue {
  ValueKind kind = ValueKind::Other;
  uint32_t dword = 0;          // Dword
  std::u16string text;         // String, without its terminating zero
  std::vector<uint8_t> bytes;  // Binary; for Other, the raw data

  static RegistryValue Dword(uint32_t value);
  static RegistryValue String(std::u16string value);
  static RegistryValue Binary(std::vector<uint8_t> value);

  friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

class RegistryKey {
 public:
  virtual ~RegistryKey() = default;

  // Nothing when the value does not exist or cannot be read.
  virtual std::optional<RegistryValue> Read(std::u16string_view name) const = 0;
  // Each write replaces a value of the same name, whatever its type was. False on failure
  // (for example on a key opened for reading).
  virtual bool WriteDword(std::u16string_view name, uint32_t value) = 0;
  virtual bool WriteString(std::u16string_view name, std::u16string_view value) = 0;
  virtual bool WriteBinary(std::u16string_view name, std::span<const uint8_t> value) = 0;
  // False when the value did not exist or could not be deleted.
  virtual bool DeleteValue(std::u16string_view name) = 0;
  // In the order the registry enumerates them.
  virtual std::vector<std::u16string> SubkeyNames() const = 0;
  virtual std::vector<std::u16string> ValueNames() const = 0;

  // Typed reads: nothing when the value is missing or stored with another type.
  std::optional<uint32_t> ReadDword(std::u16string_view name) const;
  std::optional<std::u16string> ReadString(std::u16string_view name) const;
  std::optional<std::vector<uint8_t>> ReadBinary(std::u16string_view name) const;
  // Writes a Dword, String or Binary value; an Other value is refused.
  bool Write(std::u16string_view name, const RegistryValue& value);
};

enum class KeyAccess { Read, ReadWrite };

class Registry {
 public:
  virtual ~Registry() = default;

  // The key at `path`, or nothing when it does not exist or access is refused.
  virtual std::unique_ptr<RegistryKey> OpenKey(std::u16string_view path, KeyAccess access = KeyAccess::Read) = 0;
  // The key at `path` for reading and writing, created with its missing parents.
  virtual std::unique_ptr<RegistryKey> CreateKey(std::u16string_view path) = 0;
  // Deletes the key with all its values and everything below it. False when it did not
  // exist or could not be deleted; an empty path (the hive itself) is refused.
  virtual bool DeleteTree(std::u16string_view path) = 0;
};

}  // namespace qel
