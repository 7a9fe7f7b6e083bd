// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/Hash.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/base/Base64.h"
#include "platform/base/SecureRandom.h"

using namespace kelvora::platform;

// Compares digests, hex text and Base64 text with fixed expected values, and checks random numbers
// by their properties, as their values can't be known beforehand. The helpers are static calls
// without shared setup, so the tests don't depend on each other.
TEST(Hash, KnownDigests) {
  EXPECT_EQ(Hash::Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(Hash::Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // Text is hashed as its UTF-8 bytes.
  EXPECT_EQ(Hash::Sha1Hex("\xc3\xb1"), Hash::Hex(Hash::Sha1(std::string("\xc3\xb1"))));
  EXPECT_EQ(Hash::Sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Hash::HmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Hash, HexIsLowerCaseTwoDigitsPerByte) {
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  // Bytes from 0x80 up must not turn negative on the way to hex.
  EXPECT_EQ(Hash::Hex(std::string("\xAB\x01\x00\xff", 4)), "ab0100ff");
}

TEST(Hash, ConstantTimeEquals) {
  EXPECT_TRUE(Hash::ConstantTimeEquals("abc", "abc"));
  EXPECT_TRUE(Hash::ConstantTimeEquals("", ""));
  EXPECT_FALSE(Hash::ConstantTimeEquals("abc", "abd"));
  EXPECT_FALSE(Hash::ConstantTimeEquals("abc", "ABC"));
  // A shared beginning is not enough: texts of different length are unequal.
  EXPECT_FALSE(Hash::ConstantTimeEquals("abc", "abcd"));
  EXPECT_FALSE(Hash::ConstantTimeEquals("abc", ""));
}

TEST(Base64, RoundTripsStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},       {"fo", "Zm8="},       {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(Base64::Encode(plain), encoded);
    EXPECT_EQ(Base64::Decode(encoded), std::optional<std::string>(plain)) << encoded;
  }
  std::string binary(20, '\0');
  // Runs from 0xF0 to 0xFF and then wraps to 0x00 through 0x03, so the round trip covers high
  // bytes and an embedded zero.
  for (int i = 0; i < 20; ++i) binary[i] = static_cast<char>(0xF0 + i);
  EXPECT_EQ(Base64::Decode(Base64::Encode(binary)), binary);
}

TEST(Base64, RejectsMalformedText) {
  for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm 9", "Zg=a"})
    EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

TEST(SecureRandom, BytesDifferAndUniformStaysInRange) {
  auto a = SecureRandom::Bytes(16);
  auto b = SecureRandom::Bytes(16);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), 16u);
  EXPECT_NE(*a, *b);
  std::set<std::uint64_t> seen;
  // With five possible values, 2000 draws make it practically impossible to miss one by chance.
  for (int i = 0; i < 2000; ++i) {
    auto v = SecureRandom::Uniform(3, 7);
    ASSERT_TRUE(v);
    ASSERT_GE(*v, 3u);
    ASSERT_LE(*v, 7u);
    seen.insert(*v);
  }
  EXPECT_EQ(seen.size(), 5u);  // both ends are reachable
}
