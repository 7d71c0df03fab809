#pragma once
// Integers kept as bytes. The stores (tabsets, folder groups, sessions, window bounds), item
// ID lists and shortcut files hold them least significant byte first on every machine; PNG
// holds them most significant first. A signed value is stored as its two's complement. The
// width is always named at the call (`LoadLittleEndian<int32_t>`), never deduced from a value.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace qel {

template <typename Int>
constexpr Int LoadLittleEndian(const uint8_t* bytes) {
  static_assert(std::is_integral_v<Int>);
  std::make_unsigned_t<Int> value = 0;
  for (size_t i = sizeof(Int); i-- > 0;) value = static_cast<std::make_unsigned_t<Int>>((value << 8) | bytes[i]);
  return static_cast<Int>(value);
}

template <typename Int>
constexpr Int LoadBigEndian(const uint8_t* bytes) {
  static_assert(std::is_integral_v<Int>);
  std::make_unsigned_t<Int> value = 0;
  for (size_t i = 0; i < sizeof(Int); ++i) value = static_cast<std::make_unsigned_t<Int>>((value << 8) | bytes[i]);
  return static_cast<Int>(value);
}

template <typename Int>
constexpr void StoreLittleEndian(uint8_t* out, std::type_identity_t<Int> value) {
  static_assert(std::is_integral_v<Int>);
  auto bits = static_cast<std::make_unsigned_t<Int>>(value);
  for (size_t i = 0; i < sizeof(Int); ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// `out` is a container of bytes: std::vector<uint8_t>, or std::string for text-like blobs.
template <typename Int, typename Bytes>
void AppendLittleEndian(Bytes& out, std::type_identity_t<Int> value) {
  uint8_t bytes[sizeof(Int)];
  StoreLittleEndian<Int>(bytes, value);
  for (uint8_t byte : bytes) out.push_back(static_cast<typename Bytes::value_type>(byte));
}

}  // namespace qel
