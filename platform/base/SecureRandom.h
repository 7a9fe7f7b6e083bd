// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cryptographically secure random bytes and numbers from OpenSSL's generator. Thread-safe. Use it
// for secrets (codes, passkeys, keys); game draws use the engine's ordinary generator instead.
#include <cstdint>
#include <optional>
#include <string>

namespace kelvora::platform {

class SecureRandom {
public:
  /// `count` random bytes, or nothing when the generator cannot deliver (logged).
  static std::optional<std::string> Bytes(std::size_t count);
  static std::optional<std::uint64_t> Uint64();
  /// Uniform whole number in [low, high] (both included), without modulo bias.
  static std::optional<std::uint64_t> Uniform(std::uint64_t low, std::uint64_t high);
};

}  // namespace kelvora::platform
