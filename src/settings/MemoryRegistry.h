#pragma once
// A registry hive in memory, for native tests of the stores. It enumerates as the real
// registry does: subkeys sorted by name without regard to case, values in the order they
// were first written. A key deleted while a handle to it is open behaves as a deleted
// registry key: reads find nothing and writes fail. Not thread-safe.
#include "settings/Registry.h"

namespace qel {

class MemoryRegistry final : public Registry {
 public:
  MemoryRegistry();
  ~MemoryRegistry() override;

  std::unique_ptr<RegistryKey> OpenKey(std::u16string_view path, KeyAccess access = KeyAccess::Read) override;
  std::unique_ptr<RegistryKey> CreateKey(std::u16string_view path) override;
  bool DeleteTree(std::u16string_view path) override;

  // Stores any value, an Other one included (raw bytes), as another program could have
  // left it; creates the key when missing.
  void SetValue(std::u16string_view path, std::u16string_view name, const RegistryValue& value);

  struct Node;

 private:
  std::shared_ptr<Node> root_;
};

}  // namespace qel
