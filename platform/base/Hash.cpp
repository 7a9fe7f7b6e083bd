// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/Hash.h"

#include <climits>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include "platform/base/Base64.h"

namespace kelvora::platform {

// Wraps OpenSSL's one-shot digests, HMAC and Base64 block codec in functions on string views. The
// digest functions return raw fixed-size arrays, and their Hex variants pass those through Hex for
// lowercase text. No state is kept between calls. Base64 adds the length and shape checks that the
// block codec leaves to its caller.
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
  // The HMAC call takes the key length as an int but the message length as a size_t. SHA-256
  // output is 32 bytes, which fills `out`.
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
    // The high half of the byte comes first: 0xA3 gives "a3".
    out[2 * i] = kDigits[data[i] >> 4];
    out[2 * i + 1] = kDigits[data[i] & 0x0F];
  }
  return out;
}

std::string Hash::Hex(std::string_view bytes) {
  return Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Compares without revealing through timing where the first difference lies, as CRYPTO_memcmp goes
// through all the bytes. Unequal lengths return early, so the length itself is not hidden.
bool Hash::ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// ---------------------------------------------------------------- Base64 on OpenSSL's EVP block codec

std::string Base64::Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Keeps the encoded length within the int the codec returns: 1610612733 bytes give 2147483644
  // characters.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX / 4 * 3)) return {};
  // Each group of up to three bytes takes four characters: 5 bytes need 8, plus 1 for the NUL,
  // which the resize below cuts off again.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // the codec writes a final NUL
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  // The block codec skips white space and trailing padding of any length; this decoder takes
  // only the strict form, so the shape is checked here first.
  if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  if (text.empty()) return std::string();
  // Counts at most two "=" at the end. A third one, or one further forward, is left to the loop
  // below, which refuses it as outside the alphabet.
  std::size_t padding = 0;
  while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    const char c = text[i];
    const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (!alphabet) return std::nullopt;
  }
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
  // "TWE=" decodes to three bytes with one padding character, so two remain: "Ma".
  out.resize(out.size() - padding);  // the codec decodes padding as zero bytes
  return out;
}

}  // namespace kelvora::platform
