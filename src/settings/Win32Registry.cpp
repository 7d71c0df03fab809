#include "settings/Win32Registry.h"

#include <algorithm>
#include <cstring>

#include "win/Handles.h"
#include "win/Text.h"

namespace qel {
namespace {

std::wstring Wide(std::u16string_view text) { return ToWide(text); }

// Registry data holds whole UTF-16 units; a string value usually ends with one zero
// (sometimes more, sometimes none).
std::u16string StringFromData(const std::vector<uint8_t>& data) {
  std::u16string text(data.size() / 2, u'\0');
  if (!text.empty()) memcpy(text.data(), data.data(), text.size() * 2);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

class Win32Key final : public RegistryKey {
 public:
  static constexpr size_t kFirstReadSize = 512;

  explicit Win32Key(unique_hkey key) : key_(std::move(key)) {}

  std::optional<RegistryValue> Read(std::u16string_view name) const override {
    std::wstring valueName = Wide(name);
    // Most values fit this at once: one request to the registry rather than one for the
    // size and one for the data. A longer value says its size, and can still grow before
    // it is read again: then it is asked for again.
    std::vector<uint8_t> data(kFirstReadSize);
    DWORD type = REG_NONE;
    for (int attempt = 0; attempt < 4; ++attempt) {
      DWORD size = static_cast<DWORD>(data.size());
      LONG result = RegQueryValueExW(key_.get(), valueName.c_str(), nullptr, &type, data.data(), &size);
      if (result == ERROR_MORE_DATA) {
        data.resize(std::max<size_t>(size, data.size() * 2));
        continue;
      }
      if (result != ERROR_SUCCESS) return std::nullopt;
      data.resize(size);
      return ToValue(type, std::move(data));
    }
    return std::nullopt;
  }

  bool WriteDword(std::u16string_view name, uint32_t value) override {
    DWORD data = value;
    return Set(name, REG_DWORD, &data, sizeof(data));
  }
  bool WriteString(std::u16string_view name, std::u16string_view value) override {
    std::u16string data(value);  // with its terminating zero
    return Set(name, REG_SZ, data.c_str(), static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
  }
  bool WriteBinary(std::u16string_view name, std::span<const uint8_t> value) override {
    return Set(name, REG_BINARY, value.data(), static_cast<DWORD>(value.size()));
  }
  bool DeleteValue(std::u16string_view name) override {
    return RegDeleteValueW(key_.get(), Wide(name).c_str()) == ERROR_SUCCESS;
  }

  std::vector<std::u16string> SubkeyNames() const override {
    return Enumerate([this](DWORD index, wchar_t* name, DWORD* length) {
      return RegEnumKeyExW(key_.get(), index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
  }
  std::vector<std::u16string> ValueNames() const override {
    return Enumerate([this](DWORD index, wchar_t* name, DWORD* length) {
      return RegEnumValueW(key_.get(), index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
  }

 private:
  static RegistryValue ToValue(DWORD type, std::vector<uint8_t> data) {
    RegistryValue value;
    if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
      DWORD number = 0;
      memcpy(&number, data.data(), sizeof(number));
      return RegistryValue::Dword(number);
    }
    if (type == REG_SZ) return RegistryValue::String(StringFromData(data));
    if (type == REG_BINARY) return RegistryValue::Binary(std::move(data));
    value.bytes = std::move(data);
    return value;
  }

  bool Set(std::u16string_view name, DWORD type, const void* data, DWORD size) {
    return RegSetValueExW(key_.get(), Wide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size) ==
           ERROR_SUCCESS;
  }

  // Names longer than any the registry allows do not occur: key names are at most 255
  // characters, value names 16383.
  template <typename EnumOne>
  static std::vector<std::u16string> Enumerate(EnumOne enumOne) {
    std::vector<std::u16string> names;
    std::wstring buffer(16384, L'\0');
    for (DWORD index = 0;; ++index) {
      DWORD length = static_cast<DWORD>(buffer.size());
      LONG result = enumOne(index, buffer.data(), &length);
      if (result != ERROR_SUCCESS) break;
      names.push_back(ToU16(std::wstring_view(buffer.data(), length)));
    }
    return names;
  }

  unique_hkey key_;
};

}  // namespace

std::unique_ptr<RegistryKey> Win32Registry::OpenKey(std::u16string_view path, KeyAccess access) {
  REGSAM sam = access == KeyAccess::ReadWrite ? KEY_READ | KEY_WRITE : KEY_READ;
  unique_hkey key;
  if (RegOpenKeyExW(root_, Wide(path).c_str(), 0, sam, key.put()) != ERROR_SUCCESS) return nullptr;
  return std::make_unique<Win32Key>(std::move(key));
}

std::unique_ptr<RegistryKey> Win32Registry::CreateKey(std::u16string_view path) {
  unique_hkey key;
  if (RegCreateKeyExW(root_, Wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                      key.put(), nullptr) != ERROR_SUCCESS)
    return nullptr;
  return std::make_unique<Win32Key>(std::move(key));
}

bool Win32Registry::DeleteTree(std::u16string_view path) {
  // RegDeleteTree with an empty name would empty the root itself.
  std::wstring name = Wide(path);
  if (name.find_first_not_of(L'\\') == std::wstring::npos) return false;
  return RegDeleteTreeW(root_, name.c_str()) == ERROR_SUCCESS;
}

}  // namespace qel
