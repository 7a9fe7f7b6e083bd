// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/SecureRandom.h"

#include <openssl/rand.h>

#include <cstring>
#include <limits>

#include "platform/base/Log.h"

namespace kelvora::platform {

// Draws random bytes from OpenSSL and builds whole numbers on them; a generator failure passes up
// through each method as nullopt.
std::optional<std::string> SecureRandom::Bytes(std::size_t count) {
  std::string out(count, '\0');
  if (count == 0) return out;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
    Log::Error("SecureRandom: the system generator failed");
    return std::nullopt;
  }
  return out;
}

std::optional<std::uint64_t> SecureRandom::Uint64() {
  auto bytes = Bytes(sizeof(std::uint64_t));
  if (!bytes) return std::nullopt;
  std::uint64_t v = 0;
  std::memcpy(&v, bytes->data(), sizeof v);
  return v;
}

std::optional<std::uint64_t> SecureRandom::Uniform(std::uint64_t low, std::uint64_t high) {
  if (low > high) std::swap(low, high);
  std::uint64_t span = high - low;
  // The full 64-bit span is handled apart because span + 1 would wrap to 0 and the modulo below
  // would divide by zero.
  if (span == std::numeric_limits<std::uint64_t>::max()) {
    auto v = Uint64();
    return v;
  }
  std::uint64_t range = span + 1;
  // Reject the top partial block so every value is equally likely.
  std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % range;
  // For 1 to 6, range is 6 and the maximum % 6 is 3, so the top four values are drawn again and
  // the rest split evenly into sixes; a draw of 14 gives 1 + 14 % 6 = 3. More than half of the
  // draws pass whatever the range.
  for (;;) {
    auto v = Uint64();
    if (!v) return std::nullopt;
    if (*v < limit) return low + *v % range;
  }
}

}  // namespace kelvora::platform
