// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/Checksum.h"

#include "online/protocol/Fields.h"
#include "platform/base/Hash.h"

namespace kelvora::protocol {

using platform::Hash;

// Makes and compares the salted SHA-1 signatures, and builds the base texts that go into them.
// Sender and receiver must join the same bytes in the same order, so both should take the base
// from the same function here.
std::string Checksum::Make(std::string_view base, std::string_view salt) {
  std::string text;
  text.reserve(base.size() + salt.size());
  text.append(base).append(salt);
  return Hash::Sha1Hex(text);
}

bool Checksum::Matches(std::string_view base, std::string_view salt, std::string_view cs) {
  return Hash::ConstantTimeEquals(Make(base, salt), cs);
}

std::string Checksum::DeviceId(std::string_view platformDeviceId) {
  return Hash::Sha1Hex(platformDeviceId);
}

std::string Checksum::LoginReplyBase(std::string_view device) {
  std::string base(result::kOk);
  base.append(device);
  return base;
}

// The order is part of the signature: progress "12", time stamp "34" and device "ab" give
// "1234ab".
std::string Checksum::UpdateReplyBase(std::string_view progress, std::string_view timestamp,
                                      std::string_view device) {
  std::string base;
  base.reserve(progress.size() + timestamp.size() + device.size());
  base.append(progress).append(timestamp).append(device);
  return base;
}

}  // namespace kelvora::protocol
