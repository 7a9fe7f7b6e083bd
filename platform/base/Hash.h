// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Digests, keyed digests and comparison helpers over OpenSSL. Every function is thread-safe and
// works on raw bytes held in std::string / std::string_view (text is hashed as its UTF-8 bytes).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvora::platform {

class Hash {
public:
  using Sha1Digest = std::array<std::uint8_t, 20>;
  using Sha256Digest = std::array<std::uint8_t, 32>;

  static Sha1Digest Sha1(std::string_view bytes);
  /// SHA-1 as 40 lower-case hexadecimal digits.
  static std::string Sha1Hex(std::string_view bytes);
  static Sha256Digest Sha256(std::string_view bytes);
  static std::string Sha256Hex(std::string_view bytes);
  static Sha256Digest HmacSha256(std::string_view key, std::string_view bytes);
  static std::string HmacSha256Hex(std::string_view key, std::string_view bytes);

  /// Each byte as two lower-case hexadecimal digits, in order, no separators.
  static std::string Hex(const std::uint8_t* data, std::size_t size);
  template <std::size_t N>
  static std::string Hex(const std::array<std::uint8_t, N>& digest) {
    return Hex(digest.data(), N);
  }
  static std::string Hex(std::string_view bytes);

  /// Compares without an early exit, so the time taken does not reveal where two secrets differ.
  /// Texts of different length are unequal (the length itself is not treated as secret).
  static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace kelvora::platform
