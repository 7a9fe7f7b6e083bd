#include "platform/base/Hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

namespace kelvora::platform {

Hash::Sha1Digest Hash::Sha1(std::string_view bytes) {
  Sha1Digest out{};
  SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
  return out;
}

std::string Hash::Sha1Hex(std::string_view bytes) { return Hex(Sha1(bytes)); }

Hash::Sha256Digest Hash::Sha256(std::string_view bytes) {
  Sha256Digest out{};
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
  return out;
}

std::string Hash::Sha256Hex(std::string_view bytes) { return Hex(Sha256(bytes)); }

Hash::Sha256Digest Hash::HmacSha256(std::string_view key, std::string_view bytes) {
  Sha256Digest out{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data(), &length);
  return out;
}

std::string Hash::HmacSha256Hex(std::string_view key, std::string_view bytes) {
  return Hex(HmacSha256(key, bytes));
}

std::string Hash::Hex(const std::uint8_t* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.resize(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[data[i] >> 4];
    out[2 * i + 1] = kDigits[data[i] & 0x0F];
  }
  return out;
}

std::string Hash::Hex(std::string_view bytes) {
  return Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool Hash::ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace kelvora::platform
