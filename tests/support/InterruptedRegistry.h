/*
 * Forwards calls to another registry, charging value writes, value deletions and tree deletions to
 * one budget. Keys handed out are wrapped too and draw on the same counter, so a change spread
 * over several keys is cut at a single point. After that, changes return false without reaching
 * the inner registry, while reads still show what it holds.
 */
#pragma once
// A registry whose writes and deletions start failing after a number of them, as when
// the process ends part way through a change: the stores must never lose what was there.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "settings/MemoryRegistry.h"

namespace qel::test {

class InterruptedRegistry final : public Registry {
 public:
  InterruptedRegistry(Registry& inner, int allowed) : inner_(inner), allowed_(allowed) {}
  std::unique_ptr<RegistryKey> OpenKey(std::u16string_view path, KeyAccess access) override {
    auto key = inner_.OpenKey(path, access);
    return key ? std::make_unique<Key>(std::move(key), allowed_) : nullptr;
  }
  // Creating a key costs nothing, so it can still succeed once the budget is spent.
  std::unique_ptr<RegistryKey> CreateKey(std::u16string_view path) override {
    auto key = inner_.CreateKey(path);
    return key ? std::make_unique<Key>(std::move(key), allowed_) : nullptr;
  }
  bool DeleteTree(std::u16string_view path) override { return Spend(allowed_) && inner_.DeleteTree(path); }

 private:
  // Tests before decrementing: with 2 allowed, calls see 2, 1, 0, so the third fails. A change the
  // inner registry refuses is charged too.
  static bool Spend(int& allowed) { return allowed-- > 0; }
  class Key final : public RegistryKey {
   public:
    Key(std::unique_ptr<RegistryKey> inner, int& allowed) : inner_(std::move(inner)), allowed_(allowed) {}
    std::optional<RegistryValue> Read(std::u16string_view n) const override { return inner_->Read(n); }
    bool WriteDword(std::u16string_view n, uint32_t v) override { return Spend(allowed_) && inner_->WriteDword(n, v); }
    bool WriteString(std::u16string_view n, std::u16string_view v) override {
      return Spend(allowed_) && inner_->WriteString(n, v);
    }
    bool WriteBinary(std::u16string_view n, std::span<const uint8_t> v) override {
      return Spend(allowed_) && inner_->WriteBinary(n, v);
    }
    bool DeleteValue(std::u16string_view n) override { return Spend(allowed_) && inner_->DeleteValue(n); }
    std::vector<std::u16string> SubkeyNames() const override { return inner_->SubkeyNames(); }
    std::vector<std::u16string> ValueNames() const override { return inner_->ValueNames(); }

   private:
    std::unique_ptr<RegistryKey> inner_;
    // Refers to the registry's own counter, so a key must not be written through after its
    // InterruptedRegistry is gone.
    int& allowed_;
  };
  Registry& inner_;
  int allowed_;
};

}  // namespace qel::test
