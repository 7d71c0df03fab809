#pragma once
// The registry interface over the real hive of the current user (or another root, for
// tests). Failures are silent: a key that cannot be opened is nothing, a write that
// fails is false.
#include <windows.h>

#include "settings/Registry.h"

namespace qel {

class Win32Registry final : public Registry {
 public:
  explicit Win32Registry(HKEY root = HKEY_CURRENT_USER) : root_(root) {}

  std::unique_ptr<RegistryKey> OpenKey(std::u16string_view path, KeyAccess access = KeyAccess::Read) override;
  std::unique_ptr<RegistryKey> CreateKey(std::u16string_view path) override;
  bool DeleteTree(std::u16string_view path) override;

 private:
  HKEY root_;
};

}  // namespace qel
